// The main window as a user meets it: caption, menus, toolbar, status bar,
// opening and dropping files, and menu items that follow their update
// handlers.
#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <QtTest/QTest>

#include "GuiFixture.h"
#include "platform/qt/QtChildFrame.h"

namespace {

std::vector<std::string> MenuTitles(QtMainWindow* window) {
    std::vector<std::string> titles;
    for (QAction* a : window->menuBar()->actions()) {
        titles.push_back(a->text().toStdString());
    }
    return titles;
}

QMenu* TopMenu(QtMainWindow* window, const QString& title) {
    for (QAction* a : window->menuBar()->actions()) {
        if (a->text() == title) {
            return a->menu();
        }
    }
    return nullptr;
}

// Opens a menu as a click would (its update handlers run), then closes it.
std::vector<QAction*> OpenMenu(QMenu* menu) {
    menu->popup(QPoint(0, 0));
    QApplication::processEvents();
    std::vector<QAction*> actions;
    for (QAction* a : menu->actions()) {
        if (a->isVisible() && !a->isSeparator()) {
            actions.push_back(a);
        }
    }
    menu->hide();
    return actions;
}

QAction* Item(const std::vector<QAction*>& actions, const QString& text) {
    for (QAction* a : actions) {
        if (a->text() == text) {
            return a;
        }
    }
    return nullptr;
}

TEST(MainWindow, ShowsItsCaptionMenu2ToolbarAndStatusBar) {
    GuiFixture f;
    ASSERT_TRUE(f.Start(""));
    QtMainWindow* w = f.Window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle().toStdString(), "Zentrova ");
    EXPECT_EQ(w->CurrentMenuId(), 2u);
    EXPECT_EQ(MenuTitles(w), (std::vector<std::string>{"&File", "&View", "&Help"}));

    // 14 buttons and 5 separators; every button says what it does.
    ASSERT_NE(w->ToolBar(), nullptr);
    const QList<QAction*> buttons = w->ToolBar()->actions();
    ASSERT_EQ(buttons.size(), 19);
    EXPECT_TRUE(buttons[3]->isSeparator());
    EXPECT_EQ(buttons[9]->toolTip().toStdString(), "Toggle peak labels on and off");
    EXPECT_EQ(buttons[12]->toolTip().toStdString(), "Apply Solvent Exclusion");
    EXPECT_EQ(buttons[16]->toolTip().toStdString(), "Display sample infomation");
    for (QAction* a : buttons) {
        if (!a->isSeparator()) {
            EXPECT_FALSE(a->icon().isNull());
            EXPECT_FALSE(a->toolTip().isEmpty());
        }
    }
    EXPECT_EQ(w->MessageText().toStdString(), "Ready");
    EXPECT_TRUE(f.answers.m_texts.empty());
}

TEST(MainWindow, OpeningAFileGivesAChildCaptionedWithItsPathAndMenu3) {
    GuiFixture f;
    const std::string path = WriteRunFile(f.dir, "RUN1.CDF");
    ASSERT_TRUE(f.Start(path));
    QtMainWindow* w = f.Window();
    ASSERT_EQ(w->MdiArea()->subWindowList().size(), 1);
    QMdiSubWindow* child = w->MdiArea()->subWindowList()[0];
    EXPECT_EQ(child->windowTitle().toStdString(), path);
    EXPECT_EQ(w->CurrentMenuId(), 3u);
    EXPECT_EQ(MenuTitles(w),
              (std::vector<std::string>{"&File", "&Edit", "&View", "&Save", "&Window", "&Help"}));
    // The main caption does not take the document's name.
    EXPECT_EQ(w->windowTitle().toStdString(), "Zentrova ");
    child->showMaximized();
    QApplication::processEvents();
    EXPECT_EQ(w->windowTitle().toStdString(), "Zentrova ");

    // With the last window closed, menu 2 comes back.
    child->close();
    ASSERT_TRUE(WaitFor([&] { return w->MdiArea()->subWindowList().isEmpty(); }));
    ASSERT_TRUE(WaitFor([&] { return w->CurrentMenuId() == 2u; }));
    EXPECT_EQ(MenuTitles(w), (std::vector<std::string>{"&File", "&View", "&Help"}));
    // The document went with its window.
    EXPECT_TRUE(WaitFor([&] { return f.app->m_pGcTemplate->Documents().empty(); }));
}

