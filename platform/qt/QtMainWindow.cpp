#include "platform/qt/QtMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QProxyStyle>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <algorithm>
#include <set>

#include "platform/qt/KeyLocks.h"
#include "platform/qt/QtChildFrame.h"
#include "platform/qt/QtIcons.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtViewWidget.h"
#include "platform/qt/ScreenFit.h"
#include "resources/Resources.h"

namespace {

const char* const kCommandProperty = "zentrovaCommand";

// Menus whose grayed items are highlighted too, so that their prompt still
// shows in the status bar, as in the old menus.
class MenuStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_Menu_AllowActiveAndDisabled) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QString FromStd(const std::string& s) {
    return QString::fromStdString(s);
}

UINT CommandOf(const QAction* action) {
    const QVariant v = action->property(kCommandProperty);
    return v.isValid() ? v.toUInt() : 0;
}

int QtKey(UINT vk) {
    if (vk >= 'A' && vk <= 'Z') {
        return Qt::Key_A + static_cast<int>(vk - 'A');
    }
    if (vk >= '0' && vk <= '9') {
        return Qt::Key_0 + static_cast<int>(vk - '0');
    }
    if (vk >= VK_F1 && vk <= VK_F1 + 11) {
        return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
    }
    switch (vk) {
    case VK_BACK:
        return Qt::Key_Backspace;
    case VK_INSERT:
        return Qt::Key_Insert;
    case VK_DELETE:
        return Qt::Key_Delete;
    default:
        return 0;
    }
}

// Text of a recent-file entry: "&1 " and the path, its '&' doubled so that
// Qt does not take it for a mnemonic.
QString RecentFileText(int index, const std::string& path) {
    QString p = FromStd(path);
    p.replace(QLatin1Char('&'), QLatin1String("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(p);
}

} // namespace

QtMainWindow::QtMainWindow(CMDIFrameWnd* frame, UINT nIDResource, QtPlatform* platform)
    : m_frame(frame), m_platform(platform), m_mdiArea(new QMdiArea(this)),
      m_menuStyle(new MenuStyle) {
    m_menuStyle->setParent(this);
    setWindowTitle(FromStd(MainFrameTitle()));
    setWindowIcon(qticons::ApplicationIcon());
    setObjectName(QStringLiteral("ZentrovaMainWindow"));
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this] {
        UpdateWindowKind();
        ScheduleIdleUpdate();
    });
    m_menuId = nIDResource;
    BuildMenuBar(nIDResource);
    BuildAccelerators(nIDResource);
    // The size the window opens at without a stored one, never more than
    // the screen holds.
    screenfit::ResizeToFit(this, QSize(1000, 720));
    qApp->installEventFilter(this);
}

QtMainWindow::~QtMainWindow() {
    m_destroying = true;
    qApp->removeEventFilter(this);
    // The child frames own the views, which reach back into this window
    // while they go; they are destroyed while it is still whole.
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList()) {
        delete sub;
    }
}

QString QtMainWindow::MessageText() const {
    return m_messagePane ? m_messagePane->text() : statusBar()->currentMessage();
}

void QtMainWindow::ShowReadout(const QString& text) {
    if (m_readoutPane && m_readoutPane->text() != text) {
        m_readoutPane->setText(text);
    }
}

QString QtMainWindow::ReadoutText() const {
    return m_readoutPane ? m_readoutPane->text() : QString();
}

void QtMainWindow::ShowPrompt(const QString& tip) {
    if (m_messagePane) {
        m_messagePane->setText(tip.isEmpty() ? FromStd(IdleMessage()) : tip);
    }
}

