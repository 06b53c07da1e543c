// The hand-over between two starts: the message on the socket, and two real
// viewer processes, the second handing its command line to the first.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

#include "GuiFixture.h"
#include "platform/qt/QtInstanceChannel.h"

namespace {

// Each row pairs a byte sequence with the two answers Decode must give. Valid but not complete
// means the bytes so far fit the start of a message and the reader should wait for more; not valid
// means that no further bytes could mend it.
TEST(HandOverMessage, IsReadOnlyWhenWholeAndWellFormed) {
    // The number is the length of the file part at the front of the text: "/x/X.CDF" is 8
    // characters, and " -i57" is what follows it.
    const QByteArray good = QtInstanceChannel::Encode(8, "/x/X.CDF -i57");
    struct Case {
        const char* name;
        QByteArray bytes;
        bool valid;
        bool complete;
    };
    QByteArray tooLong = QtInstanceChannel::Encode(0, "");
    tooLong[8] = 0x7F; // a text length far beyond the limit
    // A file part of 3 characters cannot lie within the 2 characters of "ab". Encode writes this
    // without complaint, so the check has to be made by Decode.
    QByteArray fileBeyondText = QtInstanceChannel::Encode(3, "ab");
    QByteArray badMagic = good;
    badMagic[0] = 'X';
    const Case cases[] = {
        {"whole", good, true, true},
        {"empty", QByteArray(), true, false},
        {"magic only", good.left(4), true, false},
        {"header only", good.left(12), true, false},
        {"one byte short", good.left(good.size() - 1), true, false},
        {"one byte more", good + "x", false, false},
        {"bad magic", badMagic, false, false},
        {"bad magic, short", QByteArray("ZX"), false, false},
        {"text too long", tooLong, false, false},
        {"file part beyond the text", fileBeyondText, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both start with values that Decode must overwrite: a row that expects complete to be
        // false fails if Decode leaves it alone, and 99 is no length used here.
        bool complete = true;
        size_t fileLength = 99;
        std::string text;
        EXPECT_EQ(QtInstanceChannel::Decode(c.bytes, complete, fileLength, text), c.valid);
        EXPECT_EQ(complete, c.complete);
        // The length and text are compared only for a complete message; for the other rows the
        // test asks nothing of them.
        if (c.complete) {
            EXPECT_EQ(fileLength, 8u);
            EXPECT_EQ(text, "/x/X.CDF -i57");
        }
    }
}

// The same channel object is asked twice, with only the directory's mode changed in between from
// 0755 to 0700.
TEST(HandOverChannel, LivesInAPrivateDirectory) {
    QTemporaryDir dir;
    const QString open = dir.filePath(QStringLiteral("open"));
    // The mode mkpath gives depends on the process's umask, so it is set explicitly afterwards.
    ASSERT_TRUE(QDir().mkpath(open));
    ::chmod(QFile::encodeName(open).constData(), 0755);
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    // A runtime directory that others may enter is not used.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(open));
    QtInstanceChannel channel(kZentrovaClass);
    const QString path = channel.ServerPath();
    EXPECT_FALSE(path.startsWith(open));
    // The user id in the name keeps the sockets of two users apart, also in the directory used
    // instead: user 1000 gets "/ZentrovaClass-1000".
    EXPECT_TRUE(path.endsWith(QStringLiteral("/ZentrovaClass-%1").arg(getuid())));
    ::chmod(QFile::encodeName(open).constData(), 0700);
    // This holds only if the path is worked out on every call, not kept from the first one.
    EXPECT_TRUE(channel.ServerPath().startsWith(open));
    qputenv("XDG_RUNTIME_DIR", saved);
}

// Reads what a process writes until a line starts with prefix.
bool WaitForLine(QProcess& process, QByteArray& output, const QByteArray& prefix,
                 int milliseconds) {
    // Waits in slices of at most 50 ms, so 10000 ms allows 200 turns. A turn ends early when
    // output arrives.
    for (int waited = 0; waited < milliseconds; waited += 50) {
        process.waitForReadyRead(50);
        // The output is gathered in the caller's array and split anew each turn, so a line that
        // arrives in pieces is still found, and the caller can search the whole text afterwards.
        output += process.readAllStandardOutput();
        for (const QByteArray& line : output.split('\n')) {
            if (line.startsWith(prefix)) {
                return true;
            }
        }
        // Looked at only after reading, so that the last words of a process that has just ended
        // are still searched.
        if (process.state() == QProcess::NotRunning) {
            return false;
        }
    }
    return false;
}

TEST(HandOver, ASecondViewerHandsItsFileAndIonToTheFirstAndEnds) {
    const QString viewer = QStringLiteral(ZENTROVA_BINARY_DIR "/platform/qt/zentrova");
    ASSERT_TRUE(QFileInfo::exists(viewer)) << viewer.toStdString();
    QTemporaryDir dir;
    const QString runtime = dir.filePath(QStringLiteral("run"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    const std::string file = WriteRunFile(dir, "X.CDF");

    // Both viewers get this same environment. The shared runtime directory lets the second find
    // the first, and keeps both away from a viewer the user may have running.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZENTROVA_CONFIG_DIR"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("ZENTROVA_USERS_DIR"), dir.filePath(QStringLiteral("users")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("ZENTROVA_TRACE"), QStringLiteral("1"));

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(viewer, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // The first viewer is ready once its socket is there.
    const QString socket = runtime + QStringLiteral("/ZentrovaClass-%1").arg(getuid());
    bool listening = false;
    // Up to 200 looks 50 ms apart, 10 seconds in all. Waiting for the end serves as the pause, and
    // returns at once if the viewer has already ended.
    for (int i = 0; i < 200 && !listening; ++i) {
        listening = QFileInfo::exists(socket);
        if (!listening) {
            first.waitForFinished(50);
        }
    }
    ASSERT_TRUE(listening) << first.readAllStandardError().toStdString();
    // Only this user may reach it.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(socket).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    // The mask 077 takes the group's and others' bits: 0700 leaves 0, while 0755 would leave 055.
    EXPECT_EQ(st.st_mode & 077, 0u);

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(viewer,
                 {QStringLiteral("-i57"), QStringLiteral("-f") + QString::fromStdString(file)});
    // A second viewer that opened its own window would keep running and fail here.
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(second.readAllStandardOutput().contains("opened"));

    // The first opened the file with the ion text 57.
    QByteArray output;
    const bool opened = WaitForLine(first, output, "zentrova: opened", 10000);
    EXPECT_TRUE(opened) << output.toStdString();
    EXPECT_TRUE(output.contains(QByteArray("zentrova: opened ") + QByteArray::fromStdString(file) +
                                " ion-text 57"))
        << output.toStdString();
    // Taking over the file must not end the first viewer.
    EXPECT_EQ(first.state(), QProcess::Running);

    // Asked to end first, then killed after 5 seconds, so that no viewer is left when the
    // temporary directory is removed.
    first.terminate();
    if (!first.waitForFinished(5000)) {
        first.kill();
        first.waitForFinished(5000);
    }
}

} // namespace
