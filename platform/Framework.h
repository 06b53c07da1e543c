// Our document/view/frame framework: the small part of the old application
// framework that Zentrova relies on, without any window system.
//
// Documents, views and frames here hold the application's logic; the windows
// themselves are provided by a host (platform/qt on the desktop, the test
// doubles of platform/testing in tests) through the I*Window interfaces at
// the bottom of this file.
//
// Commands are routed as the old framework did: the active view, its
// document, its frame, the main frame, the application. Each class lists its
// commands in a table of {command id, handler, update handler}.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Messages.h"
#include "platform/Picture.h"
#include "platform/Settings.h"
#include "platform/Types.h"
#include "platform/UserInterface.h"

class CDC;
class CDocument;
class CView;
class CMDIChildWnd;
class CMDIFrameWnd;
class CWinApp;
class CMultiDocTemplate;
class CDialog;
struct CPrintInfo;
class IViewWindow;
class IFrameWindow;
class IMainWindow;
class IPlatform;

// --- Commands ----------------------------------------------------------------

// The state an update handler gives a menu item or toolbar button.
class CCmdUI {
public:
    explicit CCmdUI(UINT id) : m_nID(id) {}
    void Enable(bool on = true) {
        m_bEnabled = on;
        m_bEnableChanged = true;
    }
    // 0 clears the check mark, any other value sets it.
    void SetCheck(int check = 1) { m_nCheck = check; }
    void SetText(const std::string& text) { m_strText = text; }

    UINT m_nID;
    bool m_bEnabled = true;
    bool m_bEnableChanged = false;
    int m_nCheck = 0;
    std::optional<std::string> m_strText;
};

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    // With pCmdUI null: runs the command's handler. With pCmdUI: runs its
    // update handler (or enables the item when only a handler exists).
    // Returns true when this target has an entry for the command.
    virtual bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
        (void)nID;
        (void)pCmdUI;
        return false;
    }
};

template <class T> struct CommandEntry {
    UINT id;
    void (T::*handler)();       // may be null: an update-only entry
    void (T::*update)(CCmdUI*); // may be null: the item is always enabled
};

// Looks nID up in a command table (see CCmdTarget::OnCmdMsg).
template <class T, size_t N>
bool DispatchCommand(T* target, const CommandEntry<T> (&table)[N], UINT nID, CCmdUI* pCmdUI) {
    for (const CommandEntry<T>& e : table) {
        if (e.id != nID) {
            continue;
        }
        if (pCmdUI) {
            if (e.update) {
                (target->*e.update)(pCmdUI);
                return true;
            }
            if (e.handler) {
                pCmdUI->Enable(true);
                return true;
            }
        } else if (e.handler) {
            (target->*e.handler)();
            return true;
        }
    }
    return false;
}

// --- Printing ------------------------------------------------------------------

struct CPrintInfo {
    bool m_bPreview = false;
    bool m_bContinuePrinting = true;
    UINT m_nCurPage = 1;
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 1;
};

// --- Documents and views ------------------------------------------------------

class CDocument : public CCmdTarget {
public:
    ~CDocument() override;
    const std::string& GetPathName() const { return m_strFrameworkPath; }
    virtual void SetPathName(const std::string& path) { m_strFrameworkPath = path; }

    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& GetViews() const { return m_views; }
    // Every view but pSender is told to update (and so repaints).
    void UpdateAllViews(CView* pSender, long lHint = 0);

    CMultiDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    void SetDocTemplate(CMultiDocTemplate* t) { m_pDocTemplate = t; }

    // Numbers the frames that show this document (CMDIChildWnd::m_nWindow):
    // 0 for a single frame, else 1, 2, ... in the order of the views.
    void UpdateFrameCounts();
    // The framework's File Close: asks every frame on the document to close;
    // the document goes with its last frame.
    virtual void OnCloseDocument();
    // Its views call this when the file's data could not be read: the file
    // leaves the recent-file list, so that it is not offered again.
    void OnOpenFailed();

private:
    std::string m_strFrameworkPath;
    std::vector<CView*> m_views;
    CMultiDocTemplate* m_pDocTemplate = nullptr;
};