void QtMainWindow::ShowProgress(const QString& what, double fraction) {
    if (!m_progressBar) {
        m_progressBar = new QProgressBar(statusBar());
        m_progressBar->setObjectName(QStringLiteral("Progress"));
        m_progressBar->setRange(0, 1000);
        m_progressBar->setTextVisible(true);
        m_progressBar->setMaximumWidth(240);
        m_progressBar->setMinimumWidth(160);
        statusBar()->insertPermanentWidget(0, m_progressBar);
    }
    if (m_messagePane && !what.isEmpty()) {
        m_messagePane->setText(what + QStringLiteral(" (Esc to cancel)"));
    }
    m_progressBar->setValue(static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 1000.0 + 0.5));
    m_progressBar->show();
}

void QtMainWindow::HideProgress(const QString& message) {
    if (m_progressBar) {
        m_progressBar->hide();
    }
    ShowPrompt(message);
}

bool QtMainWindow::IsProgressShown() const {
    return m_progressBar && m_progressBar->isVisible();
}

int QtMainWindow::ProgressValue() const {
    return m_progressBar ? m_progressBar->value() : -1;
}

bool QtMainWindow::event(QEvent* event) {
    // Prompts go to the message pane itself, which also holds "Ready": one
    // text in one place, rather than the status bar's own message drawn a
    // few pixels further right over the hidden pane.
    if (event->type() == QEvent::StatusTip && m_messagePane) {
        ShowPrompt(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

QtChildFrame* QtMainWindow::ActiveChildFrame() const {
    // The current sub-window stays current while the application itself is
    // not active (a dialog or another program has the focus).
    return qobject_cast<QtChildFrame*>(m_mdiArea->currentSubWindow());
}

CMDIChildWnd* QtMainWindow::ActiveChild() const {
    QtChildFrame* child = ActiveChildFrame();
    return child ? child->Frame() : nullptr;
}

std::vector<CMDIChildWnd*> QtMainWindow::ChildFrames() const {
    std::vector<CMDIChildWnd*> frames;
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList()) {
        if (auto* child = qobject_cast<QtChildFrame*>(sub); child && child->Frame()) {
            frames.push_back(child->Frame());
        }
    }
    return frames;
}

bool QtMainWindow::CreateChildWindow(CMDIChildWnd* pFrame, UINT nIDResource) {
    if (!pFrame || !pFrame->m_pView || m_destroying) {
        return false;
    }
    auto* child = new QtChildFrame(pFrame, nIDResource, this);
    m_mdiArea->addSubWindow(child);
    child->resize(DefaultChildSize());
    // New windows cascade from the top left, each a title bar lower than
    // the one before, as the old frame placed them.
    const int others = static_cast<int>(m_mdiArea->subWindowList().size()) - 1;
    const int step = CascadeStep();
    const int place = others % 8;
    child->move(place * step, place * step);
    return true;
}

QSize QtMainWindow::DefaultChildSize() const {
    // Three quarters of the client area; before the main window is first
    // shown (a file named on the command line) its area has no size yet, so
    // the window's own size stands in for it.
    const QSize area =
        m_mdiArea->isVisible() ? m_mdiArea->viewport()->size() : size() - QSize(0, 120);
    return {std::max(420, area.width() * 3 / 4), std::max(300, area.height() * 3 / 4)};
}

int QtMainWindow::CascadeStep() const {
    return style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + 4;
}

void QtMainWindow::ChildClosed(QtChildFrame*) {
    if (m_destroying) {
        return;
    }
    // The closing sub-window is still in the area's list; look again once
    // it has gone.
    QMetaObject::invokeMethod(
        this,
        [this] {
            UpdateWindowKind();
            IdleUpdate();
        },
        Qt::QueuedConnection);
}

// --- Menus and accelerators ---------------------------------------------------------

void QtMainWindow::UpdateWindowKind() {
    if (m_destroying) {
        return;
    }
    QtChildFrame* child = ActiveChildFrame();
    const UINT kind = child && child->Frame() ? child->ResourceId() : IDR_MAINFRAME;
    if (kind != m_menuId) {
        m_menuId = kind;
        BuildMenuBar(kind);
        BuildAccelerators(kind);
    }
}

void QtMainWindow::BuildMenuBar(UINT menuId) {
    // Each menu is built once and kept; switching puts its pop-ups into the
    // bar. Nothing is deleted, so a switch caused by a menu's own command
    // (File Open, Close) leaves that menu whole while its command runs.
    auto built = m_menus.find(menuId);
    if (built == m_menus.end()) {
        std::vector<QMenu*> popups;
        if (const Menu* menu = FindMenu(menuId)) {
            std::function<void(QMenu*, const std::vector<MenuItem>&)> fill =
                [&](QMenu* target, const std::vector<MenuItem>& items) {
                    for (const MenuItem& item : items) {
                        switch (item.kind) {
                        case MenuItem::Separator:
                            target->addSeparator();
                            break;
                        case MenuItem::Popup: {
                            QMenu* sub = target->addMenu(FromStd(item.text));
                            sub->setStyle(m_menuStyle);
                            connect(sub, &QMenu::aboutToShow, this,
                                    [this, sub] { UpdateMenu(sub); });
                            fill(sub, item.items);
                            break;
                        }
                        case MenuItem::Command: {
                            QAction* action = target->addAction(FromStd(item.text));
                            const UINT id = item.id;
                            action->setProperty(kCommandProperty, id);
                            action->setStatusTip(FromStd(CommandPrompt(id)));
                            action->setEnabled(!item.grayed);
                            connect(action, &QAction::triggered, this,
                                    [this, id] { RunCommand(id); });
                            break;
                        }
                        }
                    }
                };
            for (const MenuItem& popup : menu->popups) {
                auto* top = new QMenu(FromStd(popup.text), this);
                top->setStyle(m_menuStyle);
                connect(top, &QMenu::aboutToShow, this, [this, top] { UpdateMenu(top); });
                connect(top, &QMenu::aboutToHide, this, [this] { ShowPrompt({}); });
                fill(top, popup.items);
                popups.push_back(top);
            }
        }
        built = m_menus.emplace(menuId, std::move(popups)).first;
    }
    QMenuBar* bar = menuBar();
    bar->clear();
    for (QMenu* popup : built->second) {
        bar->addMenu(popup);
    }
}

void QtMainWindow::BuildAccelerators(UINT tableId) {
    // The three tables are made once; only the table of the active kind of
    // window is enabled (a disabled action's keys do nothing). Nothing is
    // deleted while one of its keys may be the one being handled.
    //
    // The main frame's table stays in force behind the active window's, as
    // the old frame translated its own keys after the child's: F1 opens the
    // guide and Ctrl+C copies in every window, while a key that the
    // window's table takes (Ctrl+S, Ctrl+N) is the window's alone.
    for (const UINT id : {tableId, IDR_MAINFRAME}) {
        if (m_accelerators.find(id) == m_accelerators.end()) {
            MakeAcceleratorTable(id);
        }
    }
    QList<QKeySequence> taken;
    for (QAction* a : m_accelerators[tableId]) {
        taken.push_back(a->shortcut());
    }
    if (m_accelerators.find(IDR_MAINFRAME) == m_accelerators.end()) {
        MakeAcceleratorTable(IDR_MAINFRAME);
    }
    // A child window's table has the first say; the main frame's own table
    // then takes the keys it leaves free, as the old framework translated
    // them: Ctrl+C copies and F1 opens the guide in every kind of window,
    // while Ctrl+N stays Sample Name in a chromatogram window.
    for (auto& [id, actions] : m_accelerators) {
        for (QAction* a : actions) {
            a->setEnabled(id == tableId || (id == IDR_MAINFRAME && !taken.contains(a->shortcut())));
        }
    }
}

void QtMainWindow::MakeAcceleratorTable(UINT tableId) {
    std::vector<QAction*>& actions = m_accelerators[tableId];
    const std::vector<Accelerator>* table = FindAccelerators(tableId);
    if (!table) {
        return;
    }
    for (const Accelerator& acc : *table) {
        const int key = QtKey(acc.key);
        if (key == 0) {
            continue;
        }
        int modifiers = 0;
        if (acc.modifiers & Accelerator::Ctrl) {
            modifiers |= Qt::CTRL;
        }
        if (acc.modifiers & Accelerator::Shift) {
            modifiers |= Qt::SHIFT;
        }
        if (acc.modifiers & Accelerator::Alt) {
            modifiers |= Qt::ALT;
        }
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(modifiers | key));
        action->setShortcutContext(Qt::WindowShortcut);
        action->setProperty(kCommandProperty, acc.id);
        const UINT id = acc.id;
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        addAction(action);
        actions.push_back(action);
    }
}

CCmdUI QtMainWindow::QueryCommand(UINT id) const {
    CCmdUI ui(id);
    if (m_frame && m_frame->m_pApp) {
        m_frame->m_pApp->RouteCommand(id, &ui);
    } else {
        ui.Enable(false);
    }
    return ui;
}

void QtMainWindow::ApplyCommandState(QAction* action, const CCmdUI& ui) {
    action->setEnabled(ui.m_bEnabled);
    // Only a checked item shows a mark, as in the old menus.
    action->setCheckable(ui.m_nCheck != 0);
    action->setChecked(ui.m_nCheck != 0);
    if (ui.m_strText) {
        action->setText(FromStd(*ui.m_strText));
    }
}

void QtMainWindow::UpdateMenu(QMenu* menu) {
    bool hasRecentFiles = false;
    bool hasWindowList = false;
    for (QAction* action : menu->actions()) {
        const UINT id = CommandOf(action);
        hasRecentFiles = hasRecentFiles || id == ID_FILE_MRU_FILE1;
        hasWindowList = hasWindowList || id == ID_WINDOW_CASCADE;
    }
    if (hasRecentFiles) {
        RefreshRecentFiles(menu);
    }
    if (hasWindowList) {
        RefreshWindowList(menu);
    }
    for (QAction* action : menu->actions()) {
        const UINT id = CommandOf(action);
        if (id == 0 || action->menu() || !action->isVisible()) {
            continue;
        }
        ApplyCommandState(action, QueryCommand(id));
    }
}

void QtMainWindow::RefreshRecentFiles(QMenu* menu) {
    std::vector<QAction*>& recentActions = m_recentActions[menu];
    for (QAction* a : recentActions) {
        menu->removeAction(a);
        delete a;
    }
    recentActions.clear();
    QAction* placeholder = nullptr;
    for (QAction* action : menu->actions()) {
        if (CommandOf(action) == ID_FILE_MRU_FILE1 && !action->property("recent").isValid()) {
            placeholder = action;
        }
    }
    if (!placeholder || !m_frame || !m_frame->m_pApp) {
        return;
    }
    const std::vector<std::string>& files = m_frame->m_pApp->RecentFiles();
    // The placeholder stands, grayed, while the list is empty; the entries
    // take its place otherwise.
    placeholder->setVisible(files.empty());
    placeholder->setEnabled(false);
    for (size_t i = 0; i < files.size() && i < static_cast<size_t>(CWinApp::kRecentFileCount);
         ++i) {
        const UINT id = ID_FILE_MRU_FILE1 + static_cast<UINT>(i);
        auto* action = new QAction(RecentFileText(static_cast<int>(i), files[i]), menu);
        action->setProperty(kCommandProperty, id);
        action->setProperty("recent", true);
        action->setStatusTip(FromStd(CommandPrompt(id)));
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        menu->insertAction(placeholder, action);
        recentActions.push_back(action);
    }
}

void QtMainWindow::RefreshWindowList(QMenu* menu) {
    std::vector<QAction*>& listActions = m_windowListActions[menu];
    for (QAction* a : listActions) {
        menu->removeAction(a);
        delete a;
    }
    listActions.clear();
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    if (windows.isEmpty()) {
        return;
    }
    listActions.push_back(menu->addSeparator());
    int number = 1;
    for (QMdiSubWindow* sub : windows) {
        QString title = sub->windowTitle();
        title.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* action = menu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(title));
        action->setCheckable(true);
        action->setChecked(sub == m_mdiArea->currentSubWindow());
        QPointer<QMdiSubWindow> target(sub);
        connect(action, &QAction::triggered, this, [this, target] {
            if (target) {
                m_mdiArea->setActiveSubWindow(target);
            }
        });
        listActions.push_back(action);
    }
}

