#pragma once

#include "QDLLogfile.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TempFolder.h"
#include "shell/TavoraApp.h"

#include <QDir>
#include <QString>
#include <gtest/gtest.h>
#include <vector>

// A user of its own for the shell's tests: home, data and configuration folders in a
// fresh folder, the profile there, the application's log in a file of its own, and a
// message box that records each text and answers OK.
class ShellTestEnvironment {
public:
    ShellTestEnvironment() {
        Set("HOME", Home());
        Set("XDG_DATA_HOME", DataHome());
        Set("XDG_CONFIG_HOME", ConfigHome());
        CTQProfile::SetFile(ConfigHome() + u"/Kestrane/Tavora4.conf"_qs);
        EXPECT_TRUE(m_log.Open(m_folder.Path(u"test.log"), 9));
        CTavoraApp::SetLogFile(&m_log);
        m_previousBox = TQMessageBox::SetHandler([this](const QString& text, uint32_t, uint32_t) {
            m_boxes.push_back(text);
            return IDOK;
        });
    }
    ~ShellTestEnvironment() {
        TQMessageBox::SetHandler(m_previousBox);
        CTavoraApp::SetLogFile(nullptr);
        CTQProfile::SetFile(QString());
        for (auto saved = m_saved.rbegin(); saved != m_saved.rend(); ++saved) {
            if (saved->second.isNull())
                qunsetenv(saved->first);
            else
                qputenv(saved->first, saved->second);
        }
    }
    ShellTestEnvironment(const ShellTestEnvironment&) = delete;
    ShellTestEnvironment& operator=(const ShellTestEnvironment&) = delete;

    QString Home() const { return m_folder.Folder() + u"/home"_qs; }
    QString DataHome() const { return Home() + u"/.local/share"_qs; }
    QString ConfigHome() const { return Home() + u"/.config"_qs; }
    // The application-data folder the shell computes under this environment.
    QString AppData() const { return DataHome() + u"/Kestrane/Tavora4/"_qs; }
    QString Documents() const { return Home() + u"/Documents"_qs; }

    QString LogText() {
        m_log.Flush();
        const QByteArray bytes = ReadFile(m_folder.Path(u"test.log"));
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                  (bytes.size() - 2) / 2);
    }
    qsizetype CountInLog(const QString& text) { return LogText().count(text); }
    const std::vector<QString>& Boxes() const { return m_boxes; }

    // Points the variable at the folder, made unless told otherwise.
    void Set(const char* name, const QString& value, bool make = true) {
        m_saved.emplace_back(name, qgetenv(name));
        if (make)
            QDir().mkpath(value);
        qputenv(name, QFile::encodeName(value));
    }

private:
    TempFolder m_folder;
    CQDLLogfile m_log;
    TQMessageBox::Handler m_previousBox;
    std::vector<QString> m_boxes;
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};
