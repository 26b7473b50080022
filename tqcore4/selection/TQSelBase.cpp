/*
 * Prepares a selection run and cuts down the candidates before files are compared one by one. Init
 * loads the criteria from the selector and derives what the checks need from them, such as
 * weights, GPS records and property columns; InitPlugIns does the same for plug-ins. PreSelect
 * then turns criteria the database can answer into bit vectors and intersects them with the
 * candidates, so it must follow Init. Database errors mostly surface as CTQException, whereas a
 * plug-in that cannot be prepared is logged and reported by a false return.
 */
#include "TQSelBase.h"

#include "QDLLogfile.h"
#include "TQCatFile.h"
#include "TQEngine.h"
#include "TQException.h"
#include "TQMatchPlugIn.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"
#include "TQSelEngine.h"
#include "TQSelector.h"
#include "SelPlugIn.h"

#include <set>

namespace {

const QString kSource = QStringLiteral("TQSelBase");
constexpr uint32_t kPlugInFailed = 13004;

// Reads a feature after resetting it; false when the selector does not hold it.
template <class Record> bool LoadFeature(const CTQSelector& selector, const QString& key, Record& record) {
    CTQMemFile stream;
    if (!selector.GetFeature(key, stream))
        return false;
    record.Load(&stream, true);
    return true;
}

// Clearing Active after the reset ensures that a criterion absent from the selector is switched
// off rather than left over from an earlier Init.
template <class Record> bool ResetAndLoad(const CTQSelector& selector, Record& record) {
    record.Reset();
    record.Active = false;
    return LoadFeature(selector, QString::fromUtf16(Record::Key), record);
}

[[noreturn]] void Throw(uint32_t code, int line) {
    throw CTQException(code, 1, kSource, line);
}

} // namespace

CTQSelBase::CTQSelBase(CTQSelEngine* engine) : CTQSelection(engine) {}

CTQSelBase::~CTQSelBase() = default;

void CTQSelBase::Init(const CTQSelector& selector) {
    ResetAndLoad(selector, m_limits);
    ResetAndLoad(selector, m_folders);
    ResetAndLoad(selector, m_categories);
    ResetAndLoad(selector, m_fileFormat);
    ResetAndLoad(selector, m_fileSize);
    ResetAndLoad(selector, m_fileDateTime);
    ResetAndLoad(selector, m_dimensions);
    // The point flag, the regular expression and the word list are all derived from Pattern, so
    // they have to be rebuilt together whenever it is loaded.
    if (ResetAndLoad(selector, m_fileName)) {
        m_patternHasPoint = m_fileName.Pattern.contains(u'.');
        m_regExp.SetPattern(m_fileName.Pattern, nullptr);
        SplitPatternWords();
    }
    ResetAndLoad(selector, m_color);
    InitMatch(selector);
    InitProperties(selector);
    ResetAndLoad(selector, m_xmp);
    // Positions are fetched up front and only for an active distance criterion; CheckDistance then
    // looks them up by oid without a query per file.
    m_gps.clear();
    if (ResetAndLoad(selector, m_distance) && m_distance.Active)
        m_engine->Queries().GetXMPGPSDataRecords(m_gps);
}

void CTQSelBase::InitMatch(const CTQSelector& selector) {
    m_match.Active = false;
    m_weights.Fill(0, nullptr);
    if (LoadFeature(selector, QString::fromUtf16(SSelMatch::Key), m_match))
        m_weights.Fill(m_match.Weighting, nullptr);
    // An active mask overrides the weighting loaded above: the weights are refilled from the mask
    // and Weighting is set to 3 to agree with them. Setup has to come last, since it takes both
    // m_match and m_weights.
    if (ResetAndLoad(selector, m_mask) && m_mask.Active) {
        m_weights.Fill(3, &m_mask.Mask);
        m_match.Weighting = 3;
    }
    m_matcher.Setup(m_match, m_weights);
}