void QtMainWindow::RunCommand(UINT id) {
    if (!m_frame || !m_frame->m_pApp) {
        return;
    }
    // A command whose update handler disables it is not carried out, from
    // an accelerator or the toolbar as from the menu.
    if (!QueryCommand(id).m_bEnabled) {
        return;
    }
    m_frame->m_pApp->RouteCommand(id, nullptr);
    ScheduleIdleUpdate();
}

// --- Toolbar and status bar ----------------------------------------------------------

bool QtMainWindow::CreateToolBar(UINT, const std::vector<UINT>& buttons) {
    m_toolBar = addToolBar(QStringLiteral("Toolbar"));
    m_toolBar->setObjectName(QStringLiteral("Toolbar"));
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(20, 20));
    for (UINT id : buttons) {
        if (id == ID_SEPARATOR) {
            m_toolBar->addSeparator();
            continue;
        }
        const std::string prompt = CommandPrompt(id);
        const QString tip = FromStd(prompt.empty() ? CommandMenuText(id) : prompt);
        QAction* action = m_toolBar->addAction(qticons::ToolbarIcon(id), tip);
        action->setProperty(kCommandProperty, id);
        action->setToolTip(tip);
        action->setStatusTip(FromStd(prompt));
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        m_toolbarActions.push_back(action);
    }
    UpdateToolbar();
    return true;
}

