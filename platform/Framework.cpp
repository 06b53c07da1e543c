/*
 * Runs the document, view and frame side of a multi-window application on top of an IPlatform.
 * CWinApp turns a path into a full one, looks for a document already open on it and otherwise
 * hands it to a CMultiDocTemplate, which makes and owns the document and then builds a frame with
 * one view. Templates and the main window must be in place first, because CreateNewFrame refuses
 * to work without m_pMainWnd and its window. Views and documents point at each other with plain
 * pointers, and a document goes away only once its view list is empty. Commands travel through
 * RouteCommand from the active view outwards to the application.
 */
#include "platform/Framework.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/DrawingSurface.h"

// --- CDocument -------------------------------------------------------------------

CDocument::~CDocument() = default;

// Adding a view twice has no effect, so it is never updated twice for one change. The list holds
// plain pointers: the document does not own its views.
void CDocument::AddView(CView* view) {
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end()) {
        m_views.push_back(view);
        view->m_pDocument = this;
    }
}

// A view that is not in the list is ignored, so a second removal does no harm. The view's
// m_pDocument stays set, which is why its destructor calls this again and why the document must
// outlive the view.
void CDocument::RemoveView(CView* view) {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

// The sender is skipped because it made the change and is taken to be up to date already; with a
// null sender the whole list is updated.
void CDocument::UpdateAllViews(CView* pSender, long lHint) {
    // A copy: an update may not add or remove views, but be safe if it does.
    const std::vector<CView*> views = m_views;
    for (CView* v : views) {
        if (v != pSender) {
            v->OnUpdate(pSender, lHint);
        }
    }
}

// Numbers the frames that show this document, in the order of their first view. A frame that holds
// several views is counted once. Two frames become 1 and 2; a single frame gets 0, which
// OnUpdateFrameTitle reads as "no suffix". Captions do not change here, so callers follow this
// with UpdateFrameTitles.
void CDocument::UpdateFrameCounts() {
    std::vector<CMDIChildWnd*> frames;
    for (CView* v : m_views) {
        CMDIChildWnd* f = v->GetParentFrame();
        if (f && std::find(frames.begin(), frames.end(), f) == frames.end()) {
            frames.push_back(f);
        }
    }
    int number = 1;
    for (CMDIChildWnd* f : frames) {
        f->m_nWindow = frames.size() > 1 ? number++ : 0;
    }
}

// Works on a copy because closing a frame can end in RemoveView on this document. The document is
// not deleted here: CloseDocumentIfUnused does that once no view is left.
void CDocument::OnCloseDocument() {
    const std::vector<CView*> views = m_views;
    for (CView* v : views) {
        v->CloseParentFrame();
    }
}

void CDocument::OnOpenFailed() {
    if (m_pDocTemplate && m_pDocTemplate->m_pApp) {
        m_pDocTemplate->m_pApp->RemoveFromRecentFileList(m_strFrameworkPath);
    }
}

// --- CView -----------------------------------------------------------------------

CView::~CView() {
    if (m_pDocument) {
        m_pDocument->RemoveView(this);
    }
}

// The default ignores sender and hint and repaints the whole view; a view that can use the hint to
// redraw less has to override it.
void CView::OnUpdate(CView*, long) {
    Invalidate(true);
}

void CView::OnPrepareDC(CDC*, CPrintInfo*) {}

// A view exists before it has a window, since CreateNewFrame makes it first. Until then this and
// the other window calls below do nothing or return an empty result.
CRect CView::GetClientRect() const {
    return m_pWindow ? m_pWindow->GetClientRect() : CRect();
}

void CView::Invalidate(bool bErase) {
    if (m_pWindow) {
        m_pWindow->Invalidate(bErase);
    }
}

void CView::SetWindowText(const std::string& text) {
    if (m_pWindow) {
        m_pWindow->SetWindowText(text);
    }
}

std::string CView::GetWindowText() const {
    return m_pWindow ? m_pWindow->GetWindowText() : std::string();
}

std::unique_ptr<CDC> CView::GetDC() {
    return m_pWindow ? m_pWindow->GetDC() : nullptr;
}

void CView::CloseParentFrame() {
    if (m_pWindow) {
        m_pWindow->CloseFrameDeferred();
    }
}

// Returning false means that printing should not go on: there is no platform, no print info, or
// the print dialog was not accepted.
bool CView::DoPreparePrinting(CPrintInfo* pInfo) {
    if (!m_pPlatform || !pInfo) {
        return false;
    }
    if (pInfo->m_bPreview) {
        return true; // the preview needs no printer choice
    }
    return m_pPlatform->ShowPrintDialog(*pInfo);
}

IPlatform* CView::Platform() const {
    return m_pPlatform;
}

// --- CRectTracker ------------------------------------------------------------------

bool CRectTracker::TrackRubberBand(CView* pWnd, CPoint point, bool) {
    // The result starts as an empty rectangle at the starting point, so after a failed or
    // abandoned drag GetTrueRect gives that point and not the band of an earlier drag.
    m_rect = CRect(point.x, point.y, point.x, point.y);
    if (!pWnd || !pWnd->m_pWindow) {
        return false;
    }
    CRect band(point.x, point.y, point.x, point.y);
    if (!pWnd->m_pWindow->TrackRubberBand(point, band)) {
        return false;
    }
    m_rect = band;
    return true;
}

// A drag up or to the left can leave the edges swapped. The copy is normalized, so left 50 and
// right 10 come out as left 10 and right 50, while m_rect keeps the band as it was tracked.
void CRectTracker::GetTrueRect(CRect* rect) const {
    if (rect) {
        *rect = m_rect;
        rect->NormalizeRect();
    }
}

// --- Frames ----------------------------------------------------------------------

void CMDIChildWnd::OnUpdateFrameTitle(bool) {
    if (CDocument* doc = GetActiveDocument()) {
        std::string title = doc->GetPathName();
        // With m_nWindow at 2, "/data/RUN5.CH" becomes "/data/RUN5.CH:2".
        if (m_nWindow > 0) {
            title += ":" + std::to_string(m_nWindow);
        }
        // UpdateFrameTitles visits the child frames together, often with only one caption changed,
        // so equal captions are left alone to spare the window needless updates.
        if (title != GetWindowText()) {
            SetWindowText(title);
        }
    }
}

void CMDIChildWnd::SetWindowText(const std::string& text) {
    if (m_pWindow) {
        m_pWindow->SetWindowText(text);
    }
}

std::string CMDIChildWnd::GetWindowText() const {
    return m_pWindow ? m_pWindow->GetWindowText() : std::string();
}

// The window is stored before OnCreate runs, so OnCreate can already use m_pWindow. When OnCreate
// returns -1 the window is destroyed and the pointer cleared, which leaves the frame as if it had
// never been loaded. The platform pointer cannot be null there, because a window was obtained from
// it.
bool CMDIFrameWnd::LoadFrame(UINT nIDResource, CWinApp* pApp) {
    m_pApp = pApp;
    IPlatform* platform = pApp ? pApp->m_pPlatform : nullptr;
    m_pWindow = platform ? platform->CreateMainWindow(*this, nIDResource) : nullptr;
    if (!m_pWindow) {
        return false;
    }
    if (OnCreate() == -1) {
        platform->DestroyMainWindow(m_pWindow);
        m_pWindow = nullptr;
        return false;
    }
    return true;
}

LRESULT CMDIFrameWnd::SendMessage(UINT, WPARAM, LPARAM) {
    return 0;
}

void CMDIFrameWnd::UpdateFrameTitles() {
    if (m_pWindow) {
        for (CMDIChildWnd* child : m_pWindow->ChildFrames()) {
            child->OnUpdateFrameTitle(true);
        }
    }
    OnUpdateFrameTitle(true);
}

// One function serves two purposes, here and in the other OnCmdMsg handlers: with a pCmdUI it only
// reports the state of the command, without one it carries the command out. True means that the
// command belongs to this class and ends the routing, even if there was no window to act on.
bool CMDIFrameWnd::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
    switch (nID) {
    case ID_WINDOW_CASCADE:
    case ID_WINDOW_TILE_HORZ:
    case ID_WINDOW_TILE_VERT:
        if (pCmdUI) {
            pCmdUI->Enable(true);
        } else if (m_pWindow) {
            if (nID == ID_WINDOW_CASCADE) {
                m_pWindow->MDICascade();
            } else {
                m_pWindow->MDITile(nID == ID_WINDOW_TILE_HORZ);
            }
        }
        return true;
    case ID_VIEW_TOOLBAR:
    case ID_VIEW_STATUS_BAR: {
        const bool visible = m_pWindow && m_pWindow->IsControlBarVisible(nID);
        if (pCmdUI) {
            pCmdUI->Enable(true);
            pCmdUI->SetCheck(visible ? 1 : 0);
        } else if (m_pWindow) {
            // The new state is the opposite of the one just read, so the command toggles the bar.
            m_pWindow->ShowControlBar(nID, !visible);
        }
        return true;
    }
    default:
        return false;
    }
}

