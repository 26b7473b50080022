// The catalog engine's numbered settings and the small look-ups passed through to it.
#include "TQWinEngine.h"

#include "TQResultCodes.h"
#include "TQURI.h"

// The setting calls answer with a bool, not a TQErr code, and the window is told nothing.
bool CTQWinEngine::SetSetting(uint32_t id, const CTQMemFile& file, bool compress) {
    return m_engine.SetSetting(id, file, compress);
}

bool CTQWinEngine::SetSetting(uint32_t id, const KSBlob& blob, bool compress) {
    return m_engine.SetSetting(id, blob, compress);
}

bool CTQWinEngine::SetSetting(uint32_t id, const void* data, uint32_t length, bool compress) {
    return m_engine.SetSetting(id, data, length, compress);
}

bool CTQWinEngine::GetSetting(uint32_t id, CTQMemFile& file) {
    return m_engine.GetSetting(id, file);
}

bool CTQWinEngine::GetSetting(uint32_t id, KSBlob& blob) {
    return m_engine.GetSetting(id, blob);
}

bool CTQWinEngine::GetSetting(uint32_t id, void* buffer, uint32_t length) {
    return m_engine.GetSetting(id, buffer, length);
}

bool CTQWinEngine::HasSetting(uint32_t id) {
    return m_engine.HasSetting(id);
}

bool CTQWinEngine::DeleteSetting(uint32_t id) {
    return m_engine.DeleteSetting(id);
}

uint32_t CTQWinEngine::GetFullName(uint32_t file, QString& name, bool noProtocol) {
    // Cleared first, so that a missing file or folder leaves the caller with an empty name and not
    // an old one.
    name.clear();
    CTQCatFile record;
    uint32_t result = m_engine.GetFile(file, record);
    if (result != TQErr::Ok)
        return result;
    CTQFolder folder;
    result = m_engine.GetFolder(record.Properties().FolderOid, folder);
    if (result != TQErr::Ok)
        return result;
    // The two parts are joined with no separator added, so the folder's text has to end in one:
    // "/pics/" and "a.jpg" give "/pics/a.jpg", while "/pics" would give "/picsa.jpg".
    name = (noProtocol ? folder.URI().NoProtocol() : folder.URI().AsString()) +
           record.Properties().Name;
    return TQErr::Ok;
}