bool QtMainWindow::CreateStatusBar(const std::vector<UINT>& indicators) {
    QStatusBar* bar = statusBar();
    for (UINT id : indicators) {
        if (id == ID_SEPARATOR) {
            m_messagePane = new QLabel(FromStd(IdleMessage()), bar);
            bar->addWidget(m_messagePane, 1);
            continue;
        }
        if (!m_readoutPane) {
            // Before the key indicators: time, scan and value under the pointer.
            m_readoutPane = new QLabel(bar);
            m_readoutPane->setObjectName(QStringLiteral("PointerReadout"));
            m_readoutPane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            m_readoutPane->setMinimumWidth(m_readoutPane->fontMetrics().horizontalAdvance(
                                               QStringLiteral("Time 000.000 min  Scan 00000  "
                                                              "Abundance 0000000")) +
                                           12);
            bar->addPermanentWidget(m_readoutPane);
        }
        auto* pane = new QLabel(bar);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setAlignment(Qt::AlignCenter);
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(FromStd(IndicatorText(id))) +
                              12);
        bar->addPermanentWidget(pane);
        m_indicators[id] = pane;
    }
    UpdateIndicators();
    return true;
}

void QtMainWindow::UpdateToolbar() {
    for (QAction* action : m_toolbarActions) {
        ApplyCommandState(action, QueryCommand(CommandOf(action)));
    }
}

