/*
 * Keeps the "Globals" and "User" variable tables, their parser and the file that stores both. Load
 * works in layers: folder settings go in first, the stored file is read over them, and the values
 * that belong to this run come last. WriteFile stores both tables, and Store also releases them.
 * The parser is given plain pointers to the tables, so they must outlive it or be taken out first,
 * as Release does. Exceptions that reach Load or WriteFile are logged and turned into false.
 */
#include "shell/GlobalVariables.h"

#include "QDLLogfile.h"
#include "TQException.h"
#include "TQFile.h"
#include "TQFileReplacer.h"
#include "TQFormat.h"
#include "TQMemFile.h"
#include "TQProperty.h"
#include "TQResultCodes.h"
#include "TQStringTable.h"
#include "TQVersionInfo.h"
#include "res/Tavora4Strings.h"
#include "shell/GlobalVarSources.h"
#include "variables/TQVar.h"
#include "variables/TQVarParser.h"
#include "variables/TQVarTable.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr uint32_t AppTitleId = 57344;

// The descriptions of the application variables.
const TQStringTable::Registrar Texts(u"Tavora4"_qs, {
    {49000, u"The name of the application"},
    {49001, u"The application version"},
    {49002, u"Your personal folder. This directory is used to store personal settings and presets"},
    {49003, u"This directory contains bitmaps, backgrounds and textures used in various modules"},
    {49004, u"The current system time in the format HH:MM"},
    {49005, u"The current system time in the format HH:MM.SS"},
    {49006, u"Short representation of the current date"},
    {49007, u"Long representation of the current date"},
    {49008, u"The folder that contains your application installation"},
    {49009, u"General storage location for exported files"},
    {49010, u"The current yYear represented by full four digits"},
    {49011, u"The current month as its full name"},
    {49012, u"The current month as digits with leading zero for single-digit months"},
    {49013, u"The current day of week as its full name"},
    {49014, u"The current day of month as digits with leading zero for single-digit days"},
    {49015, u"The folder that contains your Tavora scripts"},
    {49016, u"The offline cache root folder"},
});

// The date and time variables with their kinds and description ids, in the order they
// are added.
struct SMomentVar {
    const char16_t* name;
    // The type alone describes such a variable; AddApplicationVariables gives it an empty property
    // as its value.
    EVarType type;
    uint32_t descriptionId;
};

constexpr SMomentVar MomentVars[] = {
    {u"Application.TimeNoSec", vtTimeNoSec, 49004}, {u"Application.Time", vtTime, 49005},
    {u"Application.DateShort", vtDateShort, 49006}, {u"Application.DateLong", vtDateLong, 49007},
    {u"Application.Year", vtYear, 49010},           {u"Application.Month", vtMonth, 49011},
    {u"Application.MonthNum", vtMonthNum, 49012},   {u"Application.Day", vtDay, 49013},
    {u"Application.DayNum", vtDayNum, 49014},
};

QString Text(uint32_t id) {
    // The strings are registered before the lookup, because AppTitleId is not among the
    // descriptions above. An id without a text gives an empty string.
    RegisterTavora4Strings();
    return TQStringTable::Lookup(id).value_or(QString());
}

QString WithSlash(const QString& folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

void SetTextVar(CTQVarTable& table, const char16_t* name, const QString& value,
                uint32_t descriptionId) {
    CTQProperty text;
    text.SetString(value);
    table.SetVar(std::make_unique<CTQVar>(QString::fromUtf16(name), text, Text(descriptionId),
                                          vtValue, false));
}

// A program file without a readable version record gives an empty version, not an error.
QString ProgramVersion(const QString& programFile) {
    SFileVersionInfo info;
    return GetFileVersionInfoRecord(programFile, info)
               ? CGlobalVariables::FormatFileVersion(info.fixedInfo)
               : QString();
}

} // namespace

CGlobalVariables::CGlobalVariables(const QString& appDataFolder, CQDLLogfile* log)
    : m_appDataFolder(WithSlash(appDataFolder)), m_log(log) {}

CGlobalVariables::~CGlobalVariables() {
    Release();
}

QString CGlobalVariables::GetFilePath() const {
    return m_appDataFolder + QString::fromUtf16(FileName);
}

QString CGlobalVariables::FormatFileVersion(const STQFixedFileInfo& info) {
    return TQFormat(u"%d.%d.%d.%d", int(info.fileVersionMS >> 16), int(info.fileVersionMS & 0xFFFF),
                    int(info.fileVersionLS >> 16), int(info.fileVersionLS & 0xFFFF));
}

bool CGlobalVariables::Load(const SGlobalVarSources& sources) {
    try {
        // An existing table is kept and refilled, because the parser from an earlier load still
        // points to it.
        if (!m_globals)
            m_globals = std::make_unique<CTQVarTable>(u"Globals"_qs);
        if (!m_user)
            m_user = std::make_unique<CTQVarTable>(u"User"_qs);
        // The order decides which value wins. A stored folder replaces the one from sources, while
        // a stored Application.Version from an earlier run is overwritten with the version read
        // from the program file.
        AddFolderVariables(OutputFolder(), sources);
        LoadFileOrDefaults();
        AddApplicationVariables(sources);
        if (!m_parser) {
            m_parser = std::make_unique<CTQVarParser>();
            m_parser->AddTable(m_globals.get());
            m_parser->AddTable(m_user.get());
        }
        return true;
    } catch (...) {
        LogCurrentException();
        return false;
    }
}

