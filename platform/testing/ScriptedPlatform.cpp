/*
 * Stands in for the user and the desktop: each request is noted in a public member, and where an
 * answer is needed it comes from a queue or flag filled beforehand. Dialogs run against an
 * in-memory control window, which a script changes before a button is pressed by calling the
 * dialog's own handlers. Modal windows live only for the length of one call, while modeless ones
 * stay in a list until the platform goes. Printing and view drawing go to recording surfaces that
 * can be inspected afterwards.
 */
#include "platform/testing/ScriptedPlatform.h"

#include <algorithm>

#include "resources/Resources.h"

std::string ScriptedDialogWindow::GetItemText(int id) const {
    auto it = m_text.find(id);
    return it == m_text.end() ? std::string() : it->second;
}

int ScriptedDialogWindow::ListAddString(int id, const std::string& text) {
    auto& list = m_lists[id];
    if (m_sorted[id]) {
        // upper_bound puts a duplicate after its equals, and the returned index is where the
        // string really landed: adding "b" to {"a", "b", "c"} gives 2.
        auto pos = std::upper_bound(list.begin(), list.end(), text);
        const int index = static_cast<int>(pos - list.begin());
        list.insert(pos, text);
        return index;
    }
    list.push_back(text);
    return static_cast<int>(list.size()) - 1;
}

void ScriptedDialogWindow::ListDeleteString(int id, int index) {
    auto& list = m_lists[id];
    if (index >= 0 && static_cast<size_t>(index) < list.size()) {
        list.erase(list.begin() + index);
        auto& sel = m_selected[id];
        // Selections are stored as indices, so the deleted one is dropped and those above it move
        // down: with {1, 3} selected, deleting 1 leaves {2}.
        sel.erase(std::remove(sel.begin(), sel.end(), index), sel.end());
        for (int& s : sel) {
            if (s > index) {
                --s;
            }
        }
    }
}

int ScriptedDialogWindow::ListGetCount(int id) const {
    auto it = m_lists.find(id);
    return it == m_lists.end() ? 0 : static_cast<int>(it->second.size());
}

std::string ScriptedDialogWindow::ListGetText(int id, int index) const {
    auto it = m_lists.find(id);
    if (it == m_lists.end() || index < 0 || static_cast<size_t>(index) >= it->second.size()) {
        return {};
    }
    return it->second[static_cast<size_t>(index)];
}

std::vector<int> ScriptedDialogWindow::ListGetSelItems(int id) const {
    auto it = m_selected.find(id);
    if (it == m_selected.end()) {
        return {};
    }
    // The stored selection is in the order of selecting; callers get a copy in ascending order.
    std::vector<int> sel = it->second;
    std::sort(sel.begin(), sel.end());
    return sel;
}

void ScriptedDialogWindow::ListSetSel(int id, int index, bool select) {
    auto& sel = m_selected[id];
    // Removing the index first keeps it from being listed twice when it is selected again.
    sel.erase(std::remove(sel.begin(), sel.end(), index), sel.end());
    if (select) {
        sel.push_back(index);
    }
}

int ScriptedDialogWindow::GetCheck(int id) const {
    auto it = m_check.find(id);
    return it == m_check.end() ? 0 : it->second;
}

void ScriptedDialogWindow::EndDialog(int result) {
    // A modal run reads this result afterwards. Its window has no modeless dialog attached, so
    // Destroy does nothing there.
    m_result = result;
    Destroy();
}

void ScriptedDialogWindow::Destroy() {
    // The dialog may delete itself when it hears that its window is gone.
    CDialog* dialog = m_pModelessDialog;
    // Both links are cut before OnDestroy, after which the dialog may no longer exist. A second
    // Destroy finds null and does nothing, so the destructor can call it on windows that have
    // already ended.
    m_pModelessDialog = nullptr;
    if (dialog) {
        dialog->m_pWindow = nullptr;
        dialog->OnDestroy();
    }
}

