// The real viewer in the test process: the Qt platform, the disk, and the
// application started on a private settings directory. Message boxes are
// answered and recorded, so no test waits for a user.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/ZentrovaApp.h"
#include "platform/Files.h"
#include "platform/qt/QtMainWindow.h"
#include "platform/qt/QtPlatform.h"

// Closes every message box shortly after it opens and keeps its text.
class MessageBoxAnswerer {
public:
    MessageBoxAnswerer() {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                m_texts.push_back(box->text().toStdString());
                box->done(QMessageBox::Ok);
            }
        });
        m_timer.start();
    }
    std::vector<std::string> m_texts;

private:
    QTimer m_timer;
};

// A data file that opens and draws: a copy of the bundled example run
// EXAMPLE1.CDF under the given name.
inline std::string WriteRunFile(const QTemporaryDir& dir, const std::string& name) {
    const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
    DiskFileSystem disk;
    std::unique_ptr<CFile> example = disk.Open(ZENTROVA_SOURCE_DIR "/examples/EXAMPLE1.CDF");
    EXPECT_NE(example, nullptr) << "the example run is missing";
    disk.WriteFile(path, example ? example->Data() : Bytes{});
    return path;
}

struct GuiFixture {
    QTemporaryDir dir;
    MessageBoxAnswerer answers;
    QtPlatform platform;
    DiskFileSystem files;
    std::unique_ptr<CZentrovaApp> app = std::make_unique<CZentrovaApp>();
    // "opened <path>" with the number of child windows at that moment.
    std::vector<std::pair<std::string, int>> opened;

    GuiFixture() {
        app->m_pPlatform = &platform;
        app->m_pFileSystem = &files;
        app->m_locations = {dir.filePath("config/zentrova.ini").toStdString(),
                            dir.filePath("users").toStdString()};
        app->m_traceOpen = [this](const std::string& line) {
            opened.emplace_back(line, static_cast<int>(Window()->ChildFrames().size()));
        };
    }
    ~GuiFixture() {
        platform.DestroyAll();
        app.reset();
    }
    bool Start(const std::string& commandLine) {
        app->m_strCommandLine = commandLine;
        return app->InitInstance();
    }
    QtMainWindow* Window() const { return platform.MainWindow(); }
};

// Calls act with the first modal dialog that comes up, from the event loop
// that shows it. A timer looks every 10 ms, so that long work run before the
// dialog, which lets events through while its progress shows, only sees a
// look that finds nothing.
inline void WhenModalShows(std::function<void(QWidget*)> act, int milliseconds = 10000) {
    auto* timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act), waited, milliseconds] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && (*waited += 10) <= milliseconds) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        if (!modal) {
            ADD_FAILURE() << "no dialog came up";
            return;
        }
        act(modal);
    });
    timer->start(10);
}

// Processes events for a while, or until done says so.
template <class Done> bool WaitFor(Done done, int milliseconds = 3000) {
    for (int waited = 0; waited < milliseconds; waited += 10) {
        if (done()) {
            return true;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        // Windows closed with deleteLater go now, as in the main loop.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(5);
    }
    return done();
}
