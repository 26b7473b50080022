#pragma once

#include "ShellTestEnvironment.h"
#include "shell/SplashWnd.h"
#include "shell/TavoraApp.h"

#include <QFile>
#include <QString>
#include <chrono>

// A fresh user for whole starts: besides the shell's folders a state folder for the log
// and a runtime folder for the instance lock, and a splash that closes at once.
class StartupEnvironment : public ShellTestEnvironment {
public:
    StartupEnvironment() {
        Set("XDG_STATE_HOME", StateHome());
        Set("XDG_RUNTIME_DIR", Home() + u"/run"_qs);
        QFile::setPermissions(Home() + u"/run"_qs, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        CSplashWnd::SetCloseDelay(std::chrono::milliseconds(1));
    }
    ~StartupEnvironment() { CSplashWnd::SetCloseDelay(std::chrono::seconds(10)); }

    QString StateHome() const { return Home() + u"/.local/state"_qs; }
    QString LogFolder() const { return StateHome() + u"/Kestrane/Tavora4/"_qs; }
    QString RuntimeFolder() const { return Home() + u"/run/Kestrane/Tavora4/"_qs; }
};

// The text of a log file of the application (UTF-16LE after its mark).
inline QString ReadLogFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 2)
        return QString();
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                              (bytes.size() - 2) / 2);
}