class CView : public CCmdTarget {
public:
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    CMDIChildWnd* GetParentFrame() const { return m_pFrame; }

    // Framework hooks.
    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0); }
    virtual void OnUpdate(CView* pSender, long lHint);
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    // Returns true when the view erased the background itself.
    virtual bool OnEraseBkgnd(CDC* pDC) {
        (void)pDC;
        return false;
    }
    virtual bool OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }
    virtual void OnBeginPrinting(CDC*, CPrintInfo*) {}
    virtual void OnEndPrinting(CDC*, CPrintInfo*) {}
    virtual void OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }

    // Mouse and keyboard, in device (client) coordinates.
    virtual void OnLButtonDown(UINT nFlags, CPoint point) { (void)nFlags, (void)point; }
    virtual void OnLButtonUp(UINT nFlags, CPoint point) { (void)nFlags, (void)point; }
    virtual void OnLButtonDblClk(UINT nFlags, CPoint point) { (void)nFlags, (void)point; }
    virtual void OnRButtonDown(UINT nFlags, CPoint point) { (void)nFlags, (void)point; }
    virtual void OnRButtonUp(UINT nFlags, CPoint point) { (void)nFlags, (void)point; }
    virtual void OnMButtonDown(UINT nFlags, CPoint point) { (void)nFlags, (void)point; }
    virtual void OnMouseMove(UINT nFlags, CPoint point) { (void)nFlags, (void)point; }
    virtual void OnKeyDown(UINT nChar) { (void)nChar; }
    // One notch of the wheel (zDelta +WHEEL_DELTA away from the user,
    // -WHEEL_DELTA toward), with the keys held (MK_CONTROL, MK_SHIFT).
    virtual void OnMouseWheel(UINT nFlags, int zDelta, CPoint point) {
        (void)nFlags, (void)zDelta, (void)point;
    }
    // What the pointer is over, for the status bar (time, value, scan), or
    // the empty text outside the plot.
    virtual std::string ReadoutAt(CPoint point) const {
        (void)point;
        return {};
    }

    // Window services.
    CRect GetClientRect() const;
    void Invalidate(bool bErase = true);
    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;
    // A drawing surface on the window itself, for drawing during mouse
    // messages (rubber lines); null when the view has no window.
    std::unique_ptr<CDC> GetDC();
    // Asks the parent frame to close once the current message is handled.
    void CloseParentFrame();
    // The framework's print dialog; false when the user cancels.
    bool DoPreparePrinting(CPrintInfo* pInfo);
    IPlatform* Platform() const;

    // Set by the framework when the view is created.
    CDocument* m_pDocument = nullptr;
    CMDIChildWnd* m_pFrame = nullptr;
    IViewWindow* m_pWindow = nullptr;
    IPlatform* m_pPlatform = nullptr;
};

// A rubber-band rectangle dragged with the mouse.
class CRectTracker {
public:
    enum StyleFlags { solidLine = 1, dottedLine = 2 };
    int m_nStyle = dottedLine;
    CRect m_rect;
    // Drags a band from point until the button is released; false when the
    // drag was cancelled (Esc) or the view has no window.
    bool TrackRubberBand(CView* pWnd, CPoint point, bool bAllowInvert = true);
    void GetTrueRect(CRect* rect) const;
};

// --- Frames ------------------------------------------------------------------

class CMDIChildWnd : public CCmdTarget {
public:
    CView* GetActiveView() const { return m_pView; }
    CDocument* GetActiveDocument() const { return m_pView ? m_pView->GetDocument() : nullptr; }
    // The old framework's title update; called whenever titles may change.
    virtual void OnUpdateFrameTitle(bool bAddToTitle);
    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;
    // The number of this frame among the frames on one document: 0 when it is
    // the only one, else 1, 2, ...
    int m_nWindow = 0;

