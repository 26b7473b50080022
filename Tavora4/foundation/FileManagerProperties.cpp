/*
 * Sends one blocking D-Bus call that asks the file manager for a file's properties window. The
 * connection is kept under a fixed name and reused by later calls while it stays up.
 */
#include "foundation/FileManagerProperties.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QUrl>

namespace {

// The file manager shows the window itself; it answers at once.
constexpr int ReplyTimeoutMs = 5000;

} // namespace

bool CFileManagerProperties::Show(const QString& path, QString* error) {
    const QString name = QString::fromLatin1(ConnectionName);
    // The address as the environment says now: the bus library would keep the first it read.
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    QDBusConnection bus = address.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)
                                            : QDBusConnection::connectToBus(address, name);
    if (!bus.isConnected() || !bus.interface()) {
        // Connecting under a name already in use gives back the old connection, so a dead one must
        // be dropped here for the next call to connect afresh.
        QDBusConnection::disconnectFromBus(name);
        return false;
    }
    if (!bus.interface()->isServiceRegistered(QString::fromLatin1(Service)).value())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(Service), QString::fromLatin1(ObjectPath),
                                                       QString::fromLatin1(Service), QString::fromLatin1(Method));
    call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    // A timeout also comes back as an error message, so it fills the error text below.
    const QDBusMessage reply = bus.call(call, QDBus::Block, ReplyTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    if (error)
        *error = reply.errorName() + u": "_qs + reply.errorMessage();
    return false;
}
