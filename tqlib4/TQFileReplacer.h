#pragma once

#include <QByteArrayView>
#include <QString>

// Replaces a file without ever leaving a part of it behind: the new content is written
// to a temporary file beside the target, forced to disk and renamed over the target on
// Commit. Until then the target is untouched; a replacer destroyed without Commit
// removes its temporary file. Failures throw CTQException (10200 create, 10210 write,
// 10204 flush, 10202 close); a read-only target (no owner write bit) cannot be
// replaced (10200, access denied). The new file keeps the permissions of the file it
// replaces; a path that is a link replaces the file the link points to.
class CTQFileReplacer {
public:
    explicit CTQFileReplacer(const QString& path);
    ~CTQFileReplacer();
    CTQFileReplacer(const CTQFileReplacer&) = delete;
    CTQFileReplacer& operator=(const CTQFileReplacer&) = delete;

    void Write(QByteArrayView bytes);
    void Commit();

private:
    void CloseTemp();

    QByteArray m_target;
    QByteArray m_temp;
    int m_fd = -1;
};
