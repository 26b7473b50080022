#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// One desktop thumbnailer as its ".thumbnailer" file describes it: the command line
// (with the field codes %i input path, %u input URI, %o output path, %s size, %%), the
// program that must exist, and the MIME types it renders.
class KSPIThumbnailerEntry {
public:
    // The entries of every "thumbnailers" folder of $XDG_DATA_DIRS, earlier folders first.
    static std::vector<KSPIThumbnailerEntry> LoadAll();
    // One entry from the text of its file; false when it has no usable command.
    static bool Parse(const QByteArray& text, KSPIThumbnailerEntry& entry);

    bool Handles(const QString& mimeType) const { return m_mimeTypes.contains(mimeType); }
    // The argument vector for one run: the program first, no shell in between.
    QStringList Arguments(const QString& input, const QString& uri, const QString& output,
                          int size) const;
    // True unless TryExec names a program that cannot be found.
    bool IsAvailable() const;

private:
    QStringList m_exec;
    QString m_tryExec;
    QStringList m_mimeTypes;
};