// Each path is opened on its own, so one that fails does not stop those after it. A file that is
// open already is only brought to the front.
void CMDIFrameWnd::OnDropFiles(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        if (m_pApp) {
            m_pApp->OpenDocumentFile(path);
        }
    }
}

void CMDIFrameWnd::OnUpdateFrameTitle(bool) {}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const {
    return m_pWindow ? m_pWindow->ActiveChild() : nullptr;
}

// --- CMultiDocTemplate --------------------------------------------------------------

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, DocumentFactory doc, FrameFactory frame,
                                     ViewFactory view)
    : m_nIDResource(nIDResource), m_makeDocument(std::move(doc)), m_makeFrame(std::move(frame)),
      m_makeView(std::move(view)) {}

CMultiDocTemplate::~CMultiDocTemplate() = default;

CDocument* CMultiDocTemplate::OpenDocumentFile(const std::string& path) {
    // The framework checks that the file is there and readable before it
    // makes a document, without reading it: the data are loaded later, at
    // the first paint, which reads the file once.
    IPlatform* platform = m_pApp ? m_pApp->m_pPlatform : nullptr;
    // Without a file system the existence check is skipped and the document is made on trust of
    // the path.
    IFileSystem* fs = m_pApp ? m_pApp->m_pFileSystem : nullptr;
    if (!m_makeDocument || (fs && !fs->Exists(path))) {
        if (platform) {
            platform->MessageBox(kFailedToOpenDocument, kAppName, MB_ICONEXCLAMATION);
        }
        return nullptr;
    }
    std::unique_ptr<CDocument> doc = m_makeDocument();
    if (!doc) {
        return nullptr;
    }
    doc->SetDocTemplate(this);
    doc->SetPathName(path);
    // The plain pointer stays valid after the move, because the list takes over the unique_ptr and
    // not the object's address.
    CDocument* raw = doc.get();
    m_documents.push_back(std::move(doc));
    CMDIChildWnd* frame = CreateNewFrame(raw);
    if (!frame) {
        // Removes the document added just above. This relies on CreateNewFrame leaving m_documents
        // as it was, with this document last.
        m_documents.pop_back();
        if (platform) {
            platform->MessageBox(kFailedToOpenDocument, kAppName, MB_ICONEXCLAMATION);
        }
        return nullptr;
    }
    InitialUpdateFrame(frame, raw, true);
    if (m_pApp) {
        m_pApp->AddToRecentFileList(path);
    }
    return raw;
}