ScriptedPlatform::~ScriptedPlatform() {
    for (const auto& window : m_modeless) {
        window->Destroy();
    }
}

CDialog* ScriptedPlatform::FindModelessDialog(const std::string& caption) {
    for (const auto& window : m_modeless) {
        CDialog* dialog = window->m_pModelessDialog;
        // A destroyed window stays in the list with a null dialog, so it has to be skipped here.
        const DialogTemplate* t = dialog ? dialog->Template() : nullptr;
        if (t && t->caption == caption) {
            return dialog;
        }
    }
    return nullptr;
}

bool ScriptedPlatform::PrintDocument(const std::string& docName, const PageDrawer& drawPage) {
    if (!m_printDialogAnswer) {
        return false;
    }
    m_printedDocNames.push_back(docName);
    // A letter page in landscape at 300 dots per inch; a runaway drawer
    // stops at a page count no printout reaches.
    for (int page = 1; page <= 1000; ++page) {
        // Each page gets a surface of its own, kept even for the last page. Pages count from 1,
        // and the drawer returns true to ask for another.
        auto dc = std::make_unique<RecordingDC>(CSize{3300, 2550}, true);
        const bool more = drawPage(*dc, page);
        m_printed.push_back(std::move(dc));
        if (!more) {
            break;
        }
    }
    return true;
}

int ScriptedPlatform::MessageBox(const std::string& text, const std::string& caption, UINT type) {
    m_messages.push_back({text, caption, type});
    return IDOK;
}

