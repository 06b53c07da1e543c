/*
 * Renders one picture request into the bytes of a PNG, SVG or PDF, built in memory. Render rejects
 * an empty size, starts a Qt application first if the renderer is headless, then opens a painter
 * on the device for the requested format. All three formats go through the same Paint step, which
 * wraps the painter in a QtPainterDC and passes it to the request's draw callback. A failure
 * returns no bytes and, where the caller gave a string, the reason.
 */
#include "platform/qt/QtPictureRenderer.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/qt/QtPainterDC.h"

namespace {

QColor ToQColor(COLORREF c) {
    return QColor(static_cast<int>(GetRValue(c)), static_cast<int>(GetGValue(c)),
                  static_cast<int>(GetBValue(c)));
}

Bytes ToBytes(const QByteArray& data) {
    return Bytes(data.begin(), data.end());
}

// Draws the request on an active painter whose device is `size` pixels.
void Paint(QPainter& painter, QSize size, const PictureRequest& request) {
    if (request.background) {
        painter.fillRect(QRect(QPoint(0, 0), size), ToQColor(*request.background));
    }
    // The surface's destructor flushes through the painter, so the painter must stay active until
    // Paint returns.
    QtPainterDC dc(&painter, size);
    if (request.draw) {
        request.draw(dc);
    }
}

// Starts an offscreen Qt application once, for a program that has none.
void EnsureApplication() {
    if (QCoreApplication::instance()) {
        return;
    }
    // The platform is chosen while QGuiApplication is constructed, so this must come first; a
    // value already set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // A tool's standard error is for its own messages; Qt's notes about the
    // session it runs in (no runtime directory, no display) are not.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", qPrintable(text));
        }
    });
    // QGuiApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "zentrova-cli";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
    // Qt takes the user's locale for the C library; numbers stay with '.'.
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace

QtPictureRenderer& QtPictureRenderer::Headless() {
    static QtPictureRenderer renderer;
    renderer.m_headless = true;
    return renderer;
}

std::optional<Bytes> QtPictureRenderer::Render(const PictureRequest& request, std::string* error) {
    const auto fail = [error](const char* why) -> std::optional<Bytes> {
        if (error) {
            *error = why;
        }
        return std::nullopt;
    };
    const QSize size(request.pixels.cx, request.pixels.cy);
    // Written as a negated comparison so that a NaN resolution is refused too.
    if (size.width() <= 0 || size.height() <= 0 || !(request.pixelsPerMm > 0.0)) {
        return fail("the picture has no size");
    }
    if (m_headless) {
        EnsureApplication();
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);

    switch (request.format) {
    case PictureFormat::Png: {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) {
            return fail("there is not enough memory for an image of that size");
        }
        // A new QImage holds uninitialised pixels, which would show wherever a request without a
        // background draws nothing.
        image.fill(Qt::transparent);
        // At 3.78 pixels per mm this gives 3780 dots per metre, which the surface's GetDeviceCaps
        // reports as 96 dpi.
        const int dotsPerMeter = static_cast<int>(std::lround(request.pixelsPerMm * 1000.0));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        {
            // The inner block ends the painter before the image is saved.
            QPainter painter(&image);
            Paint(painter, size, request);
        }
        if (!image.save(&buffer, "PNG")) {
            return fail("the PNG image could not be encoded");
        }
        break;
    }
    case PictureFormat::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        // Pixels per inch, at 25.4 mm to the inch: 3.78 gives 96.
        svg.setResolution(static_cast<int>(std::lround(request.pixelsPerMm * 25.4)));
        svg.setTitle(QStringLiteral("Chromatogram"));
        QPainter painter;
        if (!painter.begin(&svg)) {
            return fail("the SVG document could not be started");
        }
        Paint(painter, size, request);
        // Ending the painter completes the document, so it must happen before the buffer is closed
        // and its bytes copied.
        painter.end();
        break;
    }
    case PictureFormat::Pdf: {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(static_cast<int>(std::lround(request.pixelsPerMm * 25.4)));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        // The page takes the picture's physical size: 800 pixels at 4 per mm make 200 mm.
        // ExactMatch keeps it from snapping to a standard size close by.
        pdf.setPageSize(QPageSize(
            QSizeF(size.width() / request.pixelsPerMm, size.height() / request.pixelsPerMm),
            QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        pdf.setTitle(QStringLiteral("Chromatogram"));
        pdf.setCreator(QStringLiteral("Zentrova"));
        QPainter painter;
        if (!painter.begin(&pdf)) {
            return fail("the PDF document could not be started");
        }
        Paint(painter, size, request);
        painter.end();
        break;
    }
    }
    buffer.close();
    return ToBytes(data);
}
