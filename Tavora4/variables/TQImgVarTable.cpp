/*
 * Holds the variables that describe one image: DefineVariables creates the names, and SetImage
 * fills in the values for an image id. Catalog and property values are set at once, while the
 * IPTC, EXIF, XMP with GPS and ICC groups load either in SetImage or when GetVar is first asked
 * for a name of that group. m_state records the image and which groups are loaded, and it is
 * pushed and popped together with the base table's state. Without a document there is no engine,
 * and the table serves definitions only.
 */
#include "variables/TQImgVarTable.h"

#include "OleDateTime.h"
#include "QDLLogfile.h"
#include "TQEXIF.h"
#include "TQException.h"
#include "TQFormat.h"
#include "TQIPTC.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "TQXMP.h"
#include "document/TQDatabaseDocument.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"
#include "variables/TQImgVarVocabulary.h"

#include <cmath>
#include <span>

namespace {

// The variants of the IPTC date and time datasets.
constexpr const char16_t* IPTCDateSuffixes[] = {u"#ShortDate", u"#LongDate", u"#DefaultDate"};
constexpr const char16_t* IPTCTimeSuffixes[] = {u"#ShortTime",     u"#LongTime",
                                                u"#DefaultTime",   u"#ShortTimeLocal",
                                                u"#LongTimeLocal", u"#DefaultTimeLocal"};

// Null when there is no application object or it has no settings, so callers have to test the
// result.
const CSettings* AppSettings() {
    const CTavoraApp* app = TavoraApp();
    return app ? app->GetSettings() : nullptr;
}

// A substring test, not a prefix test. The dots around a family name keep "Image.IPTCX" from
// counting as ".IPTC.".
bool Contains(const QString& name, QStringView family) {
    return name.contains(family, Qt::CaseSensitive);
}

} // namespace

// With a document, the engine and the IPTC object are borrowed from it, so the document must
// outlive the table. Without one, the table owns an IPTC object, so that the IPTC names can still
// be defined.
CTQImgVarTable::CTQImgVarTable(TQDatabaseDocument* document)
    : CTQVarTable(u"Image"_qs), m_document(document) {
    if (document) {
        m_engine = document->GetWinEngine();
        m_iptc = document->GetIPTC();
    } else {
        m_ownIPTC = std::make_unique<CIPTC>();
        m_ownIPTC->Initialize(CTavoraApp::GetAppFolder(), CTavoraApp::GetAppDataFolder());
        m_iptc = m_ownIPTC.get();
    }
    m_exif = std::make_unique<CTQEXIF>();
    m_xmp = std::make_unique<CTQXMP>();
    m_xmp->SetEngine(m_engine);
    if (const CSettings* settings = AppSettings()) {
        // Only the setting value 1 selects the cache; any other writes to the file. Without
        // settings the XMP object keeps its own defaults.
        m_xmp->WriteMode =
            settings->Data.AsyncXMPUpdates == 1 ? CTQXMP::eWriteToCache : CTQXMP::eWriteToFile;
        m_xmp->LoadOptions = settings->GetXMPLoadOptions();
        m_xmp->StoreOptions = settings->GetXMPStoreOptions();
    }
    m_xmp->IPTC = m_iptc;
}

CTQImgVarTable::~CTQImgVarTable() = default;

// Names of these four families are answered with true without a look-up or a load, so true does
// not promise that GetVar finds a variable. ".ICC." is not among them and is looked up in the base
// table.
bool CTQImgVarTable::HasVar(const QString& name) {
    for (const QStringView family : {u".IPTC.", u".EXIF.", u".XMP.", u".GPS."})
        if (Contains(name, family))
            return true;
    return CTQVarTable::HasVar(name);
}

void CTQImgVarTable::PushState() {
    CTQVarTable::PushState();
    m_states.push_back(m_state);
}

// When the base has nothing to pop, m_state stays untouched and the two stacks remain in step. The
// loaded flags must return along with the values, or GetVar would skip a load that the restored
// image still needs.
bool CTQImgVarTable::PopState() {
    if (!CTQVarTable::PopState())
        return false;
    if (!m_states.empty()) {
        m_state = m_states.back();
        m_states.pop_back();
    }
    return true;
}

