#pragma once

#include "TQBase.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// The contents of one shortcut: a desktop entry's program, its arguments in the entry's
// own quoting (field codes such as "%F" kept) and the texts and keys around them.
class CShellLinkInfo : public CTQBase {
public:
    static constexpr int ShowNormal = 5;

    const QString& GetPath() const { return m_path; }
    void SetPath(const QString& path) { m_path = path; }
    // Item-id lists exist only in the Windows shell: a desktop entry has none.
    const void* GetIDList() const { return nullptr; }
    const QString& GetArguments() const { return m_arguments; }
    void SetArguments(const QString& arguments) { m_arguments = arguments; }
    const QString& GetDescription() const { return m_description; }
    void SetDescription(const QString& description) { m_description = description; }
    uint16_t GetHotKey() const { return m_hotKey; }
    void SetHotKey(uint16_t hotKey) { m_hotKey = hotKey; }
    const QString& GetIconPath() const { return m_iconPath; }
    void SetIconPath(const QString& iconPath) { m_iconPath = iconPath; }
    int GetIconIndex() const { return m_iconIndex; }
    void SetIconIndex(int index) { m_iconIndex = index; }
    int GetShowCommand() const { return m_showCommand; }
    void SetShowCommand(int command) { m_showCommand = command; }
    const QString& GetWorkingDirectory() const { return m_workingDirectory; }
    void SetWorkingDirectory(const QString& folder) { m_workingDirectory = folder; }

    // The entry's command line: the program, quoted where it must be, and the arguments.
    QString ExecLine() const;
    // The argument vector that starts the program on the files, run without a shell:
    // "%f" and "%u" become the first file, "%F" and "%U" all of them, other field codes
    // are dropped, and the files are appended when the arguments name none. Empty when
    // the command line cannot be split.
    QStringList MakeCommand(const QStringList& files) const;

private:
    QString m_path;
    QString m_arguments;
    QString m_description;
    uint16_t m_hotKey = 0;
    QString m_iconPath;
    int m_iconIndex = 0;
    int m_showCommand = ShowNormal;
    QString m_workingDirectory;
};