TEST(MainWindow, ADropOfTwoFilesOpensTwoWindows) {
    GuiFixture f;
    const std::string a = WriteRunFile(f.dir, "A.CDF");
    const std::string b = WriteRunFile(f.dir, "B.CDF");
    ASSERT_TRUE(f.Start(""));
    QtMainWindow* w = f.Window();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(a)),
                  QUrl::fromLocalFile(QString::fromStdString(b))});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
    ASSERT_TRUE(WaitFor([&] { return f.opened.size() == 2; }));
    // Each dropped file got a window of its own, in the order dropped.
    EXPECT_EQ(f.opened[0].first.rfind("opened " + a, 0), 0u);
    EXPECT_EQ(f.opened[0].second, 1);
    EXPECT_EQ(f.opened[1].first.rfind("opened " + b, 0), 0u);
    EXPECT_EQ(f.opened[1].second, 2);
}

TEST(MainWindow, MenuItemsFollowTheirUpdateHandlers) {
    GuiFixture f;
    ASSERT_TRUE(f.Start(""));
    QtMainWindow* w = f.Window();

    // No document: the recent-file placeholder is grayed; the toolbar's
    // document commands are off, File Open is on.
    std::vector<QAction*> file = OpenMenu(TopMenu(w, "&File"));
    QAction* recent = Item(file, "Recent File");
    ASSERT_NE(recent, nullptr);
    EXPECT_FALSE(recent->isEnabled());
    std::vector<QAction*> view = OpenMenu(TopMenu(w, "&View"));
    ASSERT_NE(Item(view, "&Toolbar"), nullptr);
    EXPECT_TRUE(Item(view, "&Toolbar")->isChecked());
    w->IdleUpdate();
    const QList<QAction*> buttons = w->ToolBar()->actions();
    EXPECT_TRUE(buttons[0]->isEnabled());   // Open
    EXPECT_FALSE(buttons[1]->isEnabled());  // Print
    EXPECT_FALSE(buttons[18]->isEnabled()); // Integration Tablet

    // A document: the recent list shows it, the tablet can be opened.
    const std::string path = WriteRunFile(f.dir, "RUN1.CDF");
    ASSERT_NE(f.app->OpenDocumentFile(path), nullptr);
    file = OpenMenu(TopMenu(w, "&File"));
    EXPECT_EQ(Item(file, "Recent File"), nullptr);
    QAction* first = Item(file, QStringLiteral("&1 %1").arg(QString::fromStdString(path)));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isEnabled());
    view = OpenMenu(TopMenu(w, "&View"));
    QAction* tablet = Item(view, "Integration Tablet");
    ASSERT_NE(tablet, nullptr);
    EXPECT_TRUE(tablet->isEnabled());
    w->IdleUpdate();
    EXPECT_TRUE(buttons[1]->isEnabled());
    EXPECT_TRUE(buttons[18]->isEnabled());

    // While the tablet is open its command is grayed, and neither the menu
    // nor the toolbar carries it out.
    int made = 0;
    f.app->MainFrame()->m_createIntegrationTablet = [&made] {
        ++made;
        return true;
    };
    w->RunCommand(ID_VIEW_INTEGRATION_TABLET);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(f.app->m_bTabletOpen, 1);
    view = OpenMenu(TopMenu(w, "&View"));
    EXPECT_FALSE(Item(view, "Integration Tablet")->isEnabled());
    w->IdleUpdate();
    EXPECT_FALSE(buttons[18]->isEnabled());
    buttons[18]->trigger();
    w->RunCommand(ID_VIEW_INTEGRATION_TABLET);
    EXPECT_EQ(made, 1);

    // The toolbar switch hides the toolbar and clears its check mark.
    w->RunCommand(ID_VIEW_TOOLBAR);
    EXPECT_TRUE(w->ToolBar()->isHidden());
    view = OpenMenu(TopMenu(w, "&View"));
    EXPECT_FALSE(Item(view, "&Toolbar")->isChecked());
}