// The first read of "Image.EXIF.Model" loads the whole EXIF group, and later reads find the flag
// set. GPS names share the XMP flag because one load serves both. The first family found in the
// name decides.
CTQVar* CTQImgVarTable::GetVar(const QString& name) {
    if (Contains(name, u".IPTC.")) {
        if (!m_state.iptcLoaded)
            LoadIPTCValues();
    } else if (Contains(name, u".EXIF.")) {
        if (!m_state.exifLoaded)
            LoadEXIFValues(false);
    } else if (Contains(name, u".XMP.") || Contains(name, u".GPS.")) {
        if (!m_state.xmpLoaded)
            LoadXMPValues();
    } else if (Contains(name, u".ICC.")) {
        if (!m_state.iccLoaded)
            LoadICCProfileName();
    }
    return CTQVarTable::GetVar(name);
}

// Starts from an empty table, so pointers to earlier variables are invalid afterwards and values
// have to be filled again by SetImage.
uint32_t CTQImgVarTable::DefineVariables() {
    uint32_t result = TQErr::Ok;
    try {
        RemoveAll();
        for (const SImgVarRow& row : ImgVarFixedRows())
            Define(QString::fromUtf16(row.name), QString::fromUtf16(row.description));
        for (const SImgVarRow& row : ImgVarGPSRows())
            Define(QString::fromUtf16(row.name), QString::fromUtf16(row.description));
        if (m_engine) {
            CTQTable set;
            const uint32_t code = m_engine->GetImagePropertiesTable(set);
            // A failure here is logged but does not change the result, and the metadata names
            // below are still defined.
            if (code == TQErr::Ok)
                DefinePropertyVariables(set, QString());
            else if (CQDLLogfile* log = EngineLog())
                log->AddError(code, __LINE__, u"TQImgVarTable");
        }
        DefineIPTCVariables();
        LoadEXIFValues(true);
        DefineXMPTags();
    } catch (...) {
        result = LogCurrentException(CTavoraApp::GetLogFile(), __LINE__);
    }
    if (result != TQErr::Ok)
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(result, __LINE__, u"TQImgVarTable");
    return result;
}

void CTQImgVarTable::DefineIPTCVariables() {
    std::vector<CTQIPTCINI::STagInfo> tags;
    if (!m_iptc || !m_iptc->GetDescriptors(tags))
        return;
    for (const CTQIPTCINI::STagInfo& tag : tags) {
        // A tag named "City" becomes "Image.IPTC.City"; with the description "City" and the id 90
        // its text reads "City (#90)".
        const QString name = TQFormat(u"%s.IPTC.%s", u"Image", tag.NAME);
        const QString description = TQFormat(u"%s (#%lu)", tag.DESC, tag.ID);
        Define(name, description);
        std::span<const char16_t* const> suffixes;
        if (tag.TYPE == CTQIPTCINI::eDate)
            suffixes = IPTCDateSuffixes;
        else if (tag.TYPE == CTQIPTCINI::eTime)
            suffixes = IPTCTimeSuffixes;
        // A date tag thus yields four variables, the plain name and three variants, and a time tag
        // seven. For other types the span is empty and only the plain name exists.
        for (const char16_t* suffix : suffixes)
            Define(name + QString::fromUtf16(suffix), description);
    }
}

void CTQImgVarTable::DefineXMPTags() {
    if (m_xmpTagsDefined)
        return;
    m_xmpTagsDefined = true;
    std::vector<SFTITag> tags;
    if (!m_engine || m_engine->GetXMPFTITags(tags, false) != TQErr::Ok)
        return;
    const CTQProperty empty;
    // SetOrCreate keeps the description of a variable that already exists, where Define would put
    // a new one in its place.
    for (const SFTITag& tag : tags)
        SetOrCreate(TQFormat(u"%s.XMP.%s", u"Image", tag.tag), empty);
}

