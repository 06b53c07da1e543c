/*
 * Passes a text from a second start of the program to the first over a local socket. Both sides
 * work out the same path with ServerPath. The second start calls FindFirstInstance, which keeps
 * the open connection, and then Forward, which blocks until it is answered or times out. The first
 * calls Listen and needs a running event loop: Accept gathers bytes per connection until Decode
 * finds a whole message, answers, and queues the callback.
 */
#include "platform/qt/QtInstanceChannel.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kMagic[4] = {'Z', 'N', 'T', '1'};
// Four bytes of magic and two lengths of four bytes each.
constexpr int kHeader = 12;
constexpr int kConnectMs = 1000;
// Used for each of Forward's two waits, so it can block for about 10 seconds in all, and for the
// time Accept gives a connection.
constexpr int kAnswerMs = 5000;

// True when path is a real directory (not a link) of this user that nobody
// else may enter.
bool IsPrivateDirectory(const QByteArray& path) {
    struct stat st {};
    // lstat looks at a link itself instead of following it, so a link fails the directory test
    // below.
    if (lstat(path.constData(), &st) != 0) {
        return false;
    }
    // No permission bit for group or others may be set: 0700 & 077 is 0 and passes, 0750 & 077 is
    // 050 and fails.
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

} // namespace

QtInstanceChannel::QtInstanceChannel(const std::string& className) : m_className(className) {}

QtInstanceChannel::~QtInstanceChannel() = default;

QString QtInstanceChannel::ServerPath() const {
    const QString name =
        QStringLiteral("%1-%2").arg(QString::fromStdString(m_className)).arg(getuid());
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && IsPrivateDirectory(runtime)) {
        return QFile::decodeName(runtime) + QLatin1Char('/') + name;
    }
    const QByteArray fallback = QByteArray("/tmp/zentrova-") + QByteArray::number(getuid());
    // An existing directory is no failure, since an earlier start may have made it; the check
    // below decides whether it is used.
    if (mkdir(fallback.constData(), 0700) != 0 && errno != EEXIST) {
        return {};
    }
    // Someone else's directory of that name, or a link, is not used.
    if (!IsPrivateDirectory(fallback)) {
        return {};
    }
    return QFile::decodeName(fallback) + QLatin1Char('/') + name;
}

// A text of 9 bytes with a file part of 5 gives 12 + 9 = 21 bytes. No limit is checked here;
// Forward tests the text's length first.
QByteArray QtInstanceChannel::Encode(size_t fileLength, const std::string& text) {
    QByteArray bytes(kMagic, 4);
    uchar word[4];
    qToBigEndian(static_cast<quint32>(fileLength), word);
    bytes.append(reinterpret_cast<const char*>(word), 4);
    qToBigEndian(static_cast<quint32>(text.size()), word);
    bytes.append(reinterpret_cast<const char*>(word), 4);
    bytes.append(text.data(), static_cast<qsizetype>(text.size()));
    return bytes;
}

// There are three outcomes: false for a malformed message, true with complete unset when more
// bytes are needed, and true with complete set. Only the last writes fileLength and text.
bool QtInstanceChannel::Decode(const QByteArray& bytes, bool& complete, size_t& fileLength,
                               std::string& text) {
    complete = false;
    // Compares only the bytes that have arrived, so "ZN" may still grow into a message while "ZX"
    // is refused at once.
    const qsizetype have = std::min<qsizetype>(bytes.size(), 4);
    if (bytes.left(have) != QByteArray(kMagic, have)) {
        return false;
    }
    if (bytes.size() < kHeader) {
        return true; // not all there yet
    }
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const quint32 file = qFromBigEndian<quint32>(data + 4);
    const quint32 length = qFromBigEndian<quint32>(data + 8);
    // Tested as soon as the header is there, so an excessive length is refused rather than waited
    // for. A text of exactly kMaxText passes.
    if (length > kMaxText || file > length) {
        return false;
    }
    if (bytes.size() < kHeader + static_cast<qsizetype>(length)) {
        return true;
    }
    // One connection carries one message, so extra bytes make it malformed.
    if (bytes.size() > kHeader + static_cast<qsizetype>(length)) {
        return false;
    }
    complete = true;
    fileLength = file;
    text.assign(bytes.constData() + kHeader, length);
    return true;
}

bool QtInstanceChannel::FindFirstInstance() {
    const QString path = ServerPath();
    if (path.isEmpty()) {
        return false;
    }
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(path);
    if (!socket->waitForConnected(kConnectMs)) {
        return false;
    }
    // Kept open for Forward, which should follow soon: the first instance drops the connection
    // kAnswerMs after accepting it.
    m_client = std::move(socket);
    return true;
}

bool QtInstanceChannel::Forward(size_t fileLength, const std::string& text) {
    if (!m_client || text.size() > kMaxText) {
        return false;
    }
    m_client->write(Encode(fileLength, text));
    if (!m_client->waitForBytesWritten(kAnswerMs)) {
        return false;
    }
    // The first instance answers once it holds the whole message.
    const bool answered = m_client->waitForReadyRead(kAnswerMs) && !m_client->read(1).isEmpty();
    m_client->disconnectFromServer();
    return answered;
}

bool QtInstanceChannel::Listen(std::function<void(size_t, const std::string&)> onForwarded) {
    const QString path = ServerPath();
    if (path.isEmpty()) {
        return false;
    }
    m_onForwarded = std::move(onForwarded);
    m_server = new QLocalServer(this);
    // Only this user may connect.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        // Only an address in use can be cured by removing a stale socket; other errors are final.
        if (m_server->serverError() != QAbstractSocket::AddressInUseError) {
            return false;
        }
        // A socket left by an instance that ended without removing it:
        // nobody answers there, so it may go.
        QLocalSocket probe;
        probe.connectToServer(path);
        // Someone answers, so the socket belongs to a running instance and must stay. The probe
        // sends nothing, and the other side just sees it disconnect.
        if (probe.waitForConnected(kConnectMs)) {
            return false;
        }
        QLocalServer::removeServer(path);
        if (!m_server->listen(path)) {
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, &QtInstanceChannel::Accept);
    return true;
}

void QtInstanceChannel::Accept() {
    // One signal may stand for several waiting connections, so all are taken.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // Shared with the readyRead handler, because a message may arrive in pieces over several
        // calls.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A connection that never finishes its message is dropped.
        QTimer::singleShot(kAnswerMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            bool complete = false;
            size_t fileLength = 0;
            std::string text;
            if (!Decode(*buffer, complete, fileLength, text)) {
                socket->abort();
                return;
            }
            if (!complete) {
                return;
            }
            // Answered before the callback runs, so the sender does not wait while files are
            // opened.
            socket->write("\x01", 1);
            socket->flush();
            socket->disconnectFromServer();
            // Handled after this event: opening may show messages.
            QMetaObject::invokeMethod(
                this,
                [this, fileLength, text] {
                    // Works on its own copies of the values, as the socket and its buffer may be
                    // gone by now.
                    if (m_onForwarded) {
                        m_onForwarded(fileLength, text);
                    }
                },
                Qt::QueuedConnection);
        });
    }
}
