/*
 * Carries out the framework's requests for dialogs, clipboard, printing and windows with Qt
 * widgets, converting strings, colours and paths at the border. Dialogs take their parent from
 * DialogParent, and the template dialogs and message boxes take the colours last given to
 * SetDialogBkColor. Open and save share m_lastDirectory, and the print paths share one printer
 * that Printer() creates on first use, so choices made in one dialog carry over to the next job.
 * Long work is bracketed by BeginProgress and EndProgress; between them ReportProgress lets events
 * run while eventFilter holds back input and notes Esc. Begin and end calls nest and must balance,
 * because they count depths.
 */
#include "platform/qt/QtPlatform.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "platform/Dialog.h"
#include "platform/qt/OpenFileDialog.h"
#include "platform/qt/QtDialog.h"
#include "platform/qt/QtIcons.h"
#include "platform/qt/QtMainWindow.h"
#include "platform/qt/QtPainterDC.h"
#include "platform/qt/QtPictureRenderer.h"
#include "platform/qt/ScreenFit.h"
#include "resources/Resources.h"

namespace {

// Reads the bytes as UTF-8. Paths go through QFile::decodeName and encodeName instead, which
// follow the file system's encoding.
QString FromStd(const std::string& s) {
    return QString::fromStdString(s);
}

// A COLORREF keeps red in its lowest byte, while Qt's packed colour keeps blue there, so the parts
// are taken out one by one: RGB(255, 0, 0) is 0x0000FF, which Qt would read as blue.
QColor ToQColor(COLORREF c) {
    return QColor(static_cast<int>(GetRValue(c)), static_cast<int>(GetGValue(c)),
                  static_cast<int>(GetBValue(c)));
}

QMessageBox::Icon IconOf(UINT type) {
    // The mask drops the button bits, so a type that combines buttons with MB_ICONEXCLAMATION
    // still finds its icon.
    switch (type & MB_ICONMASK) {
    case MB_ICONSTOP:
        return QMessageBox::Critical;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

QtPlatform::QtPlatform() = default;

QtPlatform::~QtPlatform() {
    // Does no harm after an earlier DestroyAll: by then the list is empty and the other pointers
    // are null.
    DestroyAll();
}

void QtPlatform::DestroyAll() {
    for (const QPointer<QtDialog>& dialog : m_modeless) {
        // The pointer is null when the dialog's window has already gone, and deleting null does
        // nothing.
        delete dialog.data();
    }
    m_modeless.clear();
    // The guide has no parent widget that would delete it, so a guide still open is deleted here.
    delete m_guide.data();
    m_mainWindow.reset();
}

// A dialog raised from within a modal dialog must belong to that one, or it could open behind it.
// Without a modal dialog or a main window the result is null, which Qt takes as no parent.
QWidget* QtPlatform::DialogParent() const {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    return m_mainWindow.get();
}

void QtPlatform::ApplyDialogColours(QWidget* widget) const {
    if (!m_hasDialogColours || !widget) {
        return;
    }
    // Starts from the widget's own palette, so that roles other than these two keep their colours.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, m_dialogBackground);
    palette.setColor(QPalette::WindowText, m_dialogText);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// --- Messages and the cursor ---------------------------------------------------------

int QtPlatform::MessageBox(const std::string& text, const std::string& caption, UINT type) {
    QMessageBox box(IconOf(type), FromStd(caption.empty() ? std::string(kAppName) : caption),
                    FromStd(text), QMessageBox::Ok, DialogParent());
    ApplyDialogColours(&box);
    // A message shown under the wait cursor still gets the arrow.
    const bool waiting = m_waitDepth > 0;
    if (waiting) {
        // Override cursors form a stack: the arrow lies on top of the wait cursor, and the restore
        // after the box uncovers it again. m_waitDepth stays as it was.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    box.exec();
    if (waiting) {
        QApplication::restoreOverrideCursor();
    }
    // OK is the only button offered, so leaving the box by Esc gives the same answer.
    return IDOK;
}

// Each call pushes one cursor, so two nested calls need two EndWaitCursor calls before the pointer
// is normal again.
void QtPlatform::BeginWaitCursor() {
    ++m_waitDepth;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtPlatform::EndWaitCursor() {
    // An end without a begin is ignored; otherwise it would pop an override cursor that someone
    // else had set.
    if (m_waitDepth > 0) {
        --m_waitDepth;
        QApplication::restoreOverrideCursor();
    }
}

// --- Progress of long work -------------------------------------------------------------

void QtPlatform::BeginProgress(const std::string& what) {
    // Taken at every level, before the early return below, because EndProgress gives one wait
    // cursor back at every level.
    BeginWaitCursor();
    if (m_progressDepth++ > 0) {
        return; // work inside work: one bar, one Esc
    }
    m_cancelRequested = false;
    m_progressWhat = FromStd(what);
    m_progressClock.start();
    m_lastPump = 0;
    // A filter on the application object sees events before the widgets they are meant for,
    // whichever window those are in.
    qApp->installEventFilter(this);
}

// Returns true while the work may go on and false once Esc was pressed; the work has to stop
// itself and still call EndProgress.
bool QtPlatform::ReportProgress(double fraction) {
    if (m_progressDepth <= 0) {
        return true;
    }
    const qint64 now = m_progressClock.elapsed();
    // Work may report as often as it likes, since events run at most once per kProgressPump.
    // Reports at 20, 60, 90 and 120 ms pump at 60 and 120 only: 90 is just 30 ms after the last
    // pump. The bar first appears at a pump 300 ms or more after the start. After a cancel no more
    // events are run from here.
    if (!m_cancelRequested && now - m_lastPump >= kProgressPump) {
        m_lastPump = now;
        if (now >= kProgressDelay && m_mainWindow) {
            m_mainWindow->ShowProgress(m_progressWhat, fraction);
        }
        // Paints and the window system's own events; input meets the filter.
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    }
    // Read again after the events have run, as eventFilter may have set it during this very call.
    return !m_cancelRequested;
}

void QtPlatform::EndProgress(bool cancelled) {
    // Only the outermost end takes the filter and the bar away, so its cancelled argument decides
    // the message; that of an inner end is not shown.
    if (m_progressDepth > 0 && --m_progressDepth == 0) {
        qApp->removeEventFilter(this);
        // Work cancelled before the bar appeared, say at 100 ms, still gets its message.
        if (m_mainWindow && (cancelled || m_mainWindow->IsProgressShown())) {
            m_mainWindow->HideProgress(cancelled ? QString::fromLatin1(kCancelledMessage)
                                                 : QString());
        }
        // Cleared only here, so an Esc pressed during inner work also makes the outer work's next
        // report return false.
        m_cancelRequested = false;
    }
    EndWaitCursor();
}

// Returning true keeps the event from its receiver; the events not listed go on as usual, so
// painting and timers continue during a pump.
bool QtPlatform::eventFilter(QObject* watched, QEvent* event) {
    // A message box or dialog shown by the work itself takes its input.
    if (m_progressDepth <= 0 || QApplication::activeModalWidget()) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    // Key presses are swallowed whichever key it is; Esc only sets the flag, which the work learns
    // from ReportProgress.
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            m_cancelRequested = true;
        }
        return true;
    case QEvent::KeyRelease:
    // Held back with the key events, so a menu's shortcut cannot start a command in the middle of
    // the work.
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::StatusTip: // the pane says what is running
        return true;
    case QEvent::Close:
        // Closing a window would take the work's document with it.
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            // Swallowing the event is not enough: a close event starts out accepted, and Qt would
            // go on to close the window unless it is marked ignored.
            event->ignore();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// --- Common dialogs ---------------------------------------------------------------------

void QtPlatform::SetOpenDirectory(const std::string& directory) {
    const QString folder = QFile::decodeName(directory.c_str());
    // A path that is no existing folder leaves the earlier starting folder in place.
    if (QFileInfo(folder).isDir()) {
        m_lastDirectory = folder;
    }
}

std::optional<std::string> QtPlatform::GetOpenFileName() {
    // Every file may be a run in one of the many formats the open sequence
    // recognises by its first bytes, so all files are offered first; the
    // named filters narrow the list to the common kinds. Data systems from
    // other platforms write either case.
    const QStringList filters = {
        QStringLiteral("All files (*)"),
        QStringLiteral("AIA interchange files (*.cdf *.CDF)"),
        QStringLiteral("Typed chromatograms (*.ch *.CH)"),
        QStringLiteral("GC/MS scan files (*.ms *.MS)"),
    };
    OpenFileDialog dialog(DialogParent(), m_lastDirectory, filters);
    // Accepting with nothing chosen counts as a cancel, and m_lastDirectory stays unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.Choice().isEmpty()) {
        return std::nullopt;
    }
    // A run folder chosen is a path like a file's: the next Open starts in
    // the folder that holds it.
    const QString path = dialog.Choice();
    m_lastDirectory = QFileInfo(path).absolutePath();
    // Encoded as the file system spells it, so that the result can be used to open the file.
    return QFile::encodeName(path).toStdString();
}

QStringList QtPlatform::NameFilters(const std::string& filter) {
    // The text alternates descriptions and patterns. "Text |*.txt;*.asc|All Files (*.*) |*.*||"
    // splits into six parts, the last two empty, and gives "Text (*.txt *.asc)" and "All Files
    // (*.*) (*)".
    const QStringList parts = FromStd(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Steps by pairs; a last description without a pattern part after it is left out.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            if (!pattern.isEmpty()) {
                patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
            }
        }
        if (description.isEmpty() && patterns.isEmpty()) {
            break; // the "||" that ends the text
        }
        filters << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
    }
    return filters;
}

std::optional<std::string> QtPlatform::GetSaveFileName(const std::string& filter,
                                                       const std::string& defaultExt) {
    QFileDialog dialog(DialogParent(), QStringLiteral("Save As"), m_lastDirectory);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The descriptions already name their patterns.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    const QStringList filters = NameFilters(filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
    }
    if (!defaultExt.empty()) {
        // Qt adds this suffix to a name typed without one.
        dialog.setDefaultSuffix(FromStd(defaultExt));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QString path = dialog.selectedFiles().constFirst();
    // Remembered for the next Open as well as the next Save As.
    m_lastDirectory = QFileInfo(path).absolutePath();
    return QFile::encodeName(path).toStdString();
}

std::optional<COLORREF> QtPlatform::ChooseColor(COLORREF initial) {
    const QColor chosen = QColorDialog::getColor(ToQColor(initial), DialogParent());
    // Qt reports a cancelled colour dialog by an invalid colour.
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    return RGB(static_cast<unsigned>(chosen.red()), static_cast<unsigned>(chosen.green()),
               static_cast<unsigned>(chosen.blue()));
}

// --- Dialogs from templates -----------------------------------------------------------

int QtPlatform::DoModal(CDialog& dialog) {
    const DialogTemplate* tmpl = dialog.Template();
    if (!tmpl) {
        // A dialog without a template answers like a cancelled one, and its OnInitDialog is not
        // run.
        return IDCANCEL;
    }
    QtDialog window(dialog, *tmpl, false, DialogParent());
    ApplyDialogColours(&window);
    // Both pointers are set before OnInitDialog, so the dialog can already reach its window and
    // the platform there.
    dialog.m_pPlatform = this;
    dialog.m_pWindow = &window;
    // True asks for the focus on the first control, which is where Qt puts
    // it when the window shows; false means the dialog has placed it.
    dialog.OnInitDialog();
    const int result = window.exec();
    // The window lives on this function's stack while the dialog object outlives the call, so the
    // pointer must not stay behind.
    dialog.m_pWindow = nullptr;
    return result;
}

bool QtPlatform::CreateModeless(CDialog& dialog) {
    const DialogTemplate* tmpl = dialog.Template();
    if (!tmpl) {
        return false;
    }
    // No parent: the window stands on its own, above the others.
    auto* window = new QtDialog(dialog, *tmpl, true, nullptr);
    ApplyDialogColours(window);
    dialog.m_pPlatform = this;
    // Unlike in DoModal, the pointer stays set on return, because the window lives on.
    dialog.m_pWindow = window;
    dialog.OnInitDialog();
    window->show();
    window->raise();
    // Windows that have been deleted leave null entries behind; they are swept out here so the
    // list does not grow with every dialog opened.
    std::erase_if(m_modeless, [](const QPointer<QtDialog>& w) { return w.isNull(); });
    m_modeless.emplace_back(window);
    return true;
}

// Compares the whole title, case included, and returns the first match in order of creation. A
// window that no longer has a dialog is passed over.
CDialog* QtPlatform::FindModelessDialog(const std::string& caption) {
    const QString title = FromStd(caption);
    for (const QPointer<QtDialog>& window : m_modeless) {
        if (window && window->windowTitle() == title) {
            if (CDialog* dialog = window->Dialog()) {
                return dialog;
            }
        }
    }
    return nullptr;
}

// --- Clipboard ---------------------------------------------------------------------------

bool QtPlatform::SetClipboard(const Bytes* metafile, const std::string* text) {
    auto* data = new QMimeData;
    if (metafile) {
        // QByteArray copies the bytes, so the caller's buffer need not outlive this call.
        data->setData(QStringLiteral("image/x-wmf"),
                      QByteArray(reinterpret_cast<const char*>(metafile->data()),
                                 static_cast<qsizetype>(metafile->size())));
    }
    if (text) {
        data->setText(FromStd(*text));
    }
    // Both formats go in with one call, since a second one would replace the first. The clipboard
    // takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

bool QtPlatform::SetClipboardPicture(const ClipboardPicture& picture) {
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/x-wmf"),
                  QByteArray(reinterpret_cast<const char*>(picture.metafile.data()),
                             static_cast<qsizetype>(picture.metafile.size())));
    // The same drawing for programs that take no metafile: ten pixels to the
    // millimetre, so the declared 120 mm x 90 mm is 1200 x 900 pixels.
    constexpr double kPixelsPerMm = 10.0;
    PictureRequest request;
    // Dividing by ten is right only for ten pixels to the millimetre: 12000 hundredths are 120 mm,
    // or 1200 pixels. Change it together with kPixelsPerMm.
    request.pixels = {picture.widthHundredthsMm / 10, picture.heightHundredthsMm / 10};
    request.pixelsPerMm = kPixelsPerMm;
    const CSize pixels = request.pixels;
    // Holds picture by reference, which is enough because both renderings finish before this
    // function returns.
    request.draw = [&picture, pixels](CDC& dc) {
        DrawPlaceablePicture(dc, picture.picture, pixels);
    };
    QtPictureRenderer renderer;
    request.format = PictureFormat::Svg;
    // A format that cannot be rendered is simply left out; the metafile and the other format still
    // reach the clipboard.
    if (const std::optional<Bytes> svg = renderer.Render(request, nullptr)) {
        data->setData(QStringLiteral("image/svg+xml"),
                      QByteArray(reinterpret_cast<const char*>(svg->data()),
                                 static_cast<qsizetype>(svg->size())));
    }
    // Pasted into an image editor, a picture without background would show
    // its transparency pattern; the printed and metafile pictures have none,
    // but a PNG gets white paper.
    request.format = PictureFormat::Png;
    // Set after the SVG has been rendered, so only the PNG gets the white background.
    request.background = RGB(255, 255, 255);
    if (const std::optional<Bytes> png = renderer.Render(request, nullptr)) {
        data->setData(QStringLiteral("image/png"),
                      QByteArray(reinterpret_cast<const char*>(png->data()),
                                 static_cast<qsizetype>(png->size())));
    }
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

// --- Printing ----------------------------------------------------------------------------

QPrinter& QtPlatform::Printer() {
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Set only on creation, so an orientation the user picks later in a dialog lasts until
        // SetPrinterLandscape is called.
        m_printer->setPageOrientation(QPageLayout::Landscape);
    }
    return *m_printer;
}

void QtPlatform::SetPrinterLandscape() {
    Printer().setPageOrientation(QPageLayout::Landscape);
}

bool QtPlatform::ShowPrintDialog(CPrintInfo& info) {
    QPrintDialog dialog(&Printer(), DialogParent());
    dialog.setMinMax(static_cast<int>(info.m_nMinPage), static_cast<int>(info.m_nMaxPage));
    // The dialog writes the user's choices into the shared printer, where a later PrintPages on it
    // finds them.
    return dialog.exec() == QDialog::Accepted;
}

void QtPlatform::PrintSetup() {
    QPageSetupDialog dialog(&Printer(), DialogParent());
    // The result is not needed: accepted settings are already in the shared printer, and a cancel
    // leaves it alone.
    dialog.exec();
}

bool QtPlatform::PrintDocumentPages(QPrinter& printer, const std::string& docName,
                                    const PageDrawer& drawPage) {
    // Must come before the painter begins, as that starts the print job under this name.
    printer.setDocName(FromStd(docName));
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    // A runaway drawer stops at a page count no printout reaches.
    for (int page = 1; page <= 1000; ++page) {
        // Beginning the painter opens page 1 itself. As newPage comes before the drawing, a
        // drawPage that returns false on page 3 leaves three pages: false means that no page
        // follows this one.
        if (page > 1) {
            printer.newPage();
        }
        // A fresh surface per page: each starts from the device's defaults.
        QtPainterDC dc(&painter, QSize(printer.width(), printer.height()), true);
        if (!drawPage(dc, page)) {
            break;
        }
    }
    painter.end();
    return true;
}

bool QtPlatform::PrintDocument(const std::string& docName, const PageDrawer& drawPage) {
    // Over the window that asked (the tablet stays above the main window).
    QWidget* active = QApplication::activeWindow();
    QPrintDialog dialog(&Printer(), active ? active : DialogParent());
    dialog.setMinMax(1, 1);
    if (dialog.exec() != QDialog::Accepted) {
        // A cancel gives the same false as a printer that cannot be painted on.
        return false;
    }
    return PrintDocumentPages(Printer(), docName, drawPage);
}

void QtPlatform::PrintPages(CView& view, CPrintInfo& info, QPrinter& printer) {
    QPainter painter;
    // Leaves before OnBeginPrinting, so the view never sees a begin without its end.
    if (!painter.begin(&printer)) {
        return;
    }
    // HORZRES is the width of the page's printable area in device pixels.
    QtPainterDC dc(&painter, QSize(printer.width(), printer.height()), true);
    view.OnBeginPrinting(&dc, &info);
    // The last page and the continue flag are read afresh before each page, so the view can change
    // either while printing. One surface serves all the pages, which is why OnPrepareDC is called
    // again for each.
    for (UINT page = info.m_nMinPage; page <= info.m_nMaxPage && info.m_bContinuePrinting; ++page) {
        if (page > info.m_nMinPage) {
            printer.newPage();
        }
        info.m_nCurPage = page;
        view.OnPrepareDC(&dc, &info);
        view.OnPrint(&dc, &info);
    }
    view.OnEndPrinting(&dc, &info);
    painter.end();
}

void QtPlatform::PrintView(CView& view, bool bPreview) {
    CPrintInfo info;
    info.m_bPreview = bPreview;
    // The view can refuse here, and then nothing is printed or previewed.
    if (!view.OnPreparePrinting(&info)) {
        return;
    }
    if (!bPreview) {
        PrintPages(view, info, Printer());
        return;
    }
    QPrintPreviewDialog preview(&Printer(), DialogParent());
    preview.setWindowTitle(QStringLiteral("Print Preview"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
            [&view, &info](QPrinter* printer) {
                // The preview may ask for its pages more than once. Each pass works on its own
                // copy, so page numbers or flags changed in one do not leak into the next. The
                // captured references stay valid because exec() returns only when the preview
                // closes.
                CPrintInfo pass = info;
                PrintPages(view, pass, *printer);
            });
    preview.resize(900, 700);
    preview.exec();
}

// --- The user guide ---------------------------------------------------------------------

QString QtPlatform::UserGuidePath() {
    QStringList candidates;
    const QByteArray dir = qgetenv("ZENTROVA_DOC_DIR");
    if (!dir.isEmpty()) {
        candidates << QFile::decodeName(dir) + QStringLiteral("/USER-GUIDE.md");
    }
    const QString exe = QCoreApplication::applicationDirPath();
    candidates << exe + QStringLiteral("/../share/doc/zentrova/USER-GUIDE.md")
               << exe + QStringLiteral("/../share/zentrova/USER-GUIDE.md");
#ifdef ZENTROVA_DOC_DIR
    candidates << QStringLiteral(ZENTROVA_DOC_DIR "/USER-GUIDE.md");
#endif
    for (const QString& path : candidates) {
        if (QFileInfo::exists(path)) {
            // Resolves the ".." and any symbolic links, so callers get a plain absolute path.
            return QFileInfo(path).canonicalFilePath();
        }
    }
    return {};
}

void QtPlatform::ShowHelp() {
    // The pointer becomes null when the window is closed, since closing deletes it; the next call
    // then builds a new window and reads the file again.
    if (m_guide) {
        m_guide->show();
        m_guide->raise();
        m_guide->activateWindow();
        return;
    }
    const QString path = UserGuidePath();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        MessageBox("The user guide cannot be found.", kAppName, MB_ICONEXCLAMATION);
        return;
    }
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Zentrova User Guide"));
    window->setWindowIcon(qticons::ApplicationIcon());
    auto* browser = new QTextBrowser(window);
    browser->setOpenExternalLinks(true);
    browser->setMarkdown(QString::fromUtf8(file.readAll()));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    screenfit::ResizeToFit(window, QSize(720, 640));
    window->show();
    m_guide = window;
}

// --- The main window ----------------------------------------------------------------------

IMainWindow* QtPlatform::CreateMainWindow(CMDIFrameWnd& frame, UINT nIDResource) {
    // The platform keeps ownership and the caller gets a plain pointer, valid until
    // DestroyMainWindow or DestroyAll. A second call destroys the earlier window once the new one
    // is built.
    m_mainWindow = std::make_unique<QtMainWindow>(&frame, nIDResource, this);
    return m_mainWindow.get();
}

void QtPlatform::DestroyMainWindow(IMainWindow* window) {
    // A pointer to some other window is ignored, so the current one cannot be destroyed by
    // mistake.
    if (window == m_mainWindow.get()) {
        m_mainWindow.reset();
    }
}

// Takes effect for dialogs and message boxes opened afterwards; windows already open keep their
// palette.
void QtPlatform::SetDialogBkColor(COLORREF background, COLORREF text) {
    m_hasDialogColours = true;
    m_dialogBackground = ToQColor(background);
    m_dialogText = ToQColor(text);
}
