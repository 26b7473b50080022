#pragma once

#include <QByteArray>
#include <QMimeData>
#include <QStringList>
#include <utility>

// The formats a drag or a copy offers, with the file list ("text/uri-list") kept as the
// bytes it was written in. QMimeData::setData would parse such a list into one QUrl a line
// and encode every one of them again each time the list is read, which for a drag of a
// hundred thousand files costs several times the writing of the list; read as QUrls
// (urls()), the bytes give the same list.
class CFileListMimeData : public QMimeData {
public:
    // The list's bytes; an empty list offers none.
    void SetFileList(QByteArray list) { m_fileList = std::move(list); }

    bool hasFormat(const QString& mimeType) const override;
    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    bool IsFileList(const QString& mimeType) const;

    QByteArray m_fileList;
};