void QtMainWindow::UpdateIndicators() {
    const keylocks::State state = keylocks::Query();
    const std::pair<UINT, bool> panes[] = {{ID_INDICATOR_CAPS, state.caps},
                                           {ID_INDICATOR_NUM, state.num},
                                           {ID_INDICATOR_SCRL, state.scroll}};
    for (const auto& [id, on] : panes) {
        auto it = m_indicators.find(id);
        if (it != m_indicators.end()) {
            it->second->setText(on ? FromStd(IndicatorText(id)) : QString());
        }
    }
}

bool QtMainWindow::IsControlBarVisible(UINT nBarId) const {
    if (nBarId == ID_VIEW_TOOLBAR) {
        return m_toolBar && !m_toolBar->isHidden();
    }
    if (nBarId == ID_VIEW_STATUS_BAR) {
        return !statusBar()->isHidden();
    }
    return false;
}

void QtMainWindow::ShowControlBar(UINT nBarId, bool bShow) {
    if (nBarId == ID_VIEW_TOOLBAR && m_toolBar) {
        m_toolBar->setVisible(bShow);
    } else if (nBarId == ID_VIEW_STATUS_BAR) {
        statusBar()->setVisible(bShow);
    }
}

// --- Idle time ---------------------------------------------------------------------------

