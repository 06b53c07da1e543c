// The hand-over between two starts of the viewer by the same user: a local
// socket named from the old window class and the user id, in a directory
// only that user can enter, with the socket itself restricted to the user.
//
// A second start connects and sends a small message: "ZNT1", the length of
// the file part and the length of the text (each 32-bit, big-endian), then
// the text. The first answers with one byte once it has the message, and
// handles it right after.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "platform/SingleInstance.h"

class QLocalServer;
class QLocalSocket;

class QtInstanceChannel : public QObject, public IInstanceChannel {
    Q_OBJECT
public:
    // The longest text a second start may hand over.
    static constexpr quint32 kMaxText = 64 * 1024;

    explicit QtInstanceChannel(const std::string& className);
    ~QtInstanceChannel() override;

    bool FindFirstInstance() override;
    bool Forward(size_t fileLength, const std::string& text) override;
    bool Listen(std::function<void(size_t, const std::string&)> onForwarded) override;

    // The socket's path: $XDG_RUNTIME_DIR when it is this user's private
    // directory, else /tmp/zentrova-<uid> (made private); empty when no
    // private directory can be had.
    QString ServerPath() const;
    // The message for a hand-over, and its reading; false for a malformed or
    // unfinished message (complete is set once enough bytes are there).
    static QByteArray Encode(size_t fileLength, const std::string& text);
    static bool Decode(const QByteArray& bytes, bool& complete, size_t& fileLength,
                       std::string& text);

private:
    void Accept();

    std::string m_className;
    std::unique_ptr<QLocalSocket> m_client;
    QLocalServer* m_server = nullptr;
    std::function<void(size_t, const std::string&)> m_onForwarded;
};