// Returns null if anything needed is absent. Until both frame and view exist they are held by
// unique_ptr, so an early return frees them; after the two releases this function must delete them
// itself if the window cannot be created.
CMDIChildWnd* CMultiDocTemplate::CreateNewFrame(CDocument* pDoc) {
    if (!pDoc || !m_makeFrame || !m_makeView || !m_pApp || !m_pApp->m_pMainWnd ||
        !m_pApp->m_pMainWnd->m_pWindow) {
        return nullptr;
    }
    std::unique_ptr<CMDIChildWnd> frame = m_makeFrame();
    std::unique_ptr<CView> view = m_makeView();
    if (!frame || !view) {
        return nullptr;
    }
    view->m_pPlatform = m_pApp->m_pPlatform;
    view->m_pFrame = frame.get();
    pDoc->AddView(view.get());
    frame->m_pView = view.release();
    frame->m_pMainFrame = m_pApp->m_pMainWnd;
    CMDIChildWnd* raw = frame.release();
    // The window system takes ownership of the frame and its view.
    if (!m_pApp->m_pMainWnd->m_pWindow->CreateChildWindow(raw, m_nIDResource)) {
        // The view leaves the document's list before it is deleted, so the document never holds a
        // pointer to a dead view. The frame goes last because the view is reached through it.
        pDoc->RemoveView(raw->m_pView);
        delete raw->m_pView;
        delete raw;
        return nullptr;
    }
    return raw;
}