// Id 0 means no image: the values are emptied and the result is Ok. With loadMetadata false the
// metadata groups are left to GetVar, which spares reading them for names nobody asks for.
uint32_t CTQImgVarTable::SetImage(uint32_t oid, bool loadMetadata) {
    // The fresh state also resets the loaded flags; otherwise GetVar would take the previous
    // image's groups for loaded and return emptied values.
    m_state = SState{oid};
    uint32_t result = TQErr::Ok;
    try {
        EmptyValues();
        if (oid == 0)
            return TQErr::Ok;
        // A table without a database serves definitions only.
        if (!m_engine)
            return TQErr::NotFound;
        // A file missing from the catalog leaves everything empty; a folder or address
        // that cannot be read still lets the metadata load.
        bool found = false;
        result = SetCatalogValues(oid, found);
        if (result == TQErr::Ok)
            result = FillPropertyValues();
        if (loadMetadata && found) {
            LoadIPTCValues();
            LoadEXIFValues(false);
            LoadXMPValues();
            LoadICCProfileName();
        }
    } catch (...) {
        result = LogCurrentException(EngineLog(), __LINE__);
    }
    if (result != TQErr::Ok)
        if (CQDLLogfile* log = EngineLog())
            log->AddError(result, __LINE__, u"TQImgVarTable");
    return result;
}

// Only values change; the variables and their descriptions stay, so pointers to them remain valid
// from one image to the next.
void CTQImgVarTable::EmptyValues() {
    // What ClearValues does, without a look-up by name for each of the hundreds of
    // variables: this table's SetVarValue is the base's, which leaves the map alone.
    const CTQProperty empty;
    for (const auto& entry : GetVarMap())
        if (!entry.second->GetValue().IsNull())
            entry.second->SetValue(empty);
}

// Needs an engine and the image id in m_state, both of which SetImage ensures before the call.
uint32_t CTQImgVarTable::FillPropertyValues() {
    CTQTable set;
    const uint32_t code = m_engine->GetImagePropertiesTable(set);
    if (code != TQErr::Ok)
        return code;
    return SetPropertyValues(set, m_state.oid, QString());
}

QString CTQImgVarTable::GetOfflinePath(uint32_t oid) const {
    return m_document ? m_document->GetOfflineCacheImagePath(oid, true) : QString();
}

void CTQImgVarTable::Define(const QString& name, const QString& description) {
    SetVar(std::make_unique<CTQVar>(name, CTQProperty(), description));
}

// SetVarValue reports false for an unknown name and adds nothing, so the variable is created here.
void CTQImgVarTable::SetOrCreate(const QString& name, const CTQProperty& value) {
    if (!SetVarValue(name, value))
        SetVar(std::make_unique<CTQVar>(name, value, QString()));
}

// Text for a name that is not defined is dropped, since the result of SetVarValue is not used.
void CTQImgVarTable::SetText(const QString& name, const QString& text) {
    CTQProperty value;
    value.SetString(text);
    SetVarValue(name, value);
}

// The whole part of an OLE date is its day, so 45000.25 and 45000.75 share one text. An invalid
// date goes straight to the formatter and is not remembered.
QString CTQImgVarTable::DateText(const COleDateTime& date, uint32_t flags) const {
    if (date.GetStatus() != COleDateTime::valid)
        return m_locale.FormatDate(date, flags);
    // Files of one day follow each other in a batch, and a file without an EXIF date
    // shows its modification day twice: each day's texts are made once.
    const double day = std::trunc(date.m_dt);
    for (SDateMemo& memo : m_dateMemos)
        if (memo.flags == flags && memo.day == day)
            return memo.text;
    // Long dates use slot 1 and other flags share slot 0, which is why the search above compares
    // the flags as well as the day. A new day overwrites its slot.
    SDateMemo& memo = m_dateMemos[flags == DATE_LONGDATE ? 1 : 0];
    memo = {day, flags, m_locale.FormatDate(date, flags)};
    return memo.text;
}

QString CTQImgVarTable::TimeText(const COleDateTime& time, uint32_t flags) const {
    return m_locale.FormatTime(time, flags);
}

CQDLLogfile* CTQImgVarTable::EngineLog() const {
    return m_engine ? m_engine->LogFile() : nullptr;
}

// Valid only inside a catch handler, because the rethrow needs a current exception. The code is
// determined first, so the caller gets it even without a log.
uint32_t CTQImgVarTable::LogCurrentException(CQDLLogfile* log, int line) {
    const uint32_t code = TQCurrentExceptionCode();
    if (!log)
        return code;
    try {
        throw;
    } catch (const CTQException& e) {
        log->AddError(e, line, u"TQImgVarTable");
    } catch (const std::exception& e) {
        log->AddError(e, line, u"TQImgVarTable");
    } catch (...) {
        log->AddError(code, line, u"TQImgVarTable");
    }
    return code;
}
