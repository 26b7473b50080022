#pragma once

#include "Archive.h"
#include "TQMemFile.h"
#include "shell/TQWorkspace.h"

#include <QByteArray>
#include <QString>
#include <cstring>
#include <vector>

// The stored bytes of workspaces: one record, and the workspaces file of a list.
inline QByteArray RecordBytes(const CTQWorkspace& workspace) {
    CTQMemFile mem;
    workspace.StoreToMemFile(mem);
    return QByteArray(reinterpret_cast<const char*>(mem.GetBuffer()), qsizetype(mem.GetFileSize()));
}

inline QByteArray FileBytes(const std::vector<QByteArray>& records, uint32_t count) {
    QByteArray bytes(4, 0);
    std::memcpy(bytes.data(), &count, 4);
    for (const QByteArray& record : records)
        bytes += record;
    return bytes;
}

inline CTQWorkspace WorkspaceOf(const QString& path) {
    CTQWorkspace workspace;
    workspace.m_strDatabase = path;
    return workspace;
}

// Reads one record from bytes; throws what the archive throws.
inline CTQWorkspace ReadRecord(const QByteArray& bytes) {
    CTQMemFile mem;
    mem.SetSize(uint32_t(bytes.size()));
    std::memcpy(mem.GetBuffer(), bytes.constData(), size_t(bytes.size()));
    CTQWorkspace workspace;
    workspace.LoadFromMemFile(mem);
    return workspace;
}

// The paths of a workspaces file, in file order.
inline std::vector<QString> StoredPaths(const QByteArray& file) {
    CTQMemFile mem;
    mem.SetSize(uint32_t(file.size()));
    std::memcpy(mem.GetBuffer(), file.constData(), size_t(file.size()));
    CArchive archive(mem, CArchive::Load);
    uint32_t count = 0;
    archive >> count;
    std::vector<QString> paths;
    for (uint32_t i = 0; i < count; ++i) {
        CTQWorkspace workspace;
        workspace.Serialize(archive);
        paths.push_back(workspace.m_strDatabase + (workspace.m_bReopenable ? u""_qs : u" (off)"_qs));
    }
    return paths;
}