// The order matters: the view is initialized before the window is shown, so that it is ready for
// its first paint, and the frames are numbered before the captions are written, since those
// contain the numbers.
void CMultiDocTemplate::InitialUpdateFrame(CMDIChildWnd* pFrame, CDocument*, bool bMakeVisible) {
    if (!pFrame) {
        return;
    }
    if (pFrame->m_pView) {
        pFrame->m_pView->OnInitialUpdate();
    }
    if (bMakeVisible && pFrame->m_pWindow) {
        pFrame->m_pWindow->Show(true);
    }
    if (CDocument* doc = pFrame->GetActiveDocument()) {
        doc->UpdateFrameCounts();
    }
    if (pFrame->m_pMainFrame) {
        pFrame->m_pMainFrame->UpdateFrameTitles();
    }
}

// To be called after a view has left the document. When the last one has gone the document is
// destroyed, and the caller must not use pDoc afterwards.
void CMultiDocTemplate::CloseDocumentIfUnused(CDocument* pDoc) {
    if (!pDoc) {
        return;
    }
    if (!pDoc->GetViews().empty()) {
        // The remaining frames are numbered again; a frame left alone loses
        // its number (and its caption its view text).
        pDoc->UpdateFrameCounts();
        if (m_pApp && m_pApp->m_pMainWnd) {
            m_pApp->m_pMainWnd->UpdateFrameTitles();
        }
        return;
    }
    for (auto it = m_documents.begin(); it != m_documents.end(); ++it) {
        if (it->get() == pDoc) {
            // Erasing invalidates the iterator, so the loop has to end here.
            m_documents.erase(it);
            return;
        }
    }
}

// --- CWinApp -------------------------------------------------------------------------

CWinApp::CWinApp() = default;
CWinApp::~CWinApp() = default;

void CWinApp::AddDocTemplate(std::unique_ptr<CMultiDocTemplate> pTemplate) {
    pTemplate->m_pApp = this;
    m_templates.push_back(std::move(pTemplate));
}

// An empty path, or one that cannot be made absolute, is passed on as given. From "/home/u", the
// path "runs/../A.CH" becomes "/home/u/A.CH". New documents always go to the first template.
CDocument* CWinApp::OpenDocumentFile(const std::string& path) {
    if (m_templates.empty()) {
        return nullptr;
    }
    // The framework works with full paths: captions, the recent-file list and
    // companion files then do not depend on the directory the program was
    // started in.
    std::string full = path;
    std::error_code ec;
    const std::filesystem::path p(path);
    if (!path.empty() && p.is_relative()) {
        const std::filesystem::path abs = std::filesystem::absolute(p, ec);
        if (!ec) {
            full = abs.lexically_normal().string();
        }
    }
    // A file that is open already is not opened twice: its window comes to
    // the front, as the old framework did.
    if (CDocument* open = FindOpenDocument(full)) {
        const std::vector<CView*>& views = open->GetViews();
        if (!views.empty() && views.front()->GetParentFrame() && m_pMainWnd &&
            m_pMainWnd->m_pWindow) {
            m_pMainWnd->m_pWindow->MDIActivate(views.front()->GetParentFrame());
        }
        return open;
    }
    return m_templates.front()->OpenDocumentFile(full);
}