    CView* m_pView = nullptr;
    IFrameWindow* m_pWindow = nullptr;
    CMDIFrameWnd* m_pMainFrame = nullptr;
};

class CMDIFrameWnd : public CCmdTarget {
public:
    // Makes the main window through the application's platform (menu,
    // accelerators and icon nIDResource), then calls OnCreate; false when
    // either fails.
    bool LoadFrame(UINT nIDResource, CWinApp* pApp);
    // Called when the window is created; returns 0, or -1 to fail the creation.
    virtual int OnCreate() { return 0; }
    // Synchronous message to the main frame.
    virtual LRESULT SendMessage(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void OnDropFiles(const std::vector<std::string>& paths);
    // The main window is closing (the program ends).
    virtual void OnClose() {}
    virtual void OnUpdateFrameTitle(bool bAddToTitle);
    // Runs the title update of every child frame, then of the main frame.
    void UpdateFrameTitles();
    CMDIChildWnd* MDIGetActive() const;
    // The framework's frame commands: Cascade, Tile, the toolbar and status
    // bar switches.
    bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;

    IMainWindow* m_pWindow = nullptr;
    CWinApp* m_pApp = nullptr;
};

// --- Templates and the application -------------------------------------------

class CMultiDocTemplate {
public:
    using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
    using FrameFactory = std::function<std::unique_ptr<CMDIChildWnd>()>;
    using ViewFactory = std::function<std::unique_ptr<CView>()>;

    CMultiDocTemplate(UINT nIDResource, DocumentFactory doc, FrameFactory frame, ViewFactory view);
    ~CMultiDocTemplate();

    UINT GetResourceId() const { return m_nIDResource; }
    // A new document, frame and view for path; null (after the framework's
    // message) when the file cannot be opened or a window cannot be made.
    CDocument* OpenDocumentFile(const std::string& path);
    // A new frame and view on an existing document; null on failure.
    CMDIChildWnd* CreateNewFrame(CDocument* pDoc);
    // Shows the frame and gives its view the initial update.
    void InitialUpdateFrame(CMDIChildWnd* pFrame, CDocument* pDoc, bool bMakeVisible = true);
    // Called by the host after it destroyed a frame and its view: a document
    // of this template without views is destroyed with its last window.
    void CloseDocumentIfUnused(CDocument* pDoc);

    const std::vector<std::unique_ptr<CDocument>>& Documents() const { return m_documents; }

    CWinApp* m_pApp = nullptr;

private:
    UINT m_nIDResource;
    DocumentFactory m_makeDocument;
    FrameFactory m_makeFrame;
    ViewFactory m_makeView;
    std::vector<std::unique_ptr<CDocument>> m_documents;
};

class CWinApp : public CCmdTarget {
public:
    static constexpr int kRecentFileCount = 4;

    CWinApp();
    ~CWinApp() override;

    virtual bool InitApplication() { return true; }
    virtual bool InitInstance() { return true; }
    virtual int ExitInstance() { return 0; }

    void AddDocTemplate(std::unique_ptr<CMultiDocTemplate> pTemplate);
    // Opens path through the first registered template; null after
    // "Failed to open document." when it cannot be opened.
    virtual CDocument* OpenDocumentFile(const std::string& path);
    // The File Open dialog, then OpenDocumentFile.
    void OnFileOpen();
    void OnFilePrintSetup();

    // The recent-file list, most recent first, kept in the application
    // profile ("Recent File List" / "File1".."File4").
    void LoadStdProfileSettings();
    void AddToRecentFileList(const std::string& path);
    // Takes a file whose data could not be read off the list.
    void RemoveFromRecentFileList(const std::string& path);
    // The open document of path (compared as full, normalised paths, and
    // as the same file on disk), or null.
    CDocument* FindOpenDocument(const std::string& path) const;
    const std::vector<std::string>& RecentFiles() const { return m_recentFiles; }
    void OnOpenRecentFile(int index);

