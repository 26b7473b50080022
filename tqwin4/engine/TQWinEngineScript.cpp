// The database script kept beside the database: loaded whole, and stored so that a crash
// at any moment leaves a readable script wherever there was one, with the version before
// it kept under ".tqs_".
#include "TQWinEngine.h"

#include "TQCoreResultCodes.h"
#include "TQException.h"
#include "TQFile.h"
#include "TQFileFunctions.h"
#include "TQFileReplacer.h"
#include "TQMemFile.h"
#include "TQPathFunctions.h"
#include "TQResultCodes.h"
#include "TQScriptDef.h"

#include <QFile>
#include <cerrno>
#include <unistd.h>

namespace {

constexpr uint32_t ScriptMissing = 15500;
constexpr uint32_t ScriptInvalid = 15501;

// The database's folder and base name with the extension.
QString ScriptFileName(const QString& database, QStringView extension) {
    QString drive, folder, name;
    SplitPathEx(database, &drive, &folder, &name, nullptr);
    QString path = drive + folder;
    AddTrailingSlash(path);
    path += name;
    path += extension;
    return path;
}

// Makes `previous` the present script: a second link to it where the file system has
// links, a copy where it has none (vfat). The script itself stays in place until the new
// one is renamed over it.
void KeepPrevious(const QString& script, const QString& previous) {
    const QByteArray from = QFile::encodeName(script);
    const QByteArray to = QFile::encodeName(previous);
    if (::unlink(to.constData()) != 0 && errno != ENOENT)
        TQ_THROW(TQErr::FileWrite, errno);
    if (!FileExists(script) || ::link(from.constData(), to.constData()) == 0)
        return;
    if (!QFile::copy(script, previous))
        TQ_THROW(TQErr::FileWrite, errno);
}

} // namespace

uint32_t CTQWinEngine::LoadScript(CTQScriptDef& def, const QString&) {
    def.Clear(false);
    if (!IsOpen())
        return TQCoreErr::NotOpen;
    const QString path = ScriptFileName(GetNameAndPath(), u".tqs");
    if (!FileExists(path))
        return ScriptMissing;
    uint32_t result = TQErr::Ok;
    try {
        CTQFile file;
        file.Open(path, true, false);
        file >> def;
        file.Close();
        if (def.Magic != CTQScriptDef::StoredMagic)
            result = ScriptInvalid;
    } catch (...) {
        result = CaughtAsUnknown(__LINE__);
    }
    if (result != TQErr::Ok)
        def.Clear(false);
    return result;
}

uint32_t CTQWinEngine::StoreScript(CTQScriptDef& def) {
    if (!IsOpen())
        return TQCoreErr::NotOpen;
    const QString database = GetNameAndPath();
    const QString script = ScriptFileName(database, u".tqs");
    try {
        ++def.StoreCounter;
        CTQMemFile record(false, 4096, 4096);
        record << def;
        CTQFileReplacer replacer(script);
        replacer.Write(QByteArrayView(record.GetBuffer(), qsizetype(record.GetFileSize())));
        KeepPrevious(script, ScriptFileName(database, u".tqs_"));
        replacer.Commit();
        return TQErr::Ok;
    } catch (...) {
        return Caught(__LINE__, TQErr::Unknown);
    }
}
