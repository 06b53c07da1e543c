// The clipboard picture on the desktop: the metafile bytes as image/x-wmf,
// and the same drawing as SVG and PNG declared 120 mm x 90 mm.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "GuiFixture.h"
#include "platform/Picture.h"
#include "platform/qt/QtChildFrame.h"
#include "platform/qt/QtViewWidget.h"
#include "views/chromatogram/KelvorinView.h"

namespace {

// A picture drawn as the chromatogram window draws into a metafile: its
// own window over the frame, a diagonal across the plot and a label.
MetafilePicture Diagonal() {
    MetafilePicture picture;
    picture.header = {-600, 0, 7200, 7200, 1800};
    picture.draw = [](CDC& dc) {
        dc.SetWindowExt(7200, 7200);
        dc.SetWindowOrg(-900, -600);
        const CPen old = dc.SelectObject(CPen{PS_SOLID, 20, RGB(0, 0, 0)});
        dc.MoveTo(0, 0);
        dc.LineTo(6000, 6000);
        dc.SelectObject(old);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(255, 0, 0));
        dc.SelectObject(CFont::Create(200, 0, FW_NORMAL, FF_MODERN, "Label"));
        dc.TextOut(0, -300, "Benzene");
    };
    return picture;
}

bool DarkNear(const QImage& image, int x, int y) {
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            if (qGray(image.pixel(x + dx, y + dy)) < 128) {
                return true;
            }
        }
    }
    return false;
}

TEST(ClipboardPicture, OffersTheMetafileAndTheSameDrawingAsSvgAndPng) {
    QtPlatform platform;
    ClipboardPicture clip;
    clip.picture = Diagonal();
    clip.metafile = RecordPlaceableMetafile(clip.picture);
    ASSERT_TRUE(platform.SetClipboardPicture(clip));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);

    const QByteArray wmf = data->data(QStringLiteral("image/x-wmf"));
    EXPECT_EQ(Bytes(wmf.begin(), wmf.end()), clip.metafile);

    const QString svg = QString::fromUtf8(data->data(QStringLiteral("image/svg+xml")));
    EXPECT_TRUE(svg.contains(QRegularExpression(QStringLiteral("width=\"120(\\.0+)?mm\""))))
        << svg.left(400).toStdString();
    EXPECT_TRUE(svg.contains(QRegularExpression(QStringLiteral("height=\"90(\\.0+)?mm\""))));
    EXPECT_TRUE(svg.contains(QStringLiteral("Benzene")));

    QImage png;
    ASSERT_TRUE(png.loadFromData(data->data(QStringLiteral("image/png")), "PNG"));
    EXPECT_EQ(png.size(), QSize(1200, 900));
    EXPECT_EQ(png.dotsPerMeterX(), 10000); // 10 pixels to the millimetre
    EXPECT_EQ(png.dotsPerMeterY(), 10000);
    // The plot's corners and middle sit where the frame and the window put
    // them: logical (x, y) at ((x + 900) / 7200 x 1200, (y + 600) / 7200 x 900).
    EXPECT_TRUE(DarkNear(png, 150, 75));
    EXPECT_TRUE(DarkNear(png, 650, 450));
    EXPECT_TRUE(DarkNear(png, 1150, 825));
    EXPECT_FALSE(DarkNear(png, 650, 150)); // paper, not transparent
    EXPECT_EQ(qAlpha(png.pixel(650, 150)), 255);
}

} // namespace

namespace {

// Ctrl+C and Ctrl+M in the viewer with a chromatogram open.
TEST(ChromatogramOutput, CtrlCCopiesAndCtrlMSavesThePicture) {
    GuiFixture f;
    ASSERT_TRUE(f.Start(ZENTROVA_SOURCE_DIR "/examples/EXAMPLE1.CDF"));
    QtChildFrame* child = f.Window()->ActiveChildFrame();
    ASSERT_NE(child, nullptr);
    auto* view = dynamic_cast<CKelvorinView*>(child->ViewWidget()->View());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitFor([&] { return view->GetDocument()->m_nTracePoints > 0; }));

    QGuiApplication::clipboard()->clear();
    QTest::keyClick(child->ViewWidget(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([] {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && data->hasFormat(QStringLiteral("image/x-wmf"));
    }));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(data->hasFormat(QStringLiteral("image/svg+xml")));
    EXPECT_TRUE(data->hasFormat(QStringLiteral("image/png")));

    const QString target = f.dir.filePath(QStringLiteral("RUN5"));
    QTimer::singleShot(0, [target] {
        ASSERT_TRUE(WaitFor([] {
            return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr;
        }));
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        dialog->selectFile(target);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QTest::keyClick(child->ViewWidget(), Qt::Key_M, Qt::ControlModifier);
    QFile saved(target + QStringLiteral(".wmf"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    const QByteArray copied =
        QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/x-wmf"));
    EXPECT_EQ(bytes, copied); // the same picture
    EXPECT_EQ(bytes.left(4), QByteArray("\xD7\xCD\xC6\x9A", 4));
}

} // namespace