void QtMainWindow::ScheduleIdleUpdate() {
    if (m_idleQueued || m_destroying) {
        return;
    }
    m_idleQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_idleQueued = false;
        IdleUpdate();
    });
}

void QtMainWindow::IdleUpdate() {
    if (m_destroying) {
        return;
    }
    UpdateWindowKind();
    if (m_frame) {
        m_frame->UpdateFrameTitles();
    }
    UpdateCaption();
    UpdateToolbar();
    UpdateIndicators();
}

bool QtMainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The old framework brought its bars up to date after the messages of
    // the moment; user input and window changes are those moments here.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::WindowActivate:
    case QEvent::WindowStateChange:
    case QEvent::Close:
        ScheduleIdleUpdate();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- The window itself ---------------------------------------------------------------------

QString QtMainWindow::MainCaption() const {
    // A maximised child has no caption of its own to show: its file is
    // named in the main caption, in the brackets MDI programs use.
    const QString name = FromStd(MainFrameTitle());
    const QMdiSubWindow* child = m_mdiArea->currentSubWindow();
    if (child && child->isMaximized() && !child->windowTitle().isEmpty()) {
        return name.trimmed() + QStringLiteral(" - [") + child->windowTitle() + QLatin1Char(']');
    }
    return name;
}

void QtMainWindow::UpdateCaption() {
    const QString title = MainCaption();
    if (windowTitle() != title) {
        setWindowTitle(title);
    }
}

void QtMainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Qt writes its own form of the caption when a sub-window is maximised
    // or retitled; ours replaces it.
    if (event->type() == QEvent::WindowTitleChange) {
        UpdateCaption();
    }
}

void QtMainWindow::closeEvent(QCloseEvent* event) {
    m_mdiArea->closeAllSubWindows();
    if (!m_mdiArea->subWindowList().isEmpty()) {
        // A window that is still drawing closes a moment later; the program
        // then ends.
        event->ignore();
        QTimer::singleShot(50, this, [this] { close(); });
        return;
    }
    event->accept();
    if (m_frame) {
        m_frame->OnClose();
    }
    // Windows without a parent (the integration tablet) do not keep the
    // program running.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void QtMainWindow::Close() {
    close();
}

void QtMainWindow::DragAcceptFiles(bool bAccept) {
    setAcceptDrops(bAccept);
}

void QtMainWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* mime = event->mimeData();
    if (mime && mime->hasUrls()) {
        for (const QUrl& url : mime->urls()) {
            if (url.isLocalFile()) {
                event->acceptProposedAction();
                return;
            }
        }
    }
}

void QtMainWindow::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    if (const QMimeData* mime = event->mimeData()) {
        for (const QUrl& url : mime->urls()) {
            if (url.isLocalFile()) {
                paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
            }
        }
    }
    if (paths.empty()) {
        return;
    }
    event->acceptProposedAction();
    activateWindow();
    // The files are opened once the drop has been answered: opening may
    // show messages, and the program that dropped them waits for the answer.
    QMetaObject::invokeMethod(
        this,
        [this, paths] {
            if (m_frame) {
                m_frame->OnDropFiles(paths);
            }
        },
        Qt::QueuedConnection);
}

void QtMainWindow::ShowNormal() {
    if (m_startMaximized) {
        showMaximized();
    } else {
        showNormal();
    }
}

