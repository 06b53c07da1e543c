// The installed icon is the window's icon: the hand-drawn SVG of the desktop
// entry and the hicolor PNGs must show the same picture as the icon that
// qticons draws for the windows, at every size a desktop asks for.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cstdlib>

#include "platform/qt/QtIcons.h"

namespace {

const char kSvg[] = ZENTROVA_SOURCE_DIR "/packaging/icons/org.zentrova.Zentrova.svg";

QImage RenderSvg(QSvgRenderer& svg, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    svg.render(&p, QRectF(0, 0, size, size));
    return image;
}

QImage WindowIcon(int size) {
    return qticons::ResourceIcon(2, size).toImage().convertToFormat(
        QImage::Format_ARGB32_Premultiplied);
}

// The share of pixels whose channels (alpha included) differ by more than
// tolerance between the two images, which must have the same size.
double DifferentShare(const QImage& a, const QImage& b, int tolerance) {
    int different = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y);
            const QRgb pb = b.pixel(x, y);
            const int d =
                std::max({std::abs(qRed(pa) - qRed(pb)), std::abs(qGreen(pa) - qGreen(pb)),
                          std::abs(qBlue(pa) - qBlue(pb)), std::abs(qAlpha(pa) - qAlpha(pb))});
            different += d > tolerance;
        }
    }
    return static_cast<double>(different) / (a.width() * a.height());
}

TEST(ApplicationIcon, TheSvgShowsTheWindowIconAtEverySize) {
    QSvgRenderer svg{QString::fromUtf8(kSvg)};
    ASSERT_TRUE(svg.isValid()) << kSvg;
    // The SVG's grid is the drawing's: 32 x 32 units.
    EXPECT_EQ(svg.viewBoxF(), QRectF(0, 0, 32, 32));
    for (int size : {16, 32, 48, 128, 256}) {
        const QImage drawn = WindowIcon(size);
        const QImage fromSvg = RenderSvg(svg, size);
        ASSERT_EQ(drawn.size(), fromSvg.size());
        // Edge pixels may round differently; the picture may not differ.
        // Both go through QPainter with the same geometry; a few edge pixels
        // may round differently, a changed stroke or colour may not (the
        // label mark alone is a 32nd of the side square).
        EXPECT_LE(DifferentShare(drawn, fromSvg, 16) * size * size, size / 16.0)
            << "at " << size << " pixels";
    }
}

TEST(ApplicationIcon, TheComparisonSeesAnotherPicture) {
    // The same comparison tells the vial (icon 112) from the application
    // icon, so a wrong or empty SVG cannot pass the test above.
    QSvgRenderer svg{QString::fromUtf8(kSvg)};
    ASSERT_TRUE(svg.isValid());
    const QImage vial = qticons::ResourceIcon(112, 64).toImage().convertToFormat(
        QImage::Format_ARGB32_Premultiplied);
    EXPECT_GT(DifferentShare(vial, RenderSvg(svg, 64), 40), 0.2);
    QImage empty(64, 64, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    EXPECT_GT(DifferentShare(empty, RenderSvg(svg, 64), 40), 0.2);
}

TEST(ApplicationIcon, TheBuiltPngsAreTheWindowIcon) {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QString path = QStringLiteral(ZENTROVA_BINARY_DIR "/packaging/icons/%1x%1/apps/"
                                                                "org.zentrova.Zentrova.png")
                                 .arg(size);
        QImage png(path);
        ASSERT_FALSE(png.isNull()) << path.toStdString();
        png = png.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(png.size(), QSize(size, size));
        EXPECT_EQ(DifferentShare(png, WindowIcon(size), 0), 0.0) << "at " << size << " pixels";
    }
}

} // namespace

// The icons are pixmaps: they need a GUI application, on Qt's offscreen
// platform unless another is asked for.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
