#include "platform/qt/OpenFileDialog.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>
#include <algorithm>

#include "platform/Files.h"
#include "platform/qt/ScreenFit.h"

namespace {

// The columns of the dialog's detail view.
enum Column { kName, kSize, kType, kDate };

// Names as long as the runs that instruments write ("gcms-fullscan-6401scans.cdf").
constexpr const char* kTypicalName = "gcms-fullscan-6401scans.cdf";

} // namespace

OpenFileDialog::OpenFileDialog(QWidget* parent, const QString& directory,
                               const QStringList& nameFilters)
    : QFileDialog(parent, QStringLiteral("Open"), directory) {
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    setViewMode(QFileDialog::Detail);
    setNameFilters(nameFilters);
    WidenColumns();
}

QString OpenFileDialog::Choice() const {
    if (!m_run.isEmpty()) {
        return m_run;
    }
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.constFirst();
}

bool OpenFileDialog::IsRunToOpen(const QString& path) {
    const QFileInfo info(path);
    if (!info.isDir() || !paths::IsRunFolderName(QFile::encodeName(path).toStdString())) {
        return false;
    }
    const QStringList names = QDir(path).entryList(QDir::Files | QDir::Hidden);
    return std::any_of(names.cbegin(), names.cend(), [](const QString& name) {
        return paths::IsRunDataFileName(QFile::encodeName(name).toStdString());
    });
}

void OpenFileDialog::accept() {
    // The dialog goes into a folder chosen with Open; a run is opened instead.
    const QStringList files = selectedFiles();
    if (files.size() == 1 && IsRunToOpen(files.constFirst())) {
        m_run = QFileInfo(files.constFirst()).absoluteFilePath();
        QDialog::accept();
        return;
    }
    m_run.clear();
    QFileDialog::accept();
}

void OpenFileDialog::WidenColumns() {
    auto* tree = findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree) {
        return;
    }
    QHeaderView* header = tree->header();
    const QFontMetrics fm(tree->font());
    const QFontMetrics headerFm(header->font());
    // Room for the icon, the cell's margins and the header's sort arrow.
    const int iconRoom =
        tree->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree) +
        2 * tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree);
    const int padding = fm.horizontalAdvance(QLatin1Char('M')) * 2;
    const QLocale locale;
    const QString date =
        locale.toString(QDateTime(QDate(2026, 12, 28), QTime(23, 58)), QLocale::ShortFormat);
    const int wanted[] = {
        iconRoom + fm.horizontalAdvance(QLatin1String(kTypicalName)) + padding,
        fm.horizontalAdvance(locale.formattedDataSize(999'900'000)) + padding,
        fm.horizontalAdvance(QStringLiteral("Folder")) + padding,
        fm.horizontalAdvance(date) + padding,
    };
    int total = 0;
    for (int column = kName; column <= kDate && column < header->count(); ++column) {
        const int least = std::max(
            wanted[column], headerFm.horizontalAdvance(
                                header->model()->headerData(column, Qt::Horizontal).toString()) +
                                padding);
        if (header->sectionSize(column) < least) {
            header->resizeSection(column, least);
        }
        total += header->sectionSize(column);
    }
    // The dialog as wide as the places beside the list, the columns and the
    // frame need, within the screen.
    int places = 0;
    if (auto* splitter = findChild<QSplitter*>(QStringLiteral("splitter"));
        splitter && splitter->count() > 1) {
        places = splitter->sizes().constFirst() + splitter->handleWidth();
    }
    const int frame = 4 * style()->pixelMetric(QStyle::PM_LayoutLeftMargin) +
                      tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    screenfit::ResizeToFit(this, QSize(std::max(760, places + total + frame), 480));
}
