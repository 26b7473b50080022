#pragma once

#include "SelCategories.h"
#include "SelColor.h"
#include "SelDimensions.h"
#include "SelDistance.h"
#include "SelFileDateTime.h"
#include "SelFileFormat.h"
#include "SelFileName.h"
#include "SelFileSize.h"
#include "SelFolders.h"
#include "SelLimits.h"
#include "SelMask.h"
#include "SelMatch.h"
#include "SelProps.h"
#include "SelXMP.h"
#include "TQPropColumnData.h"
#include "TQRegExp.h"
#include "TQSelMatcher.h"
#include "TQSelQueries.h"
#include "TQSelWeights.h"
#include "TQSelection.h"
#include "TQTable.h"

#include <QString>
#include <map>
#include <memory>
#include <vector>

// Decides, candidate by candidate, whether a file belongs to a selection's result and
// with which score: every active feature of the selector checks the pair the engine
// holds, and the file's score is the average of the checks that ran. Every score that
// leaves Check is finite.
class CTQSelBase : public CTQSelection {
public:
    using Cells = std::vector<STQPropColumnData>;

    explicit CTQSelBase(CTQSelEngine* engine);
    ~CTQSelBase() override;

    // Loads the features of a run. Throws CTQException when the image-properties table
    // cannot be read.
    void Init(const CTQSelector& selector) override;
    bool InitPlugIns(const CTQSelector& selector, const std::vector<STQFileDescriptor>& originals) override;
    // Narrows the candidates with set operations; throws CTQException when a query fails.
    void PreSelect(CBitVector& candidates) override;
    bool Check(double& score, double threshold) override;
    // Prepares a check of the same run for another thread: the primary's features and
    // read-only sets, with patterns and buffers of its own. No plug-in takes part.
    void InitWorker(const CTQSelBase& primary);
    bool PlugInsActive() const { return !m_plugIns.empty(); }

    const STQSelWeights& Weights() const { return m_weights; }
    const CTQSelMatcher& Matcher() const { return m_matcher; }
    // The least sum of the duplicate matcher's cell scores (19125 at most) with which a
    // pair can pass Check, whatever the checks before the match score; -1 when the
    // selection has checks that could lift a lower sum, or no duplicate match.
    int DuplicatesSumNeeded() const;
    bool FindsMirrored() const { return m_match.FindMirrored != 0; }

    // Name differences (0 = the same name).
    double SmartMatchFileName(const QString& a, const QString& b) const;
    double LooseMatchFileName(const QString& a, const QString& b) const;

protected:
    // A word-pattern term of a text condition, compiled once per run.
    struct STerm {
        QChar Sign; // '+', '-' or none
        std::unique_ptr<CTQRegExp> Pattern;
        bool Usable = false;
    };
    struct SCondition {
        SSelProps Props;
        std::vector<STerm> Terms;
        int Plus = 0;
        int Minus = 0;
        int Plain = 0;
    };

    bool CheckLimits(double& score);
    bool CheckFileFormat(double& score);
    bool CheckFolders(double& score);
    bool CheckCategories(double& score);
    bool CheckXMP(double& score);
    bool CheckFileDateTime(double& score);
    bool CheckDimensions(double& score);
    bool CheckFileSize(double& score);
    bool CheckFileName(double& score);
    bool CheckPlugIns(double& score);
    bool CheckDistance(double& score);
    bool CheckColor(double& score);
    bool CheckMatch(double& score);
    bool CheckPropRec(double& score, const Cells* cells);
    bool CheckProps(const SCondition& condition, const CTQProperty& value, double& score) const;
    bool MatchPropString(const SCondition& condition, const CTQProperty& value, double& score) const;
    bool MatchPropNum(const SSelProps& props, const CTQProperty& value, double& score) const;
    bool MatchPropDate(const SSelProps& props, const CTQProperty& value, double& score) const;
    bool MatchPropTime(const SSelProps& props, const CTQProperty& value, double& score) const;
    bool MatchPropBool(const SSelProps& props, const CTQProperty& value, double& score) const;
    bool MatchPropRef(const SSelProps& props, const CTQProperty& value, double& score) const;
    bool PatternMatchFileName(const QString& name, double& score);
    // The name, its stem, or the stem upper-cased, in the check's own buffer.
    const QString& CopyOf(QStringView name);
    const QString& StemOf(QStringView name);
    const QString& UpperStemOf(QStringView name);

    double MatchDuplicates(const STQDBRec_3& reference, const STQDBRec_3& candidate) const;
    double MatchHistogram(const STQDBRec_3& reference, const STQDBRec_3& candidate) const;
    double MatchCSQuick(const STQDBRec_3& reference, const STQDBRec_3& candidate) const;
    double MatchCSFuzzy(const STQDBRec_3& reference, const STQDBRec_3& candidate) const;

private:
    void InitMatch(const CTQSelector& selector);
    void SplitPatternWords();
    void InitProperties(const CTQSelector& selector);
    static void CompileTerms(SCondition& condition);
    bool CheckNegatedFileName(double& score);
    bool PlugInsTakePart() const;
    void Narrow(CBitVector& candidates, uint32_t code, const CBitVector& set, int line) const;
    void PreSelectFormats(CBitVector& candidates);
    void PreSelectCategories(CBitVector& candidates);
    void PreSelectFolders(CBitVector& candidates);
    void PreSelectOrientation(CBitVector& candidates);
    void LogError(uint32_t code, const QString& text, int line) const;

    SSelLimits m_limits;
    SSelFileFormat m_fileFormat;
    SSelFolders m_folders;
    SSelCategories m_categories;
    SSelFileName m_fileName;
    SSelFileSize m_fileSize;
    SSelFileDateTime m_fileDateTime;
    SSelDimensions m_dimensions;
    SSelColor m_color;
    SSelMatch m_match;
    SSelMask m_mask;
    SSelXMP m_xmp;
    SSelDistance m_distance;
    std::vector<SCondition> m_conditions;
    CTQRegExp m_regExp;
    bool m_patternHasPoint = false;
    // The words of a search-engine-like pattern, upper case, split once per run; and how
    // many of them are required ("+").
    std::vector<QString> m_patternWords;
    qsizetype m_requiredWords = 0;
    // What the name checks test, kept from file to file: a check object serves one
    // thread, and a million names need no million strings.
    QString m_subject;
    STQSelWeights m_weights;
    CTQSelMatcher m_matcher;
    double m_threshold = 0.0;
    // The plug-ins prepared for the run, taken once from the engine's list.
    std::vector<CTQMatchPlugIn*> m_plugIns;
    CTQTable m_imageTable;
    std::map<QString, uint32_t> m_columns;
    Cells m_defaultCells;
    Cells m_bufferCells;
    std::map<uint32_t, SGPSRecord> m_gps;
    CTQSelQueries::BulkRecords m_bulk;
};