WindowPlacement QtMainWindow::GetPlacement() const {
    // The corner of the frame (what move() places) and the size of the
    // window inside it (what resize() sets); a maximised window keeps the
    // place it had before.
    WindowPlacement placement;
    placement.maximized = isMaximized();
    const bool normal = !isMaximized() && !isMinimized();
    const QPoint corner = normal ? pos() : normalGeometry().topLeft();
    const QSize inner = normal ? size() : normalGeometry().size();
    placement.normal =
        CRect(corner.x(), corner.y(), corner.x() + inner.width(), corner.y() + inner.height());
    return placement;
}

void QtMainWindow::SetPlacement(const WindowPlacement& placement) {
    m_startMaximized = placement.maximized;
    const CRect& r = placement.normal;
    if (r.Width() <= 0 || r.Height() <= 0) {
        return;
    }
    // A window stored on a larger screen, or on one that is gone, comes back
    // whole on this one; the frame's title bar and borders are allowed for.
    const QRect frame = screenfit::FitFrame(QRect(r.left, r.top, r.Width() + 16, r.Height() + 40));
    resize(frame.size() - QSize(16, 40));
    move(frame.topLeft());
}

void QtMainWindow::BringToFront() {
    if (isMinimized()) {
        showNormal();
    }
    raise();
    activateWindow();
    if (QWidget* popup = QApplication::activeModalWidget()) {
        popup->raise();
        popup->activateWindow();
    }
}

void QtMainWindow::MDIActivate(CMDIChildWnd* pFrame) {
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList()) {
        if (auto* child = qobject_cast<QtChildFrame*>(sub); child && child->Frame() == pFrame) {
            if (child->isMinimized()) {
                child->showNormal();
            }
            m_mdiArea->setActiveSubWindow(child);
            child->raise();
            if (child->widget()) {
                child->widget()->setFocus();
            }
            return;
        }
    }
}

void QtMainWindow::MDICascade() {
    // Qt's own cascade sizes each window by its size hint, which for a view
    // is nothing but the title bar. Here every window takes the size a new
    // window gets, a title bar lower and to the right of the one behind it,
    // the front window in front; the stair starts again at the top left
    // before a window would leave the area.
    std::vector<QMdiSubWindow*> windows;
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList(QMdiArea::StackingOrder)) {
        if (sub->isVisible() && !sub->isMinimized()) {
            windows.push_back(sub);
        }
    }
    if (windows.empty()) {
        return;
    }
    const QSize area = m_mdiArea->viewport()->size();
    const QSize childSize = DefaultChildSize();
    const int step = CascadeStep();
    const int room = std::min(area.width() - childSize.width(), area.height() - childSize.height());
    const int places = std::max(1, room / step + 1);
    for (size_t i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* sub = windows[i];
        if (sub->isMaximized()) {
            sub->showNormal();
        }
        const int place = static_cast<int>(i) % places;
        sub->setGeometry(place * step, place * step, childSize.width(), childSize.height());
    }
    if (QMdiSubWindow* front = windows.back()) {
        m_mdiArea->setActiveSubWindow(front);
    }
}

void QtMainWindow::MDITile(bool bHorizontal) {
    std::vector<QMdiSubWindow*> windows;
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList()) {
        if (sub->isVisible() && !sub->isMinimized()) {
            windows.push_back(sub);
        }
    }
    if (windows.empty()) {
        return;
    }
    // Horizontal tiling lays the windows one above the other, each the
    // whole width; vertical tiling side by side.
    const QSize area = m_mdiArea->viewport()->size();
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sub = windows[static_cast<size_t>(i)];
        if (sub->isMaximized()) {
            sub->showNormal();
        }
        if (bHorizontal) {
            const int top = area.height() * i / n;
            sub->setGeometry(0, top, area.width(), area.height() * (i + 1) / n - top);
        } else {
            const int left = area.width() * i / n;
            sub->setGeometry(left, 0, area.width() * (i + 1) / n - left, area.height());
        }
    }
}
