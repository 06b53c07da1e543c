// The main window: an MDI frame with the menu, accelerators, toolbar and
// status bar built from resources/, for the main frame of the framework.
//
// The menu and the accelerators follow the active child: its template's
// menu 3 or 7, or menu 2 while no document window is open. Every command —
// menu, accelerator or toolbar — first runs its update handler and is only
// carried out when that leaves it enabled, then goes along the framework's
// command route. Update handlers run when a menu opens and, for the toolbar,
// once the events of the moment have been handled (the old framework's idle
// time).
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <map>
#include <vector>

#include "platform/Framework.h"

class QAction;
class QProgressBar;
class QMdiArea;
class QMenu;
class QStyle;
class QToolBar;
class QtChildFrame;
class QtPlatform;

class QtMainWindow : public QMainWindow, public IMainWindow {
    Q_OBJECT
public:
    QtMainWindow(CMDIFrameWnd* frame, UINT nIDResource, QtPlatform* platform);
    ~QtMainWindow() override;

    CMDIFrameWnd* Frame() const { return m_frame; }
    QMdiArea* MdiArea() const { return m_mdiArea; }
    QToolBar* ToolBar() const { return m_toolBar; }
    // The menu (2, 3 or 7) and accelerator table in force.
    UINT CurrentMenuId() const { return m_menuId; }
    // The message pane's text: the prompt shown now, or the idle text.
    QString MessageText() const;
    // The pane with what the pointer is over in a view (empty outside).
    void ShowReadout(const QString& text);
    QString ReadoutText() const;
    QtChildFrame* ActiveChildFrame() const;
    // The progress bar of long work, in the status bar beside the message
    // pane: shown at fraction (0 to 1) with what in the pane, or hidden with
    // a message left in the pane (the idle text when it is empty).
    void ShowProgress(const QString& what, double fraction);
    void HideProgress(const QString& message);
    bool IsProgressShown() const;
    int ProgressValue() const; // per mille; -1 without a bar

    // Runs a command as a menu item, accelerator or toolbar button would.
    void RunCommand(UINT id);
    // The update of one command: enabled, check state and text.
    CCmdUI QueryCommand(UINT id) const;
    // Runs the update handlers of every action of a menu.
    void UpdateMenu(QMenu* menu);
    // Asks for the idle-time update (toolbar, titles, menu kind, indicators).
    void ScheduleIdleUpdate();
    void IdleUpdate();
    // A child frame is being destroyed.
    void ChildClosed(QtChildFrame* child);

    // IMainWindow
    CMDIChildWnd* ActiveChild() const override;
    bool CreateChildWindow(CMDIChildWnd* pFrame, UINT nIDResource) override;
    std::vector<CMDIChildWnd*> ChildFrames() const override;
    bool CreateToolBar(UINT nIDBitmap, const std::vector<UINT>& buttons) override;
    bool CreateStatusBar(const std::vector<UINT>& indicators) override;
    bool IsControlBarVisible(UINT nBarId) const override;
    void ShowControlBar(UINT nBarId, bool bShow) override;
    void DragAcceptFiles(bool bAccept) override;
    void ShowNormal() override;
    WindowPlacement GetPlacement() const override;
    void SetPlacement(const WindowPlacement& placement) override;
    void BringToFront() override;
    void Close() override;
    void MDIActivate(CMDIChildWnd* pFrame) override;
    void MDICascade() override;
    void MDITile(bool bHorizontal) override;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateWindowKind();
    // Shows a command's prompt in the message pane; the empty text gives
    // the idle text back.
    void ShowPrompt(const QString& tip);
    // "Zentrova ", or "Zentrova - [caption]" while the active child is maximised.
    QString MainCaption() const;
    void UpdateCaption();
    // The size of a new child window, which Cascade gives every window.
    QSize DefaultChildSize() const;
    // How far each cascaded window sits below and right of the one behind.
    int CascadeStep() const;
    void BuildMenuBar(UINT menuId);
    void BuildAccelerators(UINT tableId);
    void MakeAcceleratorTable(UINT tableId);
    void RefreshRecentFiles(QMenu* menu);
    void RefreshWindowList(QMenu* menu);
    void UpdateToolbar();
    void UpdateIndicators();
    void ApplyCommandState(QAction* action, const CCmdUI& ui);

    CMDIFrameWnd* m_frame;
    QtPlatform* m_platform;
    QMdiArea* m_mdiArea;
    QStyle* m_menuStyle;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_messagePane = nullptr;
    QLabel* m_readoutPane = nullptr;
    QProgressBar* m_progressBar = nullptr;
    std::map<UINT, QLabel*> m_indicators;
    std::vector<QAction*> m_toolbarActions;
    std::map<UINT, std::vector<QAction*>> m_accelerators; // tables 2, 3 and 7
    std::map<UINT, std::vector<QMenu*>> m_menus;          // the pop-ups of menus 2, 3 and 7
    std::map<QMenu*, std::vector<QAction*>> m_recentActions;
    std::map<QMenu*, std::vector<QAction*>> m_windowListActions;
    UINT m_menuId = 0;
    bool m_idleQueued = false;
    bool m_startMaximized = false;
    bool m_destroying = false;
};
