/*
 * Takes the lock file for the first process and lets a later one send it a path over a local
 * socket. Acquire opens the lock before it touches the socket, while HandOver is the static client
 * side and needs no guard object. The exchange is one UTF-8 line out and "OK" back.
 */
#include "shell/InstanceGuard.h"

#include "TQFileFunctions.h"
#include "TQRuntimeFolder.h"
#include "TQSystemError.h"

#include <QLocalSocket>

namespace {

constexpr char16_t SocketName[] = u"TavoraIsRunning4.socket";
// The limit of each single wait in HandOver, not of the whole exchange.
constexpr int TimeoutMs = 2000;

QString SocketPath() {
    return CInstanceGuard::Folder() + QString::fromUtf16(SocketName);
}

} // namespace

CInstanceGuard::~CInstanceGuard() {
    if (m_server)
        m_server->close();
}

QString CInstanceGuard::Folder() { return TQRuntimeFolder(); }

bool CInstanceGuard::Acquire(OpenHandler handler) {
    const QString folder = Folder();
    // Share mode 0 makes a second open fail with a sharing violation, the one error answered with
    // false. Any other error gives true, without handler or socket.
    if (!m_lock.Open(folder + QString::fromUtf16(LockName), GENERIC_READ | GENERIC_WRITE, 0,
                     OPEN_ALWAYS))
        return TQSystemError::Last() != TQSystemError::SharingViolation;
    m_handler = std::move(handler);
    // A socket left by a copy that crashed is stale: only the lock holder listens.
    QLocalServer::removeServer(SocketPath());
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(m_server.get(), &QLocalServer::newConnection, [this] { OnConnection(); });
    if (!m_server->listen(SocketPath()))
        m_server.reset();
    return true;
}

// One line per connection, answered with "OK" once taken.
void CInstanceGuard::OnConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            // A line may arrive in pieces, so wait for its end, but drop a sender that passes 4096
            // bytes without one.
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > MaxPathBytes)
                    socket->abort();
                return;
            }
            const QByteArray line = socket->readLine().chopped(1);
            if (line.size() > MaxPathBytes) {
                socket->abort();
                return;
            }
            // Answered before the handler runs, so that a slow open does not use up the sender's
            // wait.
            socket->write("OK\n");
            socket->flush();
            socket->disconnectFromServer();
            if (m_handler)
                m_handler(QString::fromUtf8(line));
        });
    }
}

bool CInstanceGuard::HandOver(const QString& path) {
    const QByteArray line = path.toUtf8();
    // A newline inside the path would end the message early.
    if (line.size() > MaxPathBytes || line.contains('\n'))
        return false;
    QLocalSocket socket;
    socket.connectToServer(SocketPath());
    if (!socket.waitForConnected(TimeoutMs))
        return false;
    socket.write(line + '\n');
    if (!socket.waitForBytesWritten(TimeoutMs))
        return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(TimeoutMs))
            return false;
    return socket.readLine().trimmed() == "OK";
}
