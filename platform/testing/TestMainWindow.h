// A main window without a screen, for tests of the frames: it makes a child
// window (a caption and a TestViewWindow) for each frame, keeps the frames
// and their views as the real window system does, and closes them as a
// user would.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Framework.h"
#include "platform/testing/ScriptedPlatform.h"

class TestFrameWindow : public IFrameWindow {
public:
    void SetWindowText(const std::string& text) override {
        m_text = text;
        ++m_captionChanges;
    }
    std::string GetWindowText() const override { return m_text; }
    void Show(bool bVisible) override { m_visible = bVisible; }

    std::string m_text;
    int m_captionChanges = 0;
    bool m_visible = false;
};

class TestMainWindow : public IMainWindow {
public:
    ~TestMainWindow() override;

    CMDIChildWnd* ActiveChild() const override { return m_active; }
    bool CreateChildWindow(CMDIChildWnd* pFrame, UINT nIDResource) override;
    std::vector<CMDIChildWnd*> ChildFrames() const override;
    bool CreateToolBar(UINT, const std::vector<UINT>& buttons) override {
        m_toolbar = buttons;
        return !m_failBars;
    }
    bool CreateStatusBar(const std::vector<UINT>& indicators) override {
        m_indicators = indicators;
        return !m_failBars;
    }
    void DragAcceptFiles(bool bAccept) override { m_acceptsFiles = bAccept; }
    void ShowNormal() override { ++m_shownNormal; }
    void BringToFront() override { ++m_broughtToFront; }
    void MDIActivate(CMDIChildWnd* pFrame) override { m_active = pFrame; }

    // Closes a child as the window system does: the view goes, then the
    // frame, then the document's template may discard the document.
    void CloseChild(CMDIChildWnd* frame);
    void Activate(CMDIChildWnd* frame) { m_active = frame; }
    // The resource (3 or 7) a frame was made with.
    UINT ResourceOf(const CMDIChildWnd* frame) const;
    TestViewWindow* ViewWindowOf(const CMDIChildWnd* frame) const;
    TestFrameWindow* FrameWindowOf(const CMDIChildWnd* frame) const;

    std::vector<UINT> m_toolbar;
    std::vector<UINT> m_indicators;
    bool m_failBars = false;
    bool m_acceptsFiles = false;
    int m_shownNormal = 0;
    int m_broughtToFront = 0;

private:
    struct Child {
        std::unique_ptr<CMDIChildWnd> frame;
        std::unique_ptr<TestFrameWindow> frameWindow;
        std::unique_ptr<TestViewWindow> viewWindow;
        UINT resource = 0;
    };
    std::vector<Child> m_children;
    CMDIChildWnd* m_active = nullptr;
};

// A scripted platform whose main window is a TestMainWindow.
class TestWindowPlatform : public ScriptedPlatform {
public:
    IMainWindow* CreateMainWindow(CMDIFrameWnd&, UINT nIDResource) override {
        m_mainResource = nIDResource;
        m_window = std::make_unique<TestMainWindow>();
        return m_window.get();
    }
    void DestroyMainWindow(IMainWindow* window) override {
        if (window == m_window.get()) {
            m_window.reset();
        }
    }
    void SetDialogBkColor(COLORREF background, COLORREF text) override {
        m_dialogBackground = background;
        m_dialogText = text;
    }
    void SetPrinterLandscape() override { ++m_landscapeRequests; }

    std::unique_ptr<TestMainWindow> m_window;
    UINT m_mainResource = 0;
    COLORREF m_dialogBackground = 0xFFFFFFFF;
    COLORREF m_dialogText = 0xFFFFFFFF;
    int m_landscapeRequests = 0;
};
