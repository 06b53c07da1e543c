// A chromatogram window without a screen, for the subcommands that draw or
// export what a window would: the view on a session's loaded document, on a
// window that has only a client size. Messages the view shows go to the
// session's record of message boxes.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/Framework.h"
#include "platform/Picture.h"
#include "tools/cli/DocumentSession.h"
#include "views/chromatogram/KelvorinView.h"

class HeadlessViewWindow : public IViewWindow {
public:
    explicit HeadlessViewWindow(CSize client) : m_client(0, 0, client.cx, client.cy) {}
    CRect GetClientRect() const override { return m_client; }
    void Invalidate(bool) override {}
    void SetWindowText(const std::string& text) override { m_text = text; }
    std::string GetWindowText() const override { return m_text; }
    std::unique_ptr<CDC> GetDC() override { return nullptr; }
    bool TrackRubberBand(CPoint, CRect&) override { return false; }
    void CloseFrameDeferred() override {}

private:
    CRect m_client;
    std::string m_text;
};

class HeadlessView {
public:
    // A window of `client` pixels on the session's document, which the
    // session has loaded; solvent exclusion is applied as a window applies
    // it after a load, when the option says so.
    HeadlessView(DocumentSession& session, CSize client);
    ~HeadlessView();
    HeadlessView(const HeadlessView&) = delete;
    HeadlessView& operator=(const HeadlessView&) = delete;

    CKelvorinView& View() { return m_view; }
    // A paint of the window: its background, its mapping and its drawing.
    void Paint(CDC& dc);

private:
    CKelvorinDoc& m_doc;
    HeadlessViewWindow m_window;
    CKelvorinView m_view;
};

// The painting engine for PNG, SVG and PDF output; the program sets it when
// it is built with one (null: only metafiles can be drawn).
void SetPictureRenderer(IPictureRenderer* renderer);
IPictureRenderer* PictureRenderer();

// "FROM:TO" in minutes, as the Time Range dialog takes them.
std::optional<std::pair<float, float>> ParseTimeRange(const std::string& text);
// A number that is all of the text and finite.
std::optional<double> ParseNumber(const std::string& text);
