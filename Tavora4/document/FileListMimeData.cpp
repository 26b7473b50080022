/*
 * Answers for the stored file list itself and leaves every other format to QMimeData.
 */
#include "document/FileListMimeData.h"

#include "document/TQOleDataSource.h"

bool CFileListMimeData::IsFileList(const QString& mimeType) const {
    return !m_fileList.isEmpty() && mimeType == QLatin1String(CTQOleDataSource::FileListFormat);
}

bool CFileListMimeData::hasFormat(const QString& mimeType) const {
    return IsFileList(mimeType) || QMimeData::hasFormat(mimeType);
}

QStringList CFileListMimeData::formats() const {
    QStringList offered = QMimeData::formats();
    // The base class names this format too if it was set there; the check keeps it from being
    // offered twice.
    if (!m_fileList.isEmpty() && !offered.contains(QLatin1String(CTQOleDataSource::FileListFormat)))
        offered << QString::fromLatin1(CTQOleDataSource::FileListFormat);
    return offered;
}

QVariant CFileListMimeData::retrieveData(const QString& mimeType, QMetaType type) const {
    // The stored bytes win over base data of the same format and go out as a QByteArray, whatever
    // type is asked for.
    if (IsFileList(mimeType))
        return m_fileList;
    return QMimeData::retrieveData(mimeType, type);
}
