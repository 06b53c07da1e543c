// The main window as a user meets it: caption, menus, toolbar, status bar,
// opening and dropping files, and menu items that follow their update
// handlers.
#include <gtest/gtest.h>

#include <map>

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
#include "platform/qt/QtViewWidget.h"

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
    // The main caption names the file only while the child is maximised
    // and its own caption is hidden.
    EXPECT_EQ(w->windowTitle().toStdString(), "Zentrova ");
    child->showMaximized();
    ASSERT_TRUE(WaitFor([&] { return w->windowTitle() != QStringLiteral("Zentrova "); }));
    EXPECT_EQ(w->windowTitle().toStdString(), "Zentrova - [" + path + "]");
    child->showNormal();
    EXPECT_TRUE(WaitFor([&] { return w->windowTitle() == QStringLiteral("Zentrova "); }));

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
    // The command each enabled key runs, by its key text.
    auto shortcuts = [w] {
        std::multimap<std::string, UINT> keys;
        for (QAction* a : w->actions()) {
            if (!a->shortcut().isEmpty() && a->isEnabled()) {
                keys.emplace(a->shortcut().toString().toStdString(),
                             a->property("zentrovaCommand").toUInt());
            }
        }
        return keys;
    };
    const auto table2 = shortcuts();
    EXPECT_EQ(table2.size(), 16u);
    EXPECT_EQ(table2.count("Alt+Backspace"), 1u);
    ASSERT_NE(f.app->OpenDocumentFile(WriteRunFile(f.dir, "RUN1.CDF")), nullptr);
    const auto table3 = shortcuts();
    // Every key has one command, the window's where both tables have it.
    for (const auto& [key, id] : table3) {
        EXPECT_EQ(table3.count(key), 1u) << key;
    }
    const std::pair<std::string, UINT> expected[] = {
        {"Ctrl+I", ID_VIEW_LIST_IONS}, {"Ctrl+E", ID_VIEW_APPLY_SOLVENT_EXCLUSION},
        {"Ctrl+S", ID_VIEW_SCALE},     {"Ctrl+N", ID_VIEW_SAMPLE_NAME},
        {"F1", ID_HELP_INDEX},         {"Ctrl+C", ID_EDIT_COPY}};
    for (const auto& [key, id] : expected) {
        ASSERT_EQ(table3.count(key), 1u) << key;
        EXPECT_EQ(table3.find(key)->second, id) << key;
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

TEST(MainWindow, TheMainFramesKeysWorkWhileAChildWindowIsActive) {
    GuiFixture f;
    ASSERT_TRUE(f.Start(ZENTROVA_SOURCE_DIR "/examples/EXAMPLE_SIM.CDF"));
    QtMainWindow* w = f.Window();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QtChildFrame* child = w->ActiveChildFrame();
    ASSERT_NE(child, nullptr);
    QWidget* view = child->widget();
    view->setFocus();
    ASSERT_TRUE(WaitFor([&] { return !child->ViewWidget()->NeedsDrawing(); }));
    auto topLevelTitled = [](const QString& title) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->windowTitle() == title) {
                return true;
            }
        }
        return false;
    };
    // F1 comes from the main frame's table.
    QTest::keyClick(view, Qt::Key_F1);
    EXPECT_TRUE(WaitFor([&] { return topLevelTitled(QStringLiteral("Zentrova User Guide")); }));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    view->setFocus();

    // Ctrl+I, shown beside List Ions, opens the ion list on a GC/MS run.
    QString listTitle;
    WhenModalShows([&listTitle](QWidget* dialog) {
        listTitle = dialog->windowTitle();
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    });
    QTest::keyClick(view, Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([&] { return !listTitle.isEmpty(); }));
    EXPECT_EQ(listTitle.toStdString(), "Ion List");
}

} // namespace
