// The viewer's entry point: the Qt application, the desktop platform and
// the application object.
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "ZentrovaVersion.h"
#include "app/ZentrovaApp.h"
#include "platform/Files.h"
#include "platform/qt/QtInstanceChannel.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtViewWidget.h"

namespace {

// "--version" and "--help" alone on the command line are answered before Qt
// starts, so that they work without a display. Anything else, a file named
// like them included when other arguments come with it, is the viewer's
// command line.
bool AnswerAlone(int argc, char** argv) {
    if (argc != 2) {
        return false;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("zentrova %s (commit %s)\n", ZENTROVA_VERSION, ZENTROVA_COMMIT);
        return true;
    }
    if (std::strcmp(argv[1], "--help") == 0) {
        std::printf("usage: zentrova [FILE]\n"
                    "       zentrova [-iMASS] [-uUSER] [-fFILE]\n"
                    "\n"
                    "Shows GC and GC/MS data files, each in a window of its own.\n"
                    "  -iMASS   the ion mass that new windows on GC/MS runs show\n"
                    "  -uUSER   keep the display settings in USER's own settings file\n"
                    "  -fFILE   the file to open\n"
                    "Without an option the whole command line names the file. A running\n"
                    "Zentrova of the same user is handed the command line instead.\n"
                    "  --version  show the version and the commit of the build\n"
                    "  --help     show this text\n"
                    "See zentrova(1).\n");
        return true;
    }
    return false;
}

// ZENTROVA_FIRST_PICTURE=1, for timing the start: once the first picture
// is on the screen (a view's drawn chromatogram, or without a file the empty
// main window) the viewer prints how long that took since main began and
// quits. bench/first-picture times whole runs of it.
class FirstPictureWatch : public QObject {
public:
    FirstPictureWatch(bool withFile, const QElapsedTimer& started)
        : m_clock(started), m_withFile(withFile) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen && IsPicture(watched)) {
            m_seen = true;
            // After this paint has been delivered.
            QTimer::singleShot(0, [this] {
                std::printf("first picture %lld ms\n", static_cast<long long>(m_clock.elapsed()));
                std::fflush(stdout);
                QApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool IsPicture(QObject* watched) const {
        if (m_withFile) {
            const auto* view = dynamic_cast<QtViewWidget*>(watched);
            return view && !view->NeedsDrawing() && !view->Picture().isNull();
        }
        return watched->parent() && qobject_cast<QMdiArea*>(watched->parent());
    }

    QElapsedTimer m_clock;
    bool m_withFile;
    bool m_seen = false;
};

} // namespace

int main(int argc, char** argv) {
    if (AnswerAlone(argc, argv)) {
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    QElapsedTimer started;
    started.start();
    QApplication qapp(argc, argv);
    // Qt takes the user's locale for the C library too; numbers in data
    // files, settings and dialogs are read and written with '.' as the
    // decimal point, as they always were.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Zentrova"));
    QApplication::setApplicationVersion(QStringLiteral(ZENTROVA_VERSION));
    // The desktop entry's name, so that a desktop shell ties the windows to
    // the entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zentrova.Zentrova"));

    // Qt has taken its own options out of argv; the rest form the command
    // line, byte for byte (a file name need not be valid text).
    std::vector<std::string> args(argv + 1, argv + argc);

    std::unique_ptr<FirstPictureWatch> firstPicture;
    if (const char* watch = std::getenv("ZENTROVA_FIRST_PICTURE"); watch && *watch == '1') {
        firstPicture = std::make_unique<FirstPictureWatch>(!args.empty(), started);
        qapp.installEventFilter(firstPicture.get());
    }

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