    // The profile name and the application-profile access.
    CSettings ProfileSettings() const;

    // Routes a command (or, with pCmdUI, its update) along the chain:
    // active view, its document, its frame, the main frame, the application.
    // Returns true when some target handled it; an update with no handler
    // anywhere disables the item.
    bool RouteCommand(UINT nID, CCmdUI* pCmdUI);

    const std::vector<std::unique_ptr<CMultiDocTemplate>>& Templates() const { return m_templates; }

    CMDIFrameWnd* m_pMainWnd = nullptr;
    IPlatform* m_pPlatform = nullptr;
    IFileSystem* m_pFileSystem = nullptr;
    std::string m_strProfileName = "zentrova.ini";
    std::string m_strProfilePath; // full path of the application profile

protected:
    bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;

private:
    void SaveRecentFileList() const;
    std::vector<std::unique_ptr<CMultiDocTemplate>> m_templates;
    std::vector<std::string> m_recentFiles;
};

// --- What the host provides ----------------------------------------------------

// The window of one view.
class IViewWindow {
public:
    virtual ~IViewWindow() = default;
    virtual CRect GetClientRect() const = 0;
    virtual void Invalidate(bool bErase) = 0;
    virtual void SetWindowText(const std::string& text) = 0;
    virtual std::string GetWindowText() const = 0;
    virtual std::unique_ptr<CDC> GetDC() = 0;
    virtual bool TrackRubberBand(CPoint start, CRect& band) = 0;
    // Closes the frame once the current message has been handled (the old
    // code sent WM_CLOSE from inside a paint).
    virtual void CloseFrameDeferred() = 0;
};

// The window of one child frame.
class IFrameWindow {
public:
    virtual ~IFrameWindow() = default;
    virtual void SetWindowText(const std::string& text) = 0;
    virtual std::string GetWindowText() const = 0;
    virtual void Show(bool bVisible) = 0;
};

// Where the main window is on the screen: its frame's rectangle when it is
// neither minimised nor maximised, and whether it is maximised.
struct WindowPlacement {
    CRect normal;
    bool maximized = false;
};

// The main window.
class IMainWindow {
public:
    virtual ~IMainWindow() = default;
    virtual CMDIChildWnd* ActiveChild() const = 0;
    // Makes the window of a new frame and its view; false on failure.
    virtual bool CreateChildWindow(CMDIChildWnd* pFrame, UINT nIDResource) = 0;
    // Every child frame, for title updates.
    virtual std::vector<CMDIChildWnd*> ChildFrames() const = 0;