// A selector can hold several property features, because every key that contains SSelProps::Key is
// taken. Each active one becomes a compiled condition; inactive ones are dropped here, so an empty
// m_conditions means there is nothing to test.
void CTQSelBase::InitProperties(const CTQSelector& selector) {
    m_conditions.clear();
    for (const auto& [key, stream] : selector.Properties().Features) {
        if (!key.contains(QStringView(SSelProps::Key)))
            continue;
        SCondition condition;
        condition.Props.Reset();
        CTQMemFile copy;
        selector.GetFeature(key, copy);
        condition.Props.Load(&copy, true);
        if (!condition.Props.Active)
            continue;
        CompileTerms(condition);
        m_conditions.push_back(std::move(condition));
    }
    // Bulk records belong to one run. They are dropped here and fetched again by PreSelect if
    // there are conditions.
    m_bulk.reset();
    if (m_conditions.empty())
        return;
    const uint32_t code = m_engine->Queries().GetImagePropertiesTable(m_imageTable);
    if (code != TQErr::Ok)
        Throw(code, __LINE__);
    m_columns.clear();
    m_defaultCells.clear();
    m_bufferCells.clear();
    for (const auto& column : m_imageTable.Columns()) {
        m_columns[column.name] = column.columnOid;
        // The default cells stand in for a file that has no row in the bulk records, see Check.
        m_defaultCells.push_back({column.columnOid, column.defaultValue});
        m_bufferCells.push_back({column.columnOid, CTQProperty()});
    }
}

// Prepares the plug-ins that have an active feature stored under their own id and hands them the
// oids of all originals. The first one whose MatchPrepare does not return 1 stops the loop with
// false; those prepared before it are still in m_plugIns, so the caller must heed the result.
bool CTQSelBase::InitPlugIns(const CTQSelector& selector, const std::vector<STQFileDescriptor>& originals) {
    std::vector<uint32_t> oids;
    oids.reserve(originals.size());
    for (const STQFileDescriptor& original : originals)
        oids.push_back(original.Oid);
    // The list is taken once per run: the checks use what was prepared here.
    m_plugIns.clear();
    for (CTQMatchPlugIn* plugIn : m_engine->Queries().GetMatchPlugIns()) {
        const QString id = plugIn->GetUnqiueID();
        SSelPlugIn feature;
        feature.Reset();
        if (!LoadFeature(selector, id, feature) || !feature.Active)
            continue;
        if (plugIn->MatchPrepare(feature.Settings, oids) != 1) {
            LogError(kPlugInFailed, QStringLiteral("Plug-in function call failed"), __LINE__);
            return false;
        }
        m_plugIns.push_back(plugIn);
    }
    return true;
}

void CTQSelBase::LogError(uint32_t code, const QString& text, int line) const {
    const CTQEngine* engine = m_engine->Engine();
    if (CQDLLogfile* log = engine ? engine->LogFile() : nullptr)
        log->AddError(code, text, line, kSource);
}

// Intersects the candidates with the result of a query. Callers run the query inside the argument
// list: set is passed by reference, so it is already filled when the body reads it. The line is
// handed in so that an exception names the calling place.
void CTQSelBase::Narrow(CBitVector& candidates, uint32_t code, const CBitVector& set, int line) const {
    if (code != TQErr::Ok)
        Throw(code, line);
    candidates &= set;
}

// Every step can only remove candidates, so the steps combine as a logical AND. A criterion
// without usable input, such as an empty list, generally leaves the candidates as they are.
void CTQSelBase::PreSelect(CBitVector& candidates) {
    CTQSelQueries& queries = m_engine->Queries();
    if (m_xmp.Active) {
        std::vector<uint32_t> hits;
        const QString* tag = m_xmp.UseTag ? &m_xmp.Tag : nullptr;
        // A failed full-text query skips this criterion instead of throwing as Narrow does.
        if (queries.FindXMPFTI(tag, m_xmp.Query, m_xmp.RegularExpression != 0, hits) == TQErr::Ok) {
            CBitVector set(hits);
            if (m_xmp.Invert == 1) {
                // An inverted set must also contain the files beyond the highest hit, so it is
                // first grown to the size of the candidates. With a hit at 3 and candidates up to
                // 999, positions 4 to 999 have to exist before the inversion.
                set.Resize(std::max(set.Size(), candidates.Size()));
                ~set;
            }
            candidates &= set;
        }
    }
    if (m_fileFormat.Active)
        PreSelectFormats(candidates);
    if (m_categories.Active)
        PreSelectCategories(candidates);
    if (m_folders.Active)
        PreSelectFolders(candidates);
    if (m_dimensions.Active)
        PreSelectOrientation(candidates);
    if (!m_conditions.empty())
        m_bulk = queries.GetBulkRecords();
}

