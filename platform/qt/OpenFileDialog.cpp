#include "platform/qt/OpenFileDialog.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QMimeDatabase>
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

QTreeView* OpenFileDialog::List() const {
    return findChild<QTreeView*>(QStringLiteral("treeView"));
}

void OpenFileDialog::WidenColumns() {
    QTreeView* tree = List();
    if (!tree) {
        return;
    }
    QHeaderView* header = tree->header();
    const QFontMetrics fm(tree->font());
    const QFontMetrics headerFm(header->font());
    QStyle* style = tree->style();
    // A cell's text has the focus frame's margin and one pixel on each side;
    // a little more keeps neighbouring columns apart.
    const int padding = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1) +
                        fm.horizontalAdvance(QLatin1Char('M'));
    const int icon = style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree) +
                     2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
    const QLocale locale = QLocale::system();
    const QString date =
        locale.toString(QDateTime(QDate(2026, 12, 28), QTime(23, 58, 59)), QLocale::ShortFormat);
    // The type column names an interchange file by its MIME description
    // ("Unidata NetCDF document"), the longest the runs get.
    const QString netcdf =
        QMimeDatabase().mimeTypeForName(QStringLiteral("application/x-netcdf")).comment();
    const int wanted[] = {
        icon + fm.horizontalAdvance(QLatin1String(kTypicalName)),
        fm.horizontalAdvance(locale.formattedDataSize(999'900'000)),
        std::max(fm.horizontalAdvance(QStringLiteral("Folder")), fm.horizontalAdvance(netcdf)),
        fm.horizontalAdvance(date),
    };
    int total = 0;
    for (int column = kName; column <= kDate && column < header->count(); ++column) {
        const int title = headerFm.horizontalAdvance(
                              header->model()->headerData(column, Qt::Horizontal).toString()) +
                          style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
        m_least[column] = std::max(wanted[column], title) + padding;
        total += m_least[column];
    }
    // The dialog as wide as the places beside the list, the columns and the
    // frame need, within the screen.
    int places = 0;
    if (auto* splitter = findChild<QSplitter*>(QStringLiteral("splitter"));
        splitter && splitter->count() > 1) {
        places = splitter->widget(0)->width() + splitter->handleWidth();
    }
    const int frame = 4 * style->pixelMetric(QStyle::PM_LayoutLeftMargin) +
                      style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree) + 8;
    screenfit::ResizeToFit(this, QSize(std::max(760, places + total + frame), 480));
}

void OpenFileDialog::showEvent(QShowEvent* event) {
    QFileDialog::showEvent(event);
    QTreeView* tree = List();
    if (!tree || tree->header()->count() <= kDate) {
        return;
    }
    // Size, type and date at the widths that show them; the name gets the
    // rest of the list, at least a typical name's width, and keeps a wider
    // width the user gave it last time when all still fits.
    QHeaderView* header = tree->header();
    int others = 0;
    for (int column = kSize; column <= kDate; ++column) {
        header->resizeSection(column, m_least[column]);
        others += m_least[column];
    }
    const int room = tree->viewport()->width() - others;
    header->resizeSection(kName,
                          std::max(m_least[kName], std::min(header->sectionSize(kName), room)));
}
