// Test doubles of the platform: message boxes and the wait cursor recorded,
// common dialogs answered from a script, modal dialogs run against a scripted
// control window, the clipboard in memory, and a view window that records
// invalidations and hands out recording drawing surfaces.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "platform/Framework.h"
#include "platform/RecordingUserInterface.h"
#include "platform/testing/RecordingDC.h"

// The controls of a dialog run by ScriptedPlatform.
class ScriptedDialogWindow : public IDialogWindow {
public:
    std::string GetItemText(int id) const override;
    void SetItemText(int id, const std::string& text) override { m_text[id] = text; }
    void EnableItem(int id, bool enable) override { m_enabled[id] = enable; }
    void ListResetContent(int id) override { m_lists[id].clear(), m_selected[id].clear(); }
    int ListAddString(int id, const std::string& text) override;
    void ListDeleteString(int id, int index) override;
    int ListGetCount(int id) const override;
    std::string ListGetText(int id, int index) const override;
    std::vector<int> ListGetSelItems(int id) const override;
    void ListSetSel(int id, int index, bool select) override;
    int GetCheck(int id) const override;
    void SetCheck(int id, int check) override { m_check[id] = check; }
    // A modeless dialog's window is destroyed when it ends, as on the screen.
    void EndDialog(int result) override;
    // Destroys a modeless dialog's window: the dialog hears OnDestroy.
    void Destroy();
    void SetFocus(int id) override { m_focus = id; }

    // Sorted list boxes insert in order, as the real ones do.
    std::map<int, bool> m_sorted;
    std::map<int, std::string> m_text;
    std::map<int, bool> m_enabled;
    std::map<int, std::vector<std::string>> m_lists;
    std::map<int, std::vector<int>> m_selected;
    std::map<int, int> m_check;
    std::optional<int> m_result;
    int m_focus = -1;
    // The modeless dialog this window belongs to, until it is destroyed.
    CDialog* m_pModelessDialog = nullptr;
};

// One scripted answer to a modal dialog: act on the controls after
// OnInitDialog, then press a button (IDOK, IDCANCEL or any other id).
struct DialogScript {
    UINT templateId = 0; // 0: any dialog
    std::function<void(ScriptedDialogWindow&)> fill;
    int press = IDOK;
};

class ScriptedPlatform : public RecordsProgress<IPlatform> {
public:
    ScriptedPlatform() = default;
    // Modeless dialogs still open are destroyed with the platform, as the
    // desktop platform closes its windows.
    ~ScriptedPlatform() override;
    ScriptedPlatform(const ScriptedPlatform&) = delete;
    ScriptedPlatform& operator=(const ScriptedPlatform&) = delete;

    // IUserInterface
    int MessageBox(const std::string& text, const std::string& caption, UINT type) override;
    void BeginWaitCursor() override { ++m_waitDepth, ++m_waitCount; }
    void EndWaitCursor() override { --m_waitDepth; }

    // IPlatform
    std::optional<std::string> GetOpenFileName() override;
    void SetOpenDirectory(const std::string& directory) override {
        m_openDirectories.push_back(directory);
    }
    std::optional<std::string> GetSaveFileName(const std::string& filter,
                                               const std::string& defaultExt) override;
    std::optional<COLORREF> ChooseColor(COLORREF initial) override;
    int DoModal(CDialog& dialog) override;
    bool CreateModeless(CDialog& dialog) override;
    CDialog* FindModelessDialog(const std::string& caption) override;
    bool SetClipboard(const Bytes* metafile, const std::string* text) override;
    // Keeps the metafile as SetClipboard does, the declared size, and what
    // the picture's drawing draws when rendered at that size (1 pixel per
    // 0.1 mm), as a desktop platform renders its other formats.
    bool SetClipboardPicture(const ClipboardPicture& picture) override;
    void PrintView(CView& view, bool bPreview) override;
    bool ShowPrintDialog(CPrintInfo& info) override;
    bool PrintDocument(const std::string& docName, const PageDrawer& drawPage) override;
    void PrintSetup() override { ++m_printSetups; }

    // Scripts, consumed in order. An empty queue answers Cancel.
    std::deque<std::optional<std::string>> m_openFileAnswers;
    std::deque<std::optional<std::string>> m_saveFileAnswers;
    std::deque<std::optional<COLORREF>> m_colorAnswers;
    std::deque<DialogScript> m_dialogScripts;
    bool m_printDialogAnswer = true;

    // What happened.
    std::vector<ShownMessage> m_messages;
    std::vector<std::string> m_openDirectories; // each File Open's starting folder
    std::vector<std::string> m_saveFilters;
    std::vector<COLORREF> m_colorInitials;
    std::vector<UINT> m_dialogsRun;
    std::vector<std::unique_ptr<ScriptedDialogWindow>> m_modeless;
    std::optional<Bytes> m_clipboardMetafile;
    std::optional<std::string> m_clipboardText;
    std::optional<CSize> m_clipboardPictureSize; // hundredths of a millimetre
    std::vector<DrawCall> m_clipboardRendering;
    std::vector<std::unique_ptr<RecordingDC>> m_printed; // one surface per printed page
    std::vector<std::string> m_printedDocNames;          // PrintDocument's documents
    int m_waitDepth = 0;
    int m_waitCount = 0;
    int m_printSetups = 0;
};

// The window of a view in tests: a client rectangle, recorded invalidations
// and close requests, a scripted rubber band.
class TestViewWindow : public IViewWindow {
public:
    explicit TestViewWindow(CRect client = {0, 0, 660, 480}) : m_client(client) {}
    CRect GetClientRect() const override { return m_client; }
    void Invalidate(bool bErase) override { ++m_invalidations, m_lastErase = bErase; }
    void SetWindowText(const std::string& text) override { m_text = text; }
    std::string GetWindowText() const override { return m_text; }
    std::unique_ptr<CDC> GetDC() override;
    bool TrackRubberBand(CPoint start, CRect& band) override;
    void CloseFrameDeferred() override { ++m_closeRequests; }

    CRect m_client;
    std::string m_text;
    int m_invalidations = 0;
    bool m_lastErase = false;
    int m_closeRequests = 0;
    // The next rubber band: the end point of the drag, or nullopt for a
    // cancelled drag.
    std::deque<std::optional<CPoint>> m_bandEnds;
    // What was drawn through the surfaces that GetDC handed out.
    std::shared_ptr<std::vector<DrawCall>> m_directCalls =
        std::make_shared<std::vector<DrawCall>>();
};