void CTQSelBase::PreSelectFormats(CBitVector& candidates) {
    CTQSelQueries& queries = m_engine->Queries();
    CBitVector set;
    if (m_fileFormat.Mode == 1) {
        if (m_fileFormat.Formats.Count() != 0)
            Narrow(candidates, queries.SelectFileFormats(m_fileFormat.Formats, set), set, __LINE__);
        return;
    }
    if (m_fileFormat.Mode != 0)
        return;
    // Gathers the formats of all originals, which is a coarse filter: with originals of formats 2
    // and 5, files of either pass. CheckFileFormat later compares each pair and rejects a 5
    // against an original of format 2. Originals with oid 0 have no database record to ask.
    CBitVector formats;
    bool any = false;
    for (const STQFileDescriptor& original : m_engine->GetOriginalImages()) {
        if (original.Oid == 0)
            continue;
        CTQCatFile file;
        const uint32_t code = queries.GetFile(original.Oid, file);
        if (code != TQErr::Ok)
            Throw(code, __LINE__);
        formats.Set(file.Properties().FormatId);
        any = true;
    }
    if (any)
        Narrow(candidates, queries.SelectFileFormats(formats, set), set, __LINE__);
}

void CTQSelBase::PreSelectCategories(CBitVector& candidates) {
    CTQSelQueries& queries = m_engine->Queries();
    CBitVector set;
    const CTQSelector& selector = m_engine->GetSelector();
    if (m_categories.Mode == 1 && !m_categories.Categories.empty()) {
        Narrow(candidates, queries.SelectCategories(m_categories.Categories, m_categories.Operator, set), set,
               __LINE__);
    } else if (m_categories.Mode == 2 && selector.Properties().ActiveCategory != 0) {
        Narrow(candidates,
               queries.SelectCategories({selector.Properties().ActiveCategory}, m_categories.Operator, set),
               set, __LINE__);
    } else if (m_categories.Mode == 0) {
        // Mode 0 accepts files that share at least one group with any original. The std::set makes
        // a group common to several originals cost one query. If no original yields a group, the
        // candidates stay unrestricted.
        std::set<uint32_t> groups;
        for (const STQFileDescriptor& original : m_engine->GetOriginalImages()) {
            std::vector<uint32_t> of;
            if (original.Oid != 0 && queries.GetFileGroups(original.Oid, of) == TQErr::Ok)
                groups.insert(of.begin(), of.end());
        }
        if (groups.empty())
            return;
        for (uint32_t group : groups) {
            CBitVector files;
            const uint32_t code = queries.GetGroupImages(group, files);
            if (code != TQErr::Ok)
                Throw(code, __LINE__);
            set |= files;
        }
        candidates &= set;
    }
}

void CTQSelBase::PreSelectFolders(CBitVector& candidates) {
    CTQSelQueries& queries = m_engine->Queries();
    CBitVector set;
    const uint32_t active = m_engine->GetSelector().Properties().ActiveFolder;
    // Mode 1 uses the selector's folder list with its operator; other modes fall back to the
    // active folder, where 0 means there is none and nothing is filtered.
    if (m_folders.Mode == 1)
        Narrow(candidates,
               queries.SelectFolders(m_folders.Folders, m_folders.Operator, m_folders.IncludeSubFolders, set), set,
               __LINE__);
    else if (active != 0)
        Narrow(candidates, queries.SelectFolders({active}, 0, m_folders.IncludeSubFolders, set), set, __LINE__);
}

void CTQSelBase::PreSelectOrientation(CBitVector& candidates) {
    CTQSelQueries& queries = m_engine->Queries();
    CBitVector set;
    // An explicit orientation, 3 or 2, decides alone; the originals are not consulted.
    if (m_dimensions.Orientation == 3 || m_dimensions.Orientation == 2) {
        Narrow(candidates, queries.SelectByOrientation(m_dimensions.Orientation == 3, set), set, __LINE__);
        return;
    }
    const auto& originals = m_engine->GetOriginalImages();
    if (m_dimensions.Mode != 0 || originals.empty())
        return;
    size_t landscape = 0;
    for (const STQFileDescriptor& original : originals) {
        // One original without a database record makes the common orientation unknowable, so
        // nothing is filtered.
        if (original.Oid == 0)
            return;
        CTQCatFile file;
        const uint32_t code = queries.GetFile(original.Oid, file);
        if (code != TQErr::Ok)
            Throw(code, __LINE__);
        landscape += file.Properties().Height < file.Properties().Width ? 1 : 0;
    }
    // Filters only if the originals agree. Three wide originals out of three select wide files;
    // two out of three leave the candidates alone, as either shape may still match. Square images
    // count as not landscape.
    if (landscape == 0 || landscape == originals.size())
        Narrow(candidates, queries.SelectByOrientation(landscape == 0, set), set, __LINE__);
}
