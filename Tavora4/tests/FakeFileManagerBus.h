#pragma once

// A session bus of the test's own (a dbus-daemon in a temporary folder, made the process's
// session bus) with, when asked, a file manager stand-in that records each properties request
// and answers it, or answers with an error. The stand-in lives on a thread of its own, so that
// a caller blocked on its answer on the GUI thread gets one.

#include "TempFolder.h"
#include "foundation/FileManagerProperties.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QThread>
#include <QUuid>
#include <memory>

class FakeFileManager : public QDBusVirtualObject {
public:
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        {
            const QMutexLocker lock(&m_mutex);
            m_calls << message.member() + u' ' + message.arguments().value(0).toStringList().join(u',');
        }
        const QDBusMessage reply = failing ? message.createErrorReply(u"org.freedesktop.DBus.Error.Failed"_qs,
                                                                      u"the stand-in refused"_qs)
                                           : message.createReply();
        return connection.send(reply);
    }
    QString introspect(const QString&) const override { return {}; }
    QStringList Calls() {
        const QMutexLocker lock(&m_mutex);
        return m_calls;
    }

    bool failing = false;

private:
    QMutex m_mutex;
    QStringList m_calls;
};

class FakeFileManagerBus {
public:
    FakeFileManagerBus() {
        m_daemon.start(u"dbus-daemon"_qs, {u"--session"_qs, u"--nofork"_qs, u"--print-address=1"_qs,
                                           u"--address=unix:path="_qs + m_folder.Path(u"bus")});
        if (m_daemon.waitForStarted() && m_daemon.waitForReadyRead(10000))
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        m_previous = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
        // A connection to the session bus made before is left for this one.
        QDBusConnection::disconnectFromBus(QString::fromLatin1(CFileManagerProperties::ConnectionName));
    }
    ~FakeFileManagerBus() {
        if (m_standIn) {
            QDBusConnection::disconnectFromBus(m_name);
            m_thread.quit();
            m_thread.wait();
        }
        QDBusConnection::disconnectFromBus(QString::fromLatin1(CFileManagerProperties::ConnectionName));
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_previous);
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }
    FakeFileManagerBus(const FakeFileManagerBus&) = delete;
    FakeFileManagerBus& operator=(const FakeFileManagerBus&) = delete;

    bool Started() const { return !m_address.isEmpty(); }
    // Puts the stand-in on the bus; false when it could not take the file manager's name.
    bool AddFileManager() {
        m_standIn = std::make_unique<FakeFileManager>();
        m_standIn->moveToThread(&m_thread);
        m_thread.start();
        QDBusConnection connection = QDBusConnection::connectToBus(m_address, m_name);
        return connection.isConnected() &&
               connection.registerVirtualObject(QString::fromLatin1(CFileManagerProperties::ObjectPath), m_standIn.get()) &&
               connection.registerService(QString::fromLatin1(CFileManagerProperties::Service));
    }
    FakeFileManager& FileManager() { return *m_standIn; }

private:
    TempFolder m_folder;
    QProcess m_daemon;
    QString m_address;
    QByteArray m_previous;
    QString m_name = u"FakeFileManager-"_qs + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QThread m_thread;
    std::unique_ptr<FakeFileManager> m_standIn;
};