// Compares the normalized text first, so "/d/./A.CH" matches "/d/A.CH" even when the file has
// since been deleted. The equivalent call then finds the same file under another name, such as a
// symbolic link; with the error code it returns false for a missing file instead of throwing.
CDocument* CWinApp::FindOpenDocument(const std::string& path) const {
    if (path.empty()) {
        return nullptr;
    }
    const std::filesystem::path wanted = std::filesystem::path(path).lexically_normal();
    for (const auto& t : m_templates) {
        for (const auto& doc : t->Documents()) {
            const std::filesystem::path have =
                std::filesystem::path(doc->GetPathName()).lexically_normal();
            std::error_code ec;
            if (have == wanted || std::filesystem::equivalent(have, wanted, ec)) {
                return doc.get();
            }
        }
    }
    return nullptr;
}

// The folder of the last file chosen in File Open, kept in the application
// profile so that the dialog starts there in the next run too.
namespace {
constexpr const char* kOpenSection = "File Open";
constexpr const char* kFolderKey = "Folder";
} // namespace

void CWinApp::OnFileOpen() {
    if (!m_pPlatform) {
        return;
    }
    const CSettings profile = ProfileSettings();
    if (const auto folder = profile.ReadProfileString(kOpenSection, kFolderKey)) {
        m_pPlatform->SetOpenDirectory(*folder);
    }
    if (auto path = m_pPlatform->GetOpenFileName()) {
        // The folder is saved before the file is opened, so the dialog starts there next time even
        // if this open fails.
        const std::string folder = paths::Directory(*path);
        if (!folder.empty()) {
            profile.WriteProfileString(kOpenSection, kFolderKey, folder);
        }
        OpenDocumentFile(*path);
    }
}

void CWinApp::OnFilePrintSetup() {
    if (m_pPlatform) {
        m_pPlatform->PrintSetup();
    }
}

// Made afresh from the current file system and profile path for each use; the application keeps no
// settings object between calls.
CSettings CWinApp::ProfileSettings() const {
    return CSettings(m_pFileSystem, m_strProfilePath, {}, {});
}

// Empty slots are skipped and the rest move up: File1 "a", File2 empty and File3 "b" load as a
// list of two, "a" then "b".
void CWinApp::LoadStdProfileSettings() {
    m_recentFiles.clear();
    const CSettings profile = ProfileSettings();
    for (int i = 1; i <= kRecentFileCount; ++i) {
        auto value = profile.ReadProfileString("Recent File List", "File" + std::to_string(i));
        if (value && !value->empty()) {
            m_recentFiles.push_back(*value);
        }
    }
}

// Keeps the newest file first and each path once: adding "b" to "a, b, c" gives "b, a, c". Paths
// are compared as exact text, which is why OpenDocumentFile passes full ones.
void CWinApp::AddToRecentFileList(const std::string& path) {
    m_recentFiles.erase(std::remove(m_recentFiles.begin(), m_recentFiles.end(), path),
                        m_recentFiles.end());
    m_recentFiles.insert(m_recentFiles.begin(), path);
    if (m_recentFiles.size() > static_cast<size_t>(kRecentFileCount)) {
        m_recentFiles.resize(kRecentFileCount);
    }
    SaveRecentFileList();
}

void CWinApp::RemoveFromRecentFileList(const std::string& path) {
    const auto before = m_recentFiles.size();
    m_recentFiles.erase(std::remove(m_recentFiles.begin(), m_recentFiles.end(), path),
                        m_recentFiles.end());
    // The profile is written only if an entry was really removed.
    if (m_recentFiles.size() != before) {
        SaveRecentFileList();
    }
}

// Slots beyond the end of the list are written as empty strings; otherwise a shortened list would
// leave old paths there for LoadStdProfileSettings to bring back.
void CWinApp::SaveRecentFileList() const {
    const CSettings profile = ProfileSettings();
    for (int i = 1; i <= kRecentFileCount; ++i) {
        const size_t k = static_cast<size_t>(i - 1);
        profile.WriteProfileString("Recent File List", "File" + std::to_string(i),
                                   k < m_recentFiles.size() ? m_recentFiles[k] : std::string());
    }
}

void CWinApp::OnOpenRecentFile(int index) {
    if (index >= 0 && static_cast<size_t>(index) < m_recentFiles.size()) {
        // This must be a copy: a successful open calls AddToRecentFileList, which rearranges
        // m_recentFiles while the path is still in use.
        const std::string path = m_recentFiles[static_cast<size_t>(index)];
        if (!OpenDocumentFile(path)) {
            // The framework drops an entry that no longer opens.
            m_recentFiles.erase(m_recentFiles.begin() + index);
            SaveRecentFileList();
        }
    }
}