    // The bars: the toolbar from a bitmap and its buttons (0 = separator), the
    // status bar from its indicators (ID_SEPARATOR = the message pane).
    // False when a bar cannot be made.
    virtual bool CreateToolBar(UINT nIDBitmap, const std::vector<UINT>& buttons) {
        (void)nIDBitmap, (void)buttons;
        return true;
    }
    virtual bool CreateStatusBar(const std::vector<UINT>& indicators) {
        (void)indicators;
        return true;
    }
    // Bars by their ids (ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR).
    virtual bool IsControlBarVisible(UINT nBarId) const {
        (void)nBarId;
        return false;
    }
    virtual void ShowControlBar(UINT nBarId, bool bShow) { (void)nBarId, (void)bShow; }
    // Files dropped on the window go to CMDIFrameWnd::OnDropFiles.
    virtual void DragAcceptFiles(bool bAccept) { (void)bAccept; }
    // Shows the window in its normal state (neither minimised nor maximised),
    // or maximised when the placement set last says so.
    virtual void ShowNormal() {}
    // The placement now, and a placement to take (fitted to the screen).
    virtual WindowPlacement GetPlacement() const { return {}; }
    virtual void SetPlacement(const WindowPlacement& placement) { (void)placement; }
    // Restores a minimised window, brings it to the top, then its last active
    // pop-up (a dialog it owns).
    virtual void BringToFront() {}
    // Closes the window and ends the application.
    virtual void Close() {}
    // Makes a child frame the active window, restoring it when minimised.
    virtual void MDIActivate(CMDIChildWnd* pFrame) { (void)pFrame; }
    virtual void MDICascade() {}
    virtual void MDITile(bool bHorizontal) { (void)bHorizontal; }
};

// Modal services: message boxes, wait cursor, the common dialogs, modal and
// modeless dialogs from the templates in resources/, the clipboard and
// printing.
class IPlatform : public IUserInterface {
public:
    // The File Open dialog; nullopt on Cancel.
    virtual std::optional<std::string> GetOpenFileName() = 0;
    // The folder the next File Open dialog starts in (the one the user
    // chose from last, kept by the application between runs).
    virtual void SetOpenDirectory(const std::string& directory) { (void)directory; }
    // A save-file dialog with the old framework's filter text ("Name |*.ext| ... ||");
    // nullopt on Cancel.
    virtual std::optional<std::string> GetSaveFileName(const std::string& filter,
                                                       const std::string& defaultExt) = 0;
    // The colour dialog starting from initial; nullopt on Cancel.
    virtual std::optional<COLORREF> ChooseColor(COLORREF initial) = 0;
    // Runs a dialog modally; returns IDOK or IDCANCEL.
    virtual int DoModal(CDialog& dialog) = 0;
    // Creates a modeless dialog without a parent, on top of the window order.
    virtual bool CreateModeless(CDialog& dialog) = 0;
    // The open modeless dialog with this caption (the old FindWindow by
    // window text), or null when there is none.
    virtual CDialog* FindModelessDialog(const std::string& caption) = 0;
    // Puts a picture (placeable metafile bytes) and/or text on the clipboard.
    virtual bool SetClipboard(const Bytes* metafile, const std::string* text) = 0;
    // Puts a view's picture on the clipboard: the metafile bytes and, where
    // the platform can paint, renderings of the same drawing in other
    // formats at the declared size. False when the clipboard was not set.
    virtual bool SetClipboardPicture(const ClipboardPicture& picture) {
        return SetClipboard(&picture.metafile, nullptr);
    }
    // Runs the print (or preview) loop for a view.
    virtual void PrintView(CView& view, bool bPreview) = 0;
    // The print dialog of DoPreparePrinting; false on Cancel.
    virtual bool ShowPrintDialog(CPrintInfo& info) = 0;
    // A printout outside the views' printing: the print dialog (pages 1 to
    // 1), then, on OK, a document named docName whose pages drawPage draws on
    // the printer's surface in device units, page 1 first, for as long as it
    // answers that another page follows. False when the user cancels or the
    // printer cannot be used.
    using PageDrawer = std::function<bool(CDC& dc, int page)>;
    virtual bool PrintDocument(const std::string& docName, const PageDrawer& drawPage) = 0;
    virtual void PrintSetup() = 0;

    // The main window of frame (owned by the platform until
    // DestroyMainWindow); null when there is no screen.
    virtual IMainWindow* CreateMainWindow(CMDIFrameWnd& frame, UINT nIDResource) {
        (void)frame, (void)nIDResource;
        return nullptr;
    }
    virtual void DestroyMainWindow(IMainWindow* window) { (void)window; }
    // The background and text colours of dialogs and message boxes.
    virtual void SetDialogBkColor(COLORREF background, COLORREF text) {
        (void)background, (void)text;
    }
    // Turns the default printer to landscape orientation.
    virtual void SetPrinterLandscape() {}
    // Opens the user guide (the help commands).
    virtual void ShowHelp() {}
};
