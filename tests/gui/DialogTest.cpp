// Dialogs built from the templates of resources/: laid out in dialog units,
// run modally with their data exchange, ended by their buttons and Esc.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>
#include <cmath>
#include <functional>

#include "GuiFixture.h"
#include "platform/Dialog.h"
#include "platform/qt/QtDialog.h"

#include "ZentrovaVersion.h"

namespace {

// The time range dialog (105): two float edits, Apply and Cancel.
class TimeRangeDialog : public CDialog {
public:
    TimeRangeDialog() : CDialog(105) {}
    // The range check stands right after the exchange of its own edit. By the time it rejects 500,
    // m_fFrom already holds 500, so a cancelled dialog can leave a member out of range.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, 1012, m_fFrom);
        DDV_MinMaxFloat(pDX, 1012, m_fFrom, 0.0f, 100.0f);
        DDX_Text(pDX, 1013, m_fTo);
    }
    float m_fFrom = 1.5f;
    float m_fTo = 0.0f;
};

// The slice dialog (103): three radio groups.
class SliceDialog : public CDialog {
public:
    SliceDialog() : CDialog(103) {}
    void DoDataExchange(CDataExchange* pDX) override {
        // The two ids are the first and last button of a group, and the int is the checked
        // button's place in it, counted from 0: m_nHeader = 1 checks 1009, the second of 1008 and
        // 1009.
        DDX_Radio(pDX, 1004, 1005, m_nDataPoints);
        DDX_Radio(pDX, 1008, 1009, m_nHeader);
        DDX_Radio(pDX, 1006, 1007, m_nRecord);
    }
    // -1 stands for no button checked, so this group opens with both 1004 and 1005 off.
    int m_nDataPoints = -1;
    int m_nHeader = 1;
    int m_nRecord = 0;
};

// A list dialog (102) that records its notifications.
class IonListDialog : public CDialog {
public:
    IonListDialog() : CDialog(102) {}
    bool OnInitDialog() override {
        CDialog::OnInitDialog();
        // The rows go in through m_pWindow, which exists only while the dialog is up; before
        // DoModal there is no list to fill.
        for (const char* mass : {"69.0", "131.0", "219.0"}) {
            m_pWindow->ListAddString(1035, mass);
        }
        return true;
    }
    bool OnListNotify(int id, int code) override {
        // Kept in order of arrival, so that the test can tell which notification came first.
        m_notes.push_back({id, code});
        return true;
    }
    std::vector<std::pair<int, int>> m_notes;
};

// Runs act on the dialog window once it is up. A dialog that act leaves
// open (after a failed expectation) is cancelled a little later, so that a
// failing test does not wait for ever.
void WhenShown(std::function<void(QtDialog*)> act) {
    // Call this before DoModal, which blocks the test body. The zero timer fires once an event
    // loop runs, here the dialog's own. act is copied because WhenShown has returned by then;
    // whatever act captures by reference must outlive DoModal.
    QTimer::singleShot(0, [act] {
        ASSERT_TRUE(WaitFor(
            [] { return qobject_cast<QtDialog*>(QApplication::activeModalWidget()) != nullptr; }));
        QPointer<QtDialog> dialog = qobject_cast<QtDialog*>(QApplication::activeModalWidget());
        // Set before act runs, since a failed ASSERT inside act leaves only act and the modal loop
        // would go on. The dialog is also the timer's context object: once it is destroyed, the
        // timeout no longer fires.
        QTimer::singleShot(3000, dialog, [dialog] {
            ADD_FAILURE() << "the dialog was left open";
            dialog->done(IDCANCEL);
        });
        act(dialog);
    });
}

// Gives null when the control is of another widget class than T, so a wrong id or type shows up as
// a null pointer.
template <class T> T* ControlOf(QtDialog* dialog, int id) {
    return qobject_cast<T*>(dialog->Control(id));
}

