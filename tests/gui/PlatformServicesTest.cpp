// The platform's services: save-file filters, the clipboard, printing,
// message boxes and the wait cursor.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPrinter>
#include <functional>

#include "GuiFixture.h"
#include "platform/qt/QtPainterDC.h"

namespace {

// Drives QtPlatform and checks what reaches Qt: the active modal dialog, the clipboard, the
// QPrinter and the override cursor. A modal call blocks its test inside a nested event loop, so
// the answer is queued on a zero timer before the call, and the returned value is checked once the
// call comes back. For printing, PrintedView takes the place of a real view and logs its hooks in
// the order the print loop reaches them.
TEST(SaveFilters, TheOldFilterTextBecomesQtNameFilters) {
    // The text alternates description and pattern between bars and closes with two bars. Blanks
    // around the parts are dropped, a semicolon between patterns becomes a space and *.* becomes
    // *, so "Pictures|*.wmf;*.emf||" gives the single filter "Pictures (*.wmf *.emf)". An empty
    // text, or a description without a pattern, gives no filter.
    const struct {
        const char* text;
        std::vector<std::string> filters;
    } cases[] = {
        {"Windows MetaFiles(*.wmf) |*.wmf| All Files (*.*) | *.* ||",
         {"Windows MetaFiles(*.wmf) (*.wmf)", "All Files (*.*) (*)"}},
        {"Slice File (*.slc) |*.slc| All Files (*.*) |*.*||",
         {"Slice File (*.slc) (*.slc)", "All Files (*.*) (*)"}},
        {"Pictures|*.wmf;*.emf||", {"Pictures (*.wmf *.emf)"}},
        {"", {}},
        {"No pattern", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> filters;
        for (const QString& f : QtPlatform::NameFilters(c.text)) {
            filters.push_back(f.toStdString());
        }
        EXPECT_EQ(filters, c.filters);
    }
}

// Answers the next modal dialog of type T with act.
template <class T> void AnswerModal(std::function<void(T*)> act) {
    // The timer fires from the next event loop that runs, which is the dialog's own, so
    // AnswerModal has to come before the blocking call. The function is captured by value because
    // the parameter is gone by then; whatever act itself captures by reference must live until the
    // dialog closes.
    QTimer::singleShot(0, [act] {
        // The dialog may not be the active modal widget yet when the timer fires, hence the wait.
        // A failed assertion returns from this lambda only, so act is not called with a null
        // dialog.
        ASSERT_TRUE(
            WaitFor([] { return qobject_cast<T*>(QApplication::activeModalWidget()) != nullptr; }));
        act(qobject_cast<T*>(QApplication::activeModalWidget()));
    });
}

TEST(SaveFilters, TheSaveDialogOffersThemAndReturnsTheChosenPath) {
    QTemporaryDir dir;
    QtPlatform platform;
    // The file is not created, so accepting the dialog raises no question about overwriting.
    const std::string target = dir.filePath(QStringLiteral("RUN5")).toStdString();
    AnswerModal<QFileDialog>([&target](QFileDialog* d) {
        EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(d->nameFilters(), (QStringList{QStringLiteral("Windows MetaFiles(*.wmf) (*.wmf)"),
                                                 QStringLiteral("All Files (*.*) (*)")}));
        d->selectFile(QString::fromStdString(target));
        // QFileDialog::accept is protected, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(d, "accept");
    });
    const auto chosen =
        platform.GetSaveFileName("Windows MetaFiles(*.wmf) |*.wmf| All Files (*.*) | *.* ||", "");
    ASSERT_TRUE(chosen.has_value());
    // No extension is added here: the views append their own.
    EXPECT_EQ(*chosen, target);

    // A rejected dialog has to give an empty optional, which callers can tell apart from a path.
    AnswerModal<QFileDialog>([](QFileDialog* d) { d->reject(); });
    EXPECT_FALSE(platform.GetSaveFileName("Slice File (*.slc) |*.slc| All Files (*.*) |*.*||", "")
                     .has_value());
}

TEST(OpenDialog, OffersTheFormatsByNameAndStartsInTheLastFolder) {
    QTemporaryDir dir;
    QtPlatform platform;
    const QString run = dir.filePath(QStringLiteral("RUN1.CDF"));
    {
        // An open dialog accepts only a file that exists. The block closes the file before the
        // dialog looks for it; it may stay empty because only its path is used.
        QFile f(run);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    AnswerModal<QFileDialog>([&run](QFileDialog* d) {
        EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(d->windowTitle().toStdString(), "Open");
        EXPECT_EQ(d->nameFilters(),
                  (QStringList{QStringLiteral("All files (*)"),
                               QStringLiteral("AIA interchange files (*.cdf *.CDF)"),
                               QStringLiteral("Typed chromatograms (*.ch *.CH)"),
                               QStringLiteral("GC/MS scan files (*.ms *.MS)")}));
        d->selectFile(run);
        QMetaObject::invokeMethod(d, "accept");
    });
    const auto chosen = platform.GetOpenFileName();
    ASSERT_TRUE(chosen.has_value());
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link, which would make equal places differ as text.
    EXPECT_EQ(QFileInfo(QString::fromStdString(*chosen)).canonicalFilePath(),
              QFileInfo(run).canonicalFilePath());
    // The next Open starts where the last one chose.
    QString startedIn;
    // The second dialog only reports the folder it opened in and is then cancelled. The same
    // platform object serves both calls.
    AnswerModal<QFileDialog>([&startedIn](QFileDialog* d) {
        startedIn = d->directory().absolutePath();
        d->reject();
    });
    EXPECT_FALSE(platform.GetOpenFileName().has_value());
    EXPECT_EQ(QFileInfo(startedIn).canonicalFilePath(), QFileInfo(dir.path()).canonicalFilePath());
}

TEST(ColourDialog, StartsFromTheCurrentColourAndCancelChangesNothing) {
    QtPlatform platform;
    AnswerModal<QColorDialog>([](QColorDialog* d) {
        EXPECT_EQ(d->currentColor(), QColor(255, 0, 255));
        // Three different channel values show that the order survives the conversion from QColor
        // to COLORREF, where red is the lowest byte: RGB(10, 20, 30) is 0x1E140A, while swapped
        // channels would come back as 30, 20, 10.
        d->setCurrentColor(QColor(10, 20, 30));
        d->accept();
    });
    EXPECT_EQ(platform.ChooseColor(RGB(255, 0, 255)), std::optional<COLORREF>(RGB(10, 20, 30)));
    AnswerModal<QColorDialog>([](QColorDialog* d) { d->reject(); });
    EXPECT_EQ(platform.ChooseColor(RGB(1, 2, 3)), std::nullopt);
}

TEST(Clipboard, HoldsThePlaceableMetafileBytesAndText) {
    QtPlatform platform;
    const Bytes metafile = {0xD7, 0xCD, 0xC6, 0x9A, 0x00, 0x00, 0xA8, 0xFD};
    const std::string text = "Sample\t(Ion)\tRet.\tHeight\tArea\n";
    // A null pointer leaves that format out, so the clipboard offers the metafile without any
    // text.
    ASSERT_TRUE(platform.SetClipboard(&metafile, nullptr));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const QByteArray wmf = data->data(QStringLiteral("image/x-wmf"));
    EXPECT_EQ(Bytes(wmf.begin(), wmf.end()), metafile);
    EXPECT_FALSE(data->hasText());

    ASSERT_TRUE(platform.SetClipboard(nullptr, &text));
    // The mime data is fetched again because the second SetClipboard replaces the clipboard's
    // contents, and the earlier pointer must not be used after that. The metafile format has to be
    // gone as well, not kept beside the text.
    data = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(data->text().toStdString(), text);
    EXPECT_FALSE(data->hasFormat(QStringLiteral("image/x-wmf")));
}

// A view that prints without asking and records what the print loop did.
class PrintedView : public CView {
public:
    // Left empty because OnPrint is overridden below and draws the page itself.
    void OnDraw(CDC*) override {}
    bool OnPreparePrinting(CPrintInfo*) override {
        m_calls.push_back("prepare printing");
        return true;
    }
    void OnBeginPrinting(CDC* pDC, CPrintInfo*) override {
        m_calls.push_back("begin");
        // The device values are copied into fields here because the test can look at them only
        // after PrintView has returned.
        m_horzRes = pDC->GetDeviceCaps(HORZRES);
        m_vertRes = pDC->GetDeviceCaps(VERTRES);
        m_printing = pDC->IsPrinting();
    }
    void OnPrepareDC(CDC*, CPrintInfo* pInfo) override {
        // The page number goes into the log entry, with 0 standing for a call without print info,
        // so the expected "prepare dc 1" also proves that the info was passed.
        m_calls.push_back("prepare dc " + std::to_string(pInfo ? pInfo->m_nCurPage : 0));
    }
    void OnPrint(CDC* pDC, CPrintInfo*) override {
        m_calls.push_back("print");
        const int horzRes = pDC->GetDeviceCaps(HORZRES);
        pDC->SetMapMode(MM_ANISOTROPIC);
        pDC->SetWindowExt(7200, 7200);
        // The height is three quarters of the page width, whatever the paper's height. With a
        // width of 1000 pixels the viewport is 1000 x 750, and the line to (6000, 6000) ends near
        // pixel (833, 625).
        pDC->SetViewportExt(horzRes, 3 * horzRes / 4);
        // The escapement is in tenths of a degree, so 900 turns the label a quarter turn and sends
        // rotated text through the printer's surface too.
        pDC->SelectObject(CFont::Create(20 * 7, 900, FW_NORMAL, FF_MODERN, "Label"));
        pDC->TextOut(100, 5982, "label");
        pDC->MoveTo(0, 0);
        pDC->LineTo(6000, 6000);
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { m_calls.push_back("end"); }

    std::vector<std::string> m_calls;
    int m_horzRes = 0;
    int m_vertRes = 0;
    bool m_printing = false;
};

TEST(Printing, RunsTheViewsHooksOnALandscapePage) {
    QTemporaryDir dir;
    QtPlatform platform;
    platform.SetPrinterLandscape();
    // This is a reference to the platform's own printer, so the PDF format and file name set on it
    // apply to the PrintView call below.
    QPrinter& printer = platform.Printer();
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);

    PrintedView view;
    view.m_pPlatform = &platform;
    platform.PrintView(view, false);
    // The one-time hooks enclose the page: OnPrepareDC comes before OnPrint, so that a view can
    // set its mapping for the page, and both lie between begin and end.
    EXPECT_EQ(view.m_calls, (std::vector<std::string>{"prepare printing", "begin", "prepare dc 1",
                                                      "print", "end"}));
    // HORZRES is the page width in device pixels; landscape is wider than high.
    EXPECT_EQ(view.m_horzRes, printer.width());
    EXPECT_GT(view.m_horzRes, view.m_vertRes);
    EXPECT_TRUE(view.m_printing);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

TEST(Printing, APrintDialogCancelledPrintsNothing) {
    QtPlatform platform;
    struct Cancelled : PrintedView {
        // Returns false without logging, so the list stays empty only if the print loop calls none
        // of the other logging hooks afterwards.
        bool OnPreparePrinting(CPrintInfo*) override { return false; }
    } view;
    view.m_pPlatform = &platform;
    platform.PrintView(view, false);
    EXPECT_TRUE(view.m_calls.empty());
}

TEST(MessageBoxes, ShowTheCaptionTextAndIcon) {
    QtPlatform platform;
    // The type selects the icon, and plain MB_OK shows none. An empty caption falls back to the
    // application's default title, as the third case shows.
    const struct {
        UINT type;
        const char* caption;
        QMessageBox::Icon icon;
        const char* title;
    } cases[] = {
        {MB_ICONSTOP, "Error", QMessageBox::Critical, "Error"},
        {MB_ICONINFORMATION, "Zentrova", QMessageBox::Information, "Zentrova"},
        {MB_ICONEXCLAMATION, "", QMessageBox::Warning, "Zentrova"},
        {MB_OK, "Note", QMessageBox::NoIcon, "Note"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        std::string title;
        std::string text;
        // Capturing by reference works because MessageBox does not return until the box is closed,
        // so the locals of this pass are still alive when the lambda fills them.
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(WaitFor(
                [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }));
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            icon = box->icon();
            title = box->windowTitle().toStdString();
            text = box->text().toStdString();
            // Closes the box with the result of its Ok button, which the platform has to translate
            // to IDOK.
            box->done(QMessageBox::Ok);
        });
        EXPECT_EQ(platform.MessageBox("Error openning file", c.caption, c.type), IDOK);
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(text, "Error openning file");
    }
}

TEST(WaitCursor, IsShownWhileHeldAndRestoredAfterwards) {
    QtPlatform platform;
    // The override cursor belongs to the whole application, so one left over from earlier would
    // make the checks below meaningless.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        CWaitCursor outer(&platform);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Qt keeps override cursors on a stack, so nested holders must be balanced: after both
        // destructors, inner first, nothing may remain.
        CWaitCursor inner(&platform);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // More ends than begins do not take away a cursor someone else set.
    platform.EndWaitCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
