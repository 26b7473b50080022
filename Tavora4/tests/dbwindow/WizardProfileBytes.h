/*
 * Turns a wizard record into its stored bytes and back through a file in memory, so that tests can
 * compare or alter them.
 */
#pragma once

#include "TQMemFile.h"
#include "dbwindow/DBWizardInfo.h"

#include <QByteArray>
#include <cstring>

// The one-click profile's stored bytes of a record, and a record loaded from bytes.
inline QByteArray StoredProfileBytes(const SDBWizardInfo& info) {
    CTQMemFile file(false, SDBWizardInfo::FileSize, SDBWizardInfo::FileGrowth);
    info.Store(file);
    return QByteArray(reinterpret_cast<const char*>(file.GetBuffer()), int(file.GetFileSize()));
}

inline bool LoadProfileBytes(SDBWizardInfo& info, const QByteArray& bytes) {
    CTQMemFile file(false, SDBWizardInfo::FileSize, SDBWizardInfo::FileGrowth);
    file.SetSize(uint32_t(bytes.size()));
    // With no bytes the copy is skipped, as the buffer may be null, and Load meets an empty file.
    if (!bytes.isEmpty())
        std::memcpy(file.GetBuffer(), bytes.constData(), size_t(bytes.size()));
    file.Rewind();
    return info.Load(file);
}