std::optional<std::string> ScriptedPlatform::GetOpenFileName() {
    // An empty queue and a queued nullopt both mean Cancel, but only the latter uses up an entry.
    if (m_openFileAnswers.empty()) {
        return std::nullopt;
    }
    auto answer = m_openFileAnswers.front();
    m_openFileAnswers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedPlatform::GetSaveFileName(const std::string& filter,
                                                             const std::string&) {
    m_saveFilters.push_back(filter);
    if (m_saveFileAnswers.empty()) {
        return std::nullopt;
    }
    auto answer = m_saveFileAnswers.front();
    m_saveFileAnswers.pop_front();
    return answer;
}

std::optional<COLORREF> ScriptedPlatform::ChooseColor(COLORREF initial) {
    m_colorInitials.push_back(initial);
    if (m_colorAnswers.empty()) {
        return std::nullopt;
    }
    auto answer = m_colorAnswers.front();
    m_colorAnswers.pop_front();
    return answer;
}

int ScriptedPlatform::DoModal(CDialog& dialog) {
    m_dialogsRun.push_back(dialog.m_nIDTemplate);
    ScriptedDialogWindow window;
    if (const DialogTemplate* t = dialog.Template()) {
        for (const DialogControl& c : t->controls) {
            if (c.kind == DialogControl::ListBox && c.sorted) {
                // Sorting has to be set before OnInitDialog, which may already fill the lists.
                window.m_sorted[c.id] = true;
            }
        }
    }
    dialog.m_pPlatform = this;
    dialog.m_pWindow = &window;
    dialog.OnInitDialog();
    DialogScript script;
    script.press = IDCANCEL;
    // Only the front script is considered. If it names another template it stays queued for a
    // later dialog, and this one is cancelled.
    if (!m_dialogScripts.empty() && (m_dialogScripts.front().templateId == 0 ||
                                     m_dialogScripts.front().templateId == dialog.m_nIDTemplate)) {
        script = m_dialogScripts.front();
        m_dialogScripts.pop_front();
    }
    if (script.fill) {
        script.fill(window);
    }
    // The fill step may already have ended the dialog; pressing a button then would run its
    // handlers a second time.
    if (!window.m_result) {
        if (script.press == IDOK) {
            dialog.OnOK();
        } else if (script.press == IDCANCEL) {
            dialog.OnCancel();
        } else {
            dialog.OnCommand(script.press);
        }
    }
    // A dialog whose OK failed validation stays open: the script gives up.
    const int result = window.m_result.value_or(IDCANCEL);
    // The window is local to this call, so the dialog must not keep a pointer to it.
    dialog.m_pWindow = nullptr;
    return result;
}

bool ScriptedPlatform::CreateModeless(CDialog& dialog) {
    m_dialogsRun.push_back(dialog.m_nIDTemplate);
    auto window = std::make_unique<ScriptedDialogWindow>();
    if (const DialogTemplate* t = dialog.Template()) {
        for (const DialogControl& c : t->controls) {
            if (c.kind == DialogControl::ListBox && c.sorted) {
                window->m_sorted[c.id] = true;
            }
        }
    }
    window->m_pModelessDialog = &dialog;
    dialog.m_pPlatform = this;
    dialog.m_pWindow = window.get();
    // Moving the unique_ptr leaves the window at the same address, so the dialog's pointer stays
    // valid. Storing it before OnInitDialog lets the dialog be found by caption from there on.
    m_modeless.push_back(std::move(window));
    dialog.OnInitDialog();
    return true;
}

bool ScriptedPlatform::SetClipboard(const Bytes* metafile, const std::string* text) {
    // Both formats are cleared first, so a null argument leaves that format empty instead of
    // keeping earlier content.
    m_clipboardMetafile.reset();
    m_clipboardText.reset();
    if (metafile) {
        m_clipboardMetafile = *metafile;
    }
    if (text) {
        m_clipboardText = *text;
    }
    return true;
}

bool ScriptedPlatform::SetClipboardPicture(const ClipboardPicture& picture) {
    // Passing no text also drops any text set before.
    SetClipboard(&picture.metafile, nullptr);
    m_clipboardPictureSize = CSize(picture.widthHundredthsMm, picture.heightHundredthsMm);
    // A picture 2500 hundredths of a millimetre wide is rendered 250 pixels wide; the division
    // drops any remainder.
    const CSize pixels(picture.widthHundredthsMm / 10, picture.heightHundredthsMm / 10);
    RecordingDC dc(pixels);
    DrawPlaceablePicture(dc, picture.picture, pixels);
    m_clipboardRendering = dc.Calls();
    return true;
}

void ScriptedPlatform::PrintView(CView& view, bool bPreview) {
    CPrintInfo info;
    info.m_bPreview = bPreview;
    // A refusal ends the job before a surface exists, so nothing is added to the printed pages.
    if (!view.OnPreparePrinting(&info)) {
        return;
    }
    auto dc = std::make_unique<RecordingDC>(CSize{3300, 2550}, true);
    // The calls share one surface and one CPrintInfo, so what the view sets in an earlier step is
    // there in the next. OnPrint runs once, giving a single page.
    view.OnBeginPrinting(dc.get(), &info);
    view.OnPrepareDC(dc.get(), &info);
    view.OnPrint(dc.get(), &info);
    view.OnEndPrinting(dc.get(), &info);
    m_printed.push_back(std::move(dc));
}

bool ScriptedPlatform::ShowPrintDialog(CPrintInfo&) {
    return m_printDialogAnswer;
}

std::unique_ptr<CDC> TestViewWindow::GetDC() {
    // Every surface writes to the same shared log, so the calls remain readable after the caller
    // has released the surface.
    return std::make_unique<RecordingDC>(CSize{m_client.Width(), m_client.Height()}, false, false,
                                         m_directCalls);
}

bool TestViewWindow::TrackRubberBand(CPoint start, CRect& band) {
    if (m_bandEnds.empty()) {
        return false;
    }
    auto end = m_bandEnds.front();
    m_bandEnds.pop_front();
    // A cancelled drag uses up its entry and leaves the caller's band untouched.
    if (!end) {
        return false;
    }
    // The corners are passed in drag order, so a drag up or to the left is not normalised here.
    band = CRect(start.x, start.y, end->x, end->y);
    return true;
}
