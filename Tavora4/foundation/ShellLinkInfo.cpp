/*
 * Joins a shortcut's program and arguments into one command line, then splits that line again to
 * put files into its field codes.
 */
#include "foundation/ShellLinkInfo.h"

#include "foundation/DesktopExecLine.h"

QString CShellLinkInfo::ExecLine() const {
    const QString program = CDesktopExecLine::Quote(m_path);
    return m_arguments.isEmpty() ? program : program + u' ' + m_arguments;
}

QStringList CShellLinkInfo::MakeCommand(const QStringList& files) const {
    const std::optional<QStringList> words = CDesktopExecLine::Split(ExecLine());
    return words ? CDesktopExecLine::Expand(*words, files) : QStringList();
}