TEST(TemplateDialog, RunsModallyAndReturnsTheValuesEntered) {
    QtPlatform platform;
    TimeRangeDialog dlg;
    WhenShown([](QtDialog* w) {
        EXPECT_EQ(w->windowTitle().toStdString(), "Time Range");
        auto* from = ControlOf<QLineEdit>(w, 1012);
        auto* to = ControlOf<QLineEdit>(w, 1013);
        ASSERT_NE(from, nullptr);
        ASSERT_NE(to, nullptr);
        // The members reached the edits before the dialog showed.
        EXPECT_EQ(from->text().toStdString(), "1.5");
        // Typed keys go into the text already there, so the edit is emptied first; otherwise 2.25
        // would mix with the 1.5 shown.
        from->clear();
        QTest::keyClicks(from, "2.25");
        to->clear();
        QTest::keyClicks(to, "7");
        QTest::mouseClick(ControlOf<QPushButton>(w, IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.DoModal(&platform), IDOK);
    // Read after the window is gone: OK has copied the edits into the members, which live as long
    // as dlg does.
    EXPECT_FLOAT_EQ(dlg.m_fFrom, 2.25f);
    EXPECT_FLOAT_EQ(dlg.m_fTo, 7.0f);
    EXPECT_EQ(dlg.m_pWindow, nullptr);
}

TEST(TemplateDialog, AFailedCheckKeepsItOpenAndEscCancels) {
    QtPlatform platform;
    MessageBoxAnswerer answers;
    TimeRangeDialog dlg;
    WhenShown([&answers](QtDialog* w) {
        auto* from = ControlOf<QLineEdit>(w, 1012);
        // Outside the 0 to 100 that the check allows, so OK must not close the dialog.
        from->setText("500");
        QTest::mouseClick(ControlOf<QPushButton>(w, IDOK), Qt::LeftButton);
        // The range message was shown; the dialog stays, the edit has the focus.
        EXPECT_TRUE(WaitFor([&answers] { return !answers.m_texts.empty(); }));
        EXPECT_TRUE(w->isVisible());
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_EQ(dlg.DoModal(&platform), IDCANCEL);
    // One message in all: the click on OK raised it, and leaving with Esc did not run the check
    // again.
    ASSERT_EQ(answers.m_texts.size(), 1u);
    EXPECT_EQ(answers.m_texts[0], "Please enter a number between 0 and 100.");
    EXPECT_FLOAT_EQ(dlg.m_fFrom, 500.0f); // exchanged before the check failed, as before
}

TEST(TemplateDialog, RadioGroupsAreSeparateAndMayStartWithNoneChecked) {
    QtPlatform platform;
    SliceDialog dlg;
    WhenShown([](QtDialog* w) {
        EXPECT_FALSE(ControlOf<QRadioButton>(w, 1004)->isChecked());
        EXPECT_FALSE(ControlOf<QRadioButton>(w, 1005)->isChecked());
        EXPECT_TRUE(ControlOf<QRadioButton>(w, 1009)->isChecked());
        EXPECT_TRUE(ControlOf<QRadioButton>(w, 1006)->isChecked());
        // The template's text as given (Qt shows "&&" as one '&').
        EXPECT_EQ(ControlOf<QRadioButton>(w, 1007)->text().toStdString(),
                  "Retention Time && Slice");
        QTest::mouseClick(ControlOf<QRadioButton>(w, 1005), Qt::LeftButton);
        QTest::mouseClick(ControlOf<QRadioButton>(w, 1007), Qt::LeftButton);
        // Another group is untouched.
        EXPECT_TRUE(ControlOf<QRadioButton>(w, 1009)->isChecked());
        QTest::mouseClick(ControlOf<QPushButton>(w, IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.DoModal(&platform), IDOK);
    // From -1 to 1, as 1005 is the second button of its group. m_nHeader below comes back as it
    // went in, because nobody clicked there.
    EXPECT_EQ(dlg.m_nDataPoints, 1);
    EXPECT_EQ(dlg.m_nHeader, 1);
    EXPECT_EQ(dlg.m_nRecord, 1);
}

TEST(TemplateDialog, ListBoxesNotifyAndKeepTheirOrder) {
    QtPlatform platform;
    IonListDialog dlg;
    WhenShown([](QtDialog* w) {
        auto* list = ControlOf<QListWidget>(w, 1035);
        ASSERT_EQ(list->count(), 3);
        // The order of insertion: sorted as text, "131.0" would come first.
        EXPECT_EQ(list->item(0)->text().toStdString(), "69.0");
        EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
        // The hidden edit exists but is not shown.
        EXPECT_FALSE(w->Control(1034)->isVisible());
        // The rectangle is in the viewport's coordinates, so the clicks below go to the viewport
        // and not to the list widget itself.
        const QRect second = list->visualItemRect(list->item(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        EXPECT_EQ(w->ListGetCaretIndex(1035), 1);
        EXPECT_EQ(w->ListGetSelItems(1035), std::vector<int>{1});
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseClick(ControlOf<QPushButton>(w, IDCANCEL), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.DoModal(&platform), IDCANCEL);
    ASSERT_FALSE(dlg.m_notes.empty());
    // Adding the three rows recorded nothing; the first note comes from the click on the second
    // row.
    EXPECT_EQ(dlg.m_notes.front(), (std::pair<int, int>{1035, LBN_SELCHANGE}));
    // Only its presence is checked, since a double click can bring further selection notes before
    // it.
    EXPECT_NE(
        std::find(dlg.m_notes.begin(), dlg.m_notes.end(), std::pair<int, int>{1035, LBN_DBLCLK}),
        dlg.m_notes.end());
}

TEST(TemplateDialog, ControlsArePlacedInDialogUnitsOfTheDialogFont) {
    QtPlatform platform;
    TimeRangeDialog dlg;
    const DialogTemplate* tmpl = FindDialogTemplate(105);
    // Pixels per dialog unit, across and down, for the template's own font. The expected places
    // are computed from it because they change with the font.
    const QSizeF unit = QtDialog::DialogUnit(QtDialog::TemplateFont(*tmpl));
    EXPECT_GT(unit.width(), 1.0);
    EXPECT_GT(unit.height(), 1.0);
    WhenShown([unit](QtDialog* w) {
        // "Apply" at 135, 22, size 45 x 14 dialog units; the window 190 x 70.
        const QRect apply = w->Control(IDOK)->geometry();
        // Positions must match to the pixel: at 1.75 pixels a unit, 135 units are 236.25, so x is
        // 236. The sizes below may differ by one pixel through rounding.
        EXPECT_EQ(apply.x(), std::lround(135 * unit.width()));
        EXPECT_EQ(apply.y(), std::lround(22 * unit.height()));
        EXPECT_NEAR(apply.width(), 45 * unit.width(), 1.0);
        EXPECT_NEAR(apply.height(), 14 * unit.height(), 1.0);
        EXPECT_EQ(w->size().width(), std::lround(190 * unit.width()));
        EXPECT_TRUE(ControlOf<QPushButton>(w, IDOK)->isDefault());
        w->reject();
    });
    EXPECT_EQ(dlg.DoModal(&platform), IDCANCEL);
}

TEST(TemplateDialog, TheAboutBoxShowsItsTextAndBothIcons) {
    GuiFixture f;
    ASSERT_TRUE(f.Start(""));
    WhenShown([](QtDialog* w) {
        EXPECT_EQ(w->windowTitle().toStdString(), "About Zentrova");
        int texts = 0;
        int builds = 0;
        for (QLabel* label : w->findChildren<QLabel*>()) {
            // Adds 1 for a label with exactly this text, so a total of 1 rules out a missing line
            // as well as a doubled one.
            texts += label->text() == QStringLiteral("Zentrova Application Version 1.5");
            builds += label->text() == QStringLiteral("Build " ZENTROVA_COMMIT);
        }
        EXPECT_EQ(texts, 1);
        EXPECT_EQ(builds, 1);
        for (const char* icon : {"Icon2", "Icon112"}) {
            // The icon labels are found by object name, "Icon" followed by the icon's number.
            auto* label = w->findChild<QLabel*>(QString::fromLatin1(icon));
            ASSERT_NE(label, nullptr) << icon;
            EXPECT_FALSE(label->pixmap().isNull()) << icon;
        }
        QTest::mouseClick(ControlOf<QPushButton>(w, IDOK), Qt::LeftButton);
    });
    // Returns only after the box has closed, which is why the actions were queued above.
    f.Window()->RunCommand(ID_APP_ABOUT);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(TemplateDialog, AModelessDialogStandsAloneAndTellsWhenItsWindowIsGone) {
    QtPlatform platform;
    struct Tablet : CDialog {
        Tablet() : CDialog(119) {}
        // Counts the calls, so that the wait below ends on exactly one.
        void OnDestroy() override { ++destroyed; }
        int destroyed = 0;
    } tablet;
    // Create returns with the window already up and starts no modal loop, so the test acts on it
    // directly, without WhenShown.
    ASSERT_TRUE(tablet.Create(&platform));
    auto* w = dynamic_cast<QtDialog*>(tablet.m_pWindow);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w->isVisible());
    // Close (IDCANCEL) ends it.
    QTest::mouseClick(ControlOf<QPushButton>(w, IDCANCEL), Qt::LeftButton);
    // The window may go only when events are next handled, hence the wait. From here on w may
    // dangle; only tablet, which owns the count, is still used.
    EXPECT_TRUE(WaitFor([&tablet] { return tablet.destroyed == 1; }));
    EXPECT_EQ(tablet.m_pWindow, nullptr);
}

} // namespace
