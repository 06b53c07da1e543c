// Writes the application icon as PNG files for the hicolor icon theme, from
// the same drawing as the window icon (qticons::ResourceIcon(2)):
//   zentrova-icon-pngs DIR NAME SIZE...
// writes DIR/SIZExSIZE/apps/NAME.png for each SIZE. Runs at build time on
// Qt's offscreen platform, so it needs no display.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/qt/QtIcons.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: zentrova-icon-pngs DIR NAME SIZE...\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QString dir = QFile::decodeName(argv[1]);
    const QString name = QFile::decodeName(argv[2]);
    for (int i = 3; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (*end != '\0' || size < 16 || size > 1024) {
            std::fprintf(stderr, "zentrova-icon-pngs: not an icon size: %s\n", argv[i]);
            return 2;
        }
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(dir).arg(size);
        const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        const QPixmap picture = qticons::ResourceIcon(2, static_cast<int>(size));
        if (!QDir().mkpath(folder) || picture.isNull() || !picture.save(file, "PNG")) {
            std::fprintf(stderr, "zentrova-icon-pngs: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
