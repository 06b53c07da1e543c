// The viewer's entry point: the Qt application, the desktop platform and
// the application object.
#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "app/ZentrovaApp.h"
#include "platform/Files.h"
#include "platform/qt/QtInstanceChannel.h"
#include "platform/qt/QtPlatform.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    // Qt takes the user's locale for the C library too; numbers in data
    // files, settings and dialogs are read and written with '.' as the
    // decimal point, as they always were.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Zentrova"));
    QApplication::setApplicationVersion(QStringLiteral("1.5"));

    // Qt has taken its own options out of argv; the rest form the command
    // line, byte for byte (a file name need not be valid text).
    std::vector<std::string> args(argv + 1, argv + argc);

    QtPlatform platform;
    DiskFileSystem files;
    QtInstanceChannel instance(kZentrovaClass);
    int exitCode = 0;
    {
        CZentrovaApp app;
        app.m_pPlatform = &platform;
        app.m_pFileSystem = &files;
        app.m_pInstance = &instance;
        app.SetCommandLine(args);
        // ZENTROVA_TRACE=1 reports each document opened on standard output,
        // so that scripts and tests can tell what a running viewer did.
        if (const char* trace = std::getenv("ZENTROVA_TRACE"); trace && *trace && *trace != '0') {
            app.m_traceOpen = [](const std::string& line) {
                std::printf("zentrova: %s\n", line.c_str());
                std::fflush(stdout);
            };
        }
        if (app.InitApplication() && app.InitInstance()) {
            exitCode = QApplication::exec();
        } else {
            // A start that handed its command line over has done its work.
            exitCode = app.m_bForwarded ? 0 : 1;
        }
        // The windows go first: they hold the views, which hold documents of
        // the application's templates.
        platform.DestroyAll();
        app.ExitInstance();
    }
    return exitCode;
}