bool CWinApp::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
    switch (nID) {
    case ID_FILE_OPEN:
        if (!pCmdUI) {
            OnFileOpen();
        }
        return true;
    case ID_FILE_PRINT_SETUP:
        if (!pCmdUI) {
            OnFilePrintSetup();
        }
        return true;
    case ID_APP_EXIT:
        if (!pCmdUI && m_pMainWnd && m_pMainWnd->m_pWindow) {
            m_pMainWnd->m_pWindow->Close();
        }
        return true;
    case ID_HELP_INDEX:
    case ID_HELP_USING:
    case ID_CONTEXT_HELP:
    case ID_HELP:
    case ID_DEFAULT_HELP:
        if (!pCmdUI && m_pPlatform) {
            m_pPlatform->ShowHelp();
        }
        return true;
    case ID_FILE_MRU_FILE1:
    case ID_FILE_MRU_FILE2:
    case ID_FILE_MRU_FILE3:
    case ID_FILE_MRU_FILE4: {
        // The position comes from the distance between the command numbers, so the four must stay
        // consecutive. ID_FILE_MRU_FILE3 gives index 2, which is enabled once the list holds three
        // files.
        const int index = static_cast<int>(nID - ID_FILE_MRU_FILE1);
        if (pCmdUI) {
            pCmdUI->Enable(static_cast<size_t>(index) < m_recentFiles.size());
        } else {
            OnOpenRecentFile(index);
        }
        return true;
    }
    default:
        return false;
    }
}

namespace {

// The framework's own handlers of a view: Print and Print Preview run the
// platform's print loop with the view's printing hooks.
bool ViewFrameworkCommand(CView* view, UINT nID, CCmdUI* pCmdUI) {
    if (!view || (nID != ID_FILE_PRINT && nID != ID_FILE_PRINT_PREVIEW)) {
        return false;
    }
    if (pCmdUI) {
        pCmdUI->Enable(true);
    } else if (IPlatform* platform = view->Platform()) {
        platform->PrintView(*view, nID == ID_FILE_PRINT_PREVIEW);
    }
    return true;
}

// The framework's own handler of a document: File Close.
bool DocumentFrameworkCommand(CDocument* doc, UINT nID, CCmdUI* pCmdUI) {
    if (!doc || nID != ID_FILE_CLOSE) {
        return false;
    }
    if (pCmdUI) {
        pCmdUI->Enable(true);
    } else {
        doc->OnCloseDocument();
    }
    return true;
}

} // namespace

// Offers the command to one target after another until one returns true, so a view can take over a
// command that the document or the application would otherwise handle. The same path answers state
// queries, so a menu item shows the state given by the target that would carry it out.
bool CWinApp::RouteCommand(UINT nID, CCmdUI* pCmdUI) {
    // With no active child frame, view and document are null as well, and the command goes
    // straight to the main frame and the application.
    CMDIChildWnd* child = m_pMainWnd ? m_pMainWnd->MDIGetActive() : nullptr;
    CView* view = child ? child->GetActiveView() : nullptr;
    CDocument* doc = view ? view->GetDocument() : nullptr;
    // Each class's own table first, then the framework's handlers of the
    // same class, as the old framework's base classes did.
    if ((view && view->OnCmdMsg(nID, pCmdUI)) || ViewFrameworkCommand(view, nID, pCmdUI) ||
        (doc && doc->OnCmdMsg(nID, pCmdUI)) || DocumentFrameworkCommand(doc, nID, pCmdUI)) {
        return true;
    }
    CCmdTarget* chain[] = {child, m_pMainWnd, this};
    for (CCmdTarget* target : chain) {
        if (target && target->OnCmdMsg(nID, pCmdUI)) {
            return true;
        }
    }
    // No target knows the command, so its menu item or button is disabled.
    if (pCmdUI) {
        pCmdUI->Enable(false);
    }
    return false;
}