TEST(MainWindow, AcceleratorsFollowTheActiveWindowKind) {
    GuiFixture f;
    ASSERT_TRUE(f.Start(""));
    QtMainWindow* w = f.Window();
    auto shortcuts = [w] {
        std::vector<std::string> keys;
        for (QAction* a : w->actions()) {
            if (!a->shortcut().isEmpty() && a->isEnabled()) {
                keys.push_back(a->shortcut().toString().toStdString());
            }
        }
        return keys;
    };
    const std::vector<std::string> table2 = shortcuts();
    EXPECT_EQ(table2.size(), 16u);
    EXPECT_NE(std::find(table2.begin(), table2.end(), "Alt+Backspace"), table2.end());
    ASSERT_NE(f.app->OpenDocumentFile(WriteRunFile(f.dir, "RUN1.CDF")), nullptr);
    const std::vector<std::string> table3 = shortcuts();
    // Table 3's ten keys, then the twelve keys of table 2 that it leaves
    // free (Ctrl+N, Ctrl+O, Ctrl+P and Ctrl+S are table 3's).
    EXPECT_EQ(table3.size(), 22u);
    // Menu 3 shows Ctrl+I on two items, but its table has no Ctrl+I.
    EXPECT_EQ(std::find(table3.begin(), table3.end(), "Ctrl+I"), table3.end());
    EXPECT_NE(std::find(table3.begin(), table3.end(), "Ctrl+E"), table3.end());
    // Copy, as the Edit menu says, and the guide.
    EXPECT_EQ(std::count(table3.begin(), table3.end(), "Ctrl+C"), 1);
    EXPECT_EQ(std::count(table3.begin(), table3.end(), "F1"), 1);
    // One action for each key: the child's table wins.
    for (const std::string& key : table3) {
        EXPECT_EQ(std::count(table3.begin(), table3.end(), key), 1) << key;
    }
}

TEST(MainWindow, TheStatusBarShowsThePromptOfTheHoveredItem) {
    GuiFixture f;
    ASSERT_TRUE(f.Start(""));
    ASSERT_NE(f.app->OpenDocumentFile(WriteRunFile(f.dir, "RUN1.CDF")), nullptr);
    QtMainWindow* w = f.Window();
    // Opened from the menu bar, as a click does.
    QMenu* view = TopMenu(w, "&View");
    QMenuBar* bar = w->menuBar();
    bar->setActiveAction(view->menuAction());
    ASSERT_TRUE(WaitFor([&] { return view->isVisible(); }));
    QAction* labels = nullptr;
    for (QAction* a : view->actions()) {
        if (a->text() == "&Peak Labels\tCtrl+L") {
            labels = a;
        }
    }
    ASSERT_NE(labels, nullptr);
    QTest::mouseMove(view, view->actionGeometry(labels).center());
    QApplication::processEvents();
    EXPECT_EQ(w->MessageText().toStdString(), "Toggle peak labels on and off");
    view->hide();
    QApplication::processEvents();
    EXPECT_EQ(w->MessageText().toStdString(), "Ready");
}

} // namespace

namespace {

TEST(MainWindow, AnAcceleratorKeyRunsItsCommandOnlyWhereItsTableIsInForce) {
    GuiFixture f;
    ASSERT_TRUE(f.Start(""));
    QtMainWindow* w = f.Window();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    auto guideOpen = [] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->windowTitle() == QStringLiteral("Zentrova User Guide")) {
                return true;
            }
        }
        return false;
    };
    ASSERT_FALSE(guideOpen());
    // F1 of table 2 opens the user guide.
    QTest::keyClick(w, Qt::Key_F1);
    EXPECT_TRUE(WaitFor(guideOpen));
}

} // namespace
