// The File Open dialog as a user works it: a run folder (".D") chosen with
// Open or typed is the choice and opens every data file in it; a double-click
// goes into it; any other folder is gone into; its columns show a typical
// run's name whole.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeView>
#include <QtTest/QTest>
#include <functional>
#include <optional>

#include "GuiFixture.h"
#include "platform/qt/OpenFileDialog.h"

namespace {

void Touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Folders of every kind the dialog meets, in one temporary directory.
struct Folders {
    QTemporaryDir dir;
    Folders() {
        Touch(Path("RUN7.D/FID1A.CH"));
        Touch(Path("RUN7.D/DATA.MS"));
        Touch(Path("RUN7.D/RUN7.PRC"));
        Touch(Path("run8.d/tic.cdf")); // the other case
        Touch(Path("EMPTY.D/METHOD.M"));
        Touch(Path("plain/RUN1.CDF"));
        Touch(Path("RUN1.CDF"));
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
};

std::string Canonical(const QString& path) {
    return QFileInfo(path).canonicalFilePath().toStdString();
}

// Runs act on the next Open dialog once it shows.
void WhenTheDialogShows(std::function<void(QFileDialog*)> act) {
    QTimer::singleShot(0, [act] {
        ASSERT_TRUE(WaitFor([] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            return d && d->isVisible();
        }));
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        act(dialog);
        // A dialog that did not close as the test expected does not keep
        // the test waiting; the test sees that nothing was chosen.
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
}

QTreeView* ListOf(QFileDialog* d) {
    return d->findChild<QTreeView*>(QStringLiteral("treeView"));
}

// Where the entry for path is drawn in the dialog's list, once it is listed.
QRect EntryRect(QFileDialog* d, const QString& path) {
    QTreeView* tree = ListOf(d);
    auto* model = tree ? qobject_cast<QFileSystemModel*>(tree->model()) : nullptr;
    if (!model) {
        ADD_FAILURE() << "the dialog has no file list";
        return {};
    }
    QRect rect;
    EXPECT_TRUE(WaitFor([&] {
        const QModelIndex index = model->index(path);
        rect = index.isValid() ? tree->visualRect(index) : QRect();
        return rect.isValid() && tree->viewport()->rect().contains(rect.center());
    })) << path.toStdString()
        << " is not listed";
    return rect;
}

// A double-click as the list receives it: the press, then the double-click.
void DoubleClick(QFileDialog* d, const QRect& rect) {
    QTest::mouseClick(ListOf(d)->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(ListOf(d)->viewport(), Qt::LeftButton, {}, rect.center());
}

void ClickOpen(QFileDialog* d) {
    auto* buttons = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    QPushButton* open = buttons->button(QDialogButtonBox::Open);
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->isEnabled());
    QTest::mouseClick(open, Qt::LeftButton);
}

enum class How { ClickAndOpen, Type, DoubleClick };

TEST(OpenDialog, ARunFolderChosenIsTheChoiceAndAnyOtherFolderIsGoneInto) {
    Folders folders;
    const struct {
        const char* name;
        How how;
        bool chosen; // else the dialog goes into the folder and stays open
    } cases[] = {
        {"RUN7.D", How::ClickAndOpen, true},   {"RUN7.D", How::Type, true},
        {"run8.d", How::Type, true},           {"RUN7.D", How::DoubleClick, false},
        {"plain", How::ClickAndOpen, false},   {"plain", How::Type, false},
        {"EMPTY.D", How::ClickAndOpen, false}, // nothing in it to open
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " how " + std::to_string(static_cast<int>(c.how)));
        const QString target = folders.Path(QString::fromLatin1(c.name));
        QtPlatform platform;
        platform.SetOpenDirectory(folders.dir.path().toStdString());
        std::optional<QString> wentInto;
        WhenTheDialogShows([&](QFileDialog* d) {
            switch (c.how) {
            case How::ClickAndOpen: {
                const QRect rect = EntryRect(d, target);
                QTest::mouseClick(ListOf(d)->viewport(), Qt::LeftButton, {}, rect.center());
                ClickOpen(d);
                break;
            }
            case How::Type: {
                auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(edit, nullptr);
                edit->setText(QString::fromLatin1(c.name));
                ClickOpen(d);
                break;
            }
            case How::DoubleClick: {
                DoubleClick(d, EntryRect(d, target));
                break;
            }
            }
            if (d->isVisible()) {
                wentInto = d->directory().absolutePath();
                d->reject();
            }
        });
        const auto chosen = platform.GetOpenFileName();
        if (c.chosen) {
            ASSERT_TRUE(chosen.has_value());
            EXPECT_EQ(Canonical(QString::fromStdString(*chosen)), Canonical(target));
            EXPECT_FALSE(wentInto.has_value());
        } else {
            EXPECT_FALSE(chosen.has_value());
            ASSERT_TRUE(wentInto.has_value());
            EXPECT_EQ(Canonical(*wentInto), Canonical(target));
        }
    }
}

TEST(OpenDialog, AFileIsStillChosenAsBeforeAndInsideARunFolderToo) {
    Folders folders;
    for (const char* name : {"RUN1.CDF", "RUN7.D/FID1A.CH"}) {
        SCOPED_TRACE(name);
        const QString target = folders.Path(QString::fromLatin1(name));
        QtPlatform platform;
        platform.SetOpenDirectory(QFileInfo(target).absolutePath().toStdString());
        WhenTheDialogShows([&](QFileDialog* d) { DoubleClick(d, EntryRect(d, target)); });
        const auto chosen = platform.GetOpenFileName();
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(Canonical(QString::fromStdString(*chosen)), Canonical(target));
    }
}

TEST(OpenDialog, ItsColumnsShowATypicalRunNameWholeAndFitTheDialog) {
    Folders folders;
    const QString name = QStringLiteral("gcms-fullscan-6401scans.cdf");
    Touch(folders.Path(name));
    QtPlatform platform;
    platform.SetOpenDirectory(folders.dir.path().toStdString());
    WhenTheDialogShows([&](QFileDialog* d) {
        QTreeView* tree = ListOf(d);
        ASSERT_NE(tree, nullptr);
        const QRect rect = EntryRect(d, folders.Path(name));
        // The name's text, after its icon, within the name column.
        const int textWidth = tree->fontMetrics().horizontalAdvance(name);
        EXPECT_GE(tree->header()->sectionSize(0), textWidth + tree->iconSize().width());
        EXPECT_GE(rect.width(), textWidth);
        // Size, type and date are all on view without scrolling.
        QHeaderView* header = tree->header();
        ASSERT_GE(header->count(), 4);
        for (int column = 1; column < 4; ++column) {
            SCOPED_TRACE(column);
            EXPECT_FALSE(header->isSectionHidden(column));
            EXPECT_LE(header->sectionViewportPosition(column) + header->sectionSize(column),
                      tree->viewport()->width());
        }
        d->reject();
    });
    EXPECT_FALSE(platform.GetOpenFileName().has_value());
}

TEST(OpenDialog, ARunFolderChosenOpensEachOfItsDataFilesInItsWindow) {
    GuiFixture f;
    const QString run = f.dir.filePath(QStringLiteral("data/RUN7.D"));
    QDir().mkpath(run);
    const std::string first = WriteRunFile(f.dir, "data/RUN7.D/FRONT.CDF");
    const std::string second = WriteRunFile(f.dir, "data/RUN7.D/BACK.cdf");
    Touch(run + QStringLiteral("/RUN7.PRC"));
    ASSERT_TRUE(f.Start(""));
    f.platform.SetOpenDirectory(f.dir.filePath(QStringLiteral("data")).toStdString());
    WhenTheDialogShows([&](QFileDialog* d) {
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(QStringLiteral("RUN7.D"));
        ClickOpen(d);
    });
    f.app->OnFileOpen();
    ASSERT_TRUE(WaitFor([&] { return f.opened.size() == 2; }));
    // In name order, each in a window of its own.
    EXPECT_EQ(f.opened[0].first.rfind("opened " + second, 0), 0u) << f.opened[0].first;
    EXPECT_EQ(f.opened[1].first.rfind("opened " + first, 0), 0u) << f.opened[1].first;
    EXPECT_EQ(f.Window()->MdiArea()->subWindowList().size(), 2);
    // The next Open starts in the folder that holds the run.
    QString startedIn;
    WhenTheDialogShows([&](QFileDialog* d) {
        startedIn = d->directory().absolutePath();
        d->reject();
    });
    f.app->OnFileOpen();
    EXPECT_EQ(Canonical(startedIn), Canonical(f.dir.filePath(QStringLiteral("data"))));
}

} // namespace