// The per-user folder's "Output", created when missing; the per-user folder itself when
// it cannot be.
QString CGlobalVariables::OutputFolder() const {
    const QString output = m_appDataFolder + u"Output"_qs;
    // mkpath also succeeds when the folder already exists.
    return QDir().mkpath(output) ? output : m_appDataFolder;
}

void CGlobalVariables::AddFolderVariables(const QString& outputFolder,
                                          const SGlobalVarSources& sources) {
    SetTextVar(*m_globals, u"Application.OutputFolder", outputFolder, 49009);
    SetSettingsFolders(sources);
}

void CGlobalVariables::SetSettingsFolders(const SGlobalVarSources& sources) {
    // Before the first load and after a release there is no table to update.
    if (!m_globals)
        return;
    SetTextVar(*m_globals, u"Application.Templates", WithSlash(sources.presetFolder), 49002);
    SetTextVar(*m_globals, u"Application.Bitmaps", WithSlash(sources.bitmapsFolder), 49003);
    SetTextVar(*m_globals, u"Application.ScriptFolder", WithSlash(sources.scriptFolder), 49015);
}

// A stored "Globals" record replaces the folder variables; a missing, unreadable or
// damaged file leaves "User" empty. Neither is a failure of the load.
void CGlobalVariables::LoadFileOrDefaults() {
    const QString path = GetFilePath();
    if (CTQFile::FileExists(path)) {
        try {
            CTQFile file;
            file.Open(path, true, false);
            // The tables are read in the order in which WriteFile writes them. If the second read
            // fails, "Globals" keeps what it has read and only "User" is emptied below.
            if (m_globals->Serialize(&file, false) && m_user->Serialize(&file, false))
                return;
        } catch (...) {
            LogCurrentException();
        }
        if (m_log)
            m_log->AddError(u"Failed to load global variables!");
    }
    // On a repeated load the table may still hold the variables of the previous one.
    m_user->RemoveAll();
    if (m_log)
        m_log->AddInformal(u"Setting default values for global variables!", 2);
}

// The variables that take fresh values at every load, over their stored copies.
void CGlobalVariables::AddApplicationVariables(const SGlobalVarSources& sources) {
    const QFileInfo program(sources.programFile);
    SetTextVar(*m_globals, u"Application.Name", Text(AppTitleId), 49000);
    SetTextVar(*m_globals, u"Application.Version", ProgramVersion(sources.programFile), 49001);
    // absolutePath gives the folder without the file name, so "/opt/app/program" becomes
    // "/opt/app/" here.
    SetTextVar(*m_globals, u"Application.Folder", WithSlash(program.absolutePath()), 49008);
    SetTextVar(*m_globals, u"Application.OfflineCacheFolderRoot", sources.cacheFolder, 49016);
    for (const SMomentVar& moment : MomentVars)
        m_globals->SetVar(std::make_unique<CTQVar>(QString::fromUtf16(moment.name), CTQProperty(),
                                                   Text(moment.descriptionId), moment.type, true));
}

bool CGlobalVariables::WriteFile() {
    const QString path = GetFilePath();
    if (m_log)
        m_log->AddInformal(TQFormat(u"Storing global variables to %s", path), 2);
    try {
        // The whole file is composed first: a failure leaves the previous one untouched.
        CTQMemFile mem(false, 64 * 1024, 1u << 20);
        // Without tables, before a load or after a release, nothing is written and the call ends
        // as a failure.
        if (m_globals && m_user && m_globals->Serialize(&mem, true) &&
            m_user->Serialize(&mem, true)) {
            CTQFileReplacer replacer(path);
            replacer.Write(QByteArrayView(mem.GetBuffer(), qsizetype(mem.GetFileSize())));
            replacer.Commit();
            return true;
        }
    } catch (...) {
        LogCurrentException();
    }
    if (m_log)
        m_log->AddError(u"Failed to store global variables!");
    return false;
}

void CGlobalVariables::Store() {
    WriteFile();
    Release();
}

void CGlobalVariables::Release() {
    if (m_parser) {
        // The names must match those given to the tables in Load. Both tables leave the parser
        // before anything is freed, so it is not left with pointers to freed memory. A second
        // call, such as the destructor's after Store, finds only null pointers and changes
        // nothing.
        m_parser->RemoveTable(u"Globals"_qs);
        m_parser->RemoveTable(u"User"_qs);
    }
    m_parser.reset();
    m_globals.reset();
    m_user.reset();
}

// Called inside a catch block.
void CGlobalVariables::LogCurrentException() const {
    if (!m_log)
        return;
    try {
        // Throwing again without an operand brings back the exception being handled, so its type
        // can be sorted here once for all callers. Outside a catch block this would end the
        // program through std::terminate.
        throw;
    } catch (const std::exception& e) {
        m_log->AddError(e);
    } catch (...) {
        m_log->AddError(TQErr::Unknown);
    }
}
