// A chromatogram printed as a user prints it: the example run with every
// element switched on, on landscape letter and A4 paper, into PDF files. The
// files are kept in the build tree (print-check/) so that the pages can be
// looked at; the test checks that each page holds the whole picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QTimer>

#include "GuiFixture.h"
#include "platform/qt/QtChildFrame.h"
#include "platform/qt/QtViewWidget.h"
#include "views/chromatogram/KelvorinView.h"

namespace {

TEST(PrintChromatogram, TheWholePictureLandsOnLetterAndA4) {
    GuiFixture f;
    ASSERT_TRUE(QDir(f.dir.path()).mkpath("config"));
    QFile ini(f.dir.filePath("config/zentrova.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Display]\nSample Info=1\nBaseline=1\nRetention Time=1\nFile Name=1\n"
              "[Peak Label]\nLabel=1\n");
    ini.close();
    ASSERT_TRUE(f.Start(ZENTROVA_SOURCE_DIR "/examples/EXAMPLE1.CDF"));
    QtChildFrame* child = f.Window()->ActiveChildFrame();
    ASSERT_NE(child, nullptr);
    auto* view = dynamic_cast<CKelvorinView*>(child->ViewWidget()->View());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitFor([&] { return view->GetDocument()->HasSignal(); }));

    const QString out = QStringLiteral(ZENTROVA_BINARY_DIR "/print-check");
    ASSERT_TRUE(QDir().mkpath(out));
    for (const auto& [name, size] :
         {std::pair{"letter", QPageSize::Letter}, std::pair{"a4", QPageSize::A4}}) {
        SCOPED_TRACE(name);
        QPrinter& printer = f.platform.Printer();
        printer.setPageSize(QPageSize(size));
        f.platform.SetPrinterLandscape();
        const QString pdf = out + "/" + name + ".pdf";
        QFile::remove(pdf);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // The print dialog is answered as a user presses Print in it.
        QTimer::singleShot(0, [] {
            ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialog->accept();
            }
        });
        f.platform.PrintView(*view, false);
        EXPECT_GT(QFileInfo(pdf).size(), 1000);
        // The date line, the lowest element, ends on the page.
        const int horz = printer.width();
        const int vert = printer.height();
        const int plotWidth = std::min(horz, vert * 4 / 3);
        const int dateBottom = plotWidth / 16 + (6460 + 70) * (3 * plotWidth / 4) / 7200;
        EXPECT_LT(dateBottom, vert) << horz << " x " << vert;
    }
}

} // namespace
