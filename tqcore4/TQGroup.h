#pragma once

#include "BitVector.h"
#include "TQDBObject.h"
#include "TQGroupParser.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <unordered_set>
#include <vector>

class CTQCatalog;
class CTQFile;

// The OID of the built-in category "@All", whose set is every file of the database.
constexpr uint32_t AllGroupOid = 0xFFFFEFFF;

// One category: a node of the category tree, the files assigned to it by hand, an optional
// formula over other categories, folders, selections, ratings and labels, and the settings
// of a data-driven category. Records are values; the catalog stores each one.
class CTQGroup : public CTQDBObject {
public:
    enum EFlags : uint32_t {
        GroupExclusive = 0x04,         // assigning a file removes it from every category
        GroupExclusiveInParent = 0x08, // ... from the parent and the parent's descendants
        GroupOwnFilesOnly = 0x10,      // without formula: own files only, not descendants'
        GroupSystem = 0x20,
        GroupSealed = 0x40,
        GroupNeedsRecalc = 0x100, // the stored set of a data-driven category is stale
    };

    // The element kinds of a formula; the codes are stored.
    enum ETokenType : int32_t {
        TokStart = 0x1,
        TokCategory = 0x2,
        TokFolder = 0x4,
        TokFolderRecursive = 0x8,
        TokSelection = 0x10,
        TokPersSel = 0x20,
        TokAnd = 0x100,
        TokOr = 0x200,
        TokNot = 0x400, // the left set without the right set
        TokOpen = 0x1000,
        TokClose = 0x2000,
        TokComputed = 0x4000,
        TokSpace = 0x8000,
        TokUnassigned = 0x10000,
        TokRating = 0x40000,
        TokLabel = 0x80000,
        TokOperandMask = 0xD003E,
        TokOperatorMask = 0x700,
    };

    enum ERefType { RefCategory = 0, RefFolder = 1, RefSelection = 2 };

    // One element of a formula list.
    struct SExpr {
        int32_t Type = 0;
        int32_t Flags = 0; // category operands: 1 without descendants, 2 distinct
        uint32_t Oid = 0;  // category, folder or selection; the rating number
        QString Text;      // the token text (parentheses, white space)
        QString MediaID;   // folder operands, upper case
        QString MediaSerial;
        QString Label; // label operands

        bool operator==(const SExpr& other) const = default;
    };
    using SExprList = std::vector<SExpr>;

    explicit CTQGroup(uint32_t oid = 0);
    // Copies every field, then clears InError of the copy.
    CTQGroup(const CTQGroup& other);
    // Copies every field, InError and the dirty flags included.
    CTQGroup& operator=(const CTQGroup& other);
    ~CTQGroup() override = default;

    // Names equal without regard to case.
    bool operator==(const CTQGroup& other) const;
    // By SortSequence, then by name in code-unit order.
    bool operator<(const CTQGroup& other) const;

    const QString& Name() const { return m_name; }
    QString& Name() { return m_name; }
    const QString& Description() const { return m_description; }
    QString& Description() { return m_description; }
    uint32_t Parent() const { return m_parent; }
    uint32_t& Parent() { return m_parent; }
    const SExprList& FormulaTokens() const { return m_formulaTokens; }
    SExprList& FormulaTokens() { return m_formulaTokens; }
    const SExprList& FormulaStack() const { return m_formulaStack; }
    SExprList& FormulaStack() { return m_formulaStack; }
    const std::vector<uint32_t>& Children() const { return m_children; }
    std::vector<uint32_t>& Children() { return m_children; }
    const CBitVector& Images() const { return m_images; }
    CBitVector& Images() { return m_images; }
    const QString& Shortcut() const { return m_shortcut; }
    QString& Shortcut() { return m_shortcut; }
    uint32_t Flags() const { return m_flags; }
    uint32_t& Flags() { return m_flags; }
    uint32_t Color() const { return m_color; }
    uint32_t& Color() { return m_color; }
    int32_t SortSequence() const { return m_sortSequence; }
    int32_t& SortSequence() { return m_sortSequence; }
    const QString& FTITag() const { return m_ftiTag; }
    QString& FTITag() { return m_ftiTag; }
    const QString& FTIPattern() const { return m_ftiPattern; }
    QString& FTIPattern() { return m_ftiPattern; }
    uint32_t FTIType() const { return m_ftiType; }
    uint32_t& FTIType() { return m_ftiType; }
    uint32_t FTIFlags() const { return m_ftiFlags; }
    uint32_t& FTIFlags() { return m_ftiFlags; }
    int32_t FTISubStrStart() const { return m_ftiSubStrStart; }
    int32_t& FTISubStrStart() { return m_ftiSubStrStart; }
    int32_t FTISubStrLen() const { return m_ftiSubStrLen; }
    int32_t& FTISubStrLen() { return m_ftiSubStrLen; }
    uint32_t LastActiveOid() const { return m_lastActiveOid; }
    uint32_t& LastActiveOid() { return m_lastActiveOid; }

    bool InError() const { return m_inError; }
    // For the catalog, which marks its own record when formula work fails.
    void SetInError(bool inError) { m_inError = inError; }
    bool ImageListDirty() const { return m_imageListDirty; }
    bool ChildListDirty() const { return m_childListDirty; }
    void SetImageListDirty(bool dirty) { m_imageListDirty = dirty; }
    void SetChildListDirty(bool dirty) { m_childListDirty = dirty; }

    bool IsSystem() const { return m_flags & GroupSystem; }
    bool IsSealed() const { return m_flags & GroupSealed; }
    bool NeedsRecalc() const { return m_flags & GroupNeedsRecalc; }
    bool IsFTI() const { return !m_ftiTag.isEmpty() || !m_ftiPattern.isEmpty(); }
    // A data-driven category.
    bool IsFTIRoot() const { return !m_ftiTag.isEmpty() && m_ftiPattern.isEmpty(); }
    // A child made from one value of a data-driven category.
    bool IsFTIChild() const { return !m_ftiTag.isEmpty() && !m_ftiPattern.isEmpty(); }

    // Assigns a file; an exclusive category first has the catalog take the file out of
    // every category (GroupExclusive) or of the parent's subtree (GroupExclusiveInParent).
    // 10001 added; 10120 already assigned. Both set ImageListDirty. "@All": 10001.
    uint32_t AddImage(CTQCatalog* catalog, uint32_t file);
    // 10001 when at least one file was newly added, else 10120.
    uint32_t AddImage(CTQCatalog* catalog, const std::vector<uint32_t>& files);
    // Points the folder elements of both formula lists that name the old folder at the
    // new one with its medium; whether anything changed.
    bool UpdateFolderReference(CTQCatalog* catalog, uint32_t oldFolder, uint32_t newFolder);

    // 10001 removed; 10020 not assigned. Both set ImageListDirty. "@All": 10001, unchanged.
    uint32_t RemoveImage(uint32_t file);
    // Removes each; files not assigned are no failure. 10001.
    uint32_t RemoveImage(const std::vector<uint32_t>& files);

    // 10001 appended (ChildListDirty set); 10120 already a child. "@All": 10001.
    uint32_t AddChild(const uint32_t& oid);
    // Removes the first occurrence: 10001; 10020 when absent. Both set ChildListDirty.
    uint32_t RemoveChild(uint32_t oid);
    bool IsChildGroup(uint32_t oid) const;

    // Sets the formula from its text; the empty text removes it. Clears InError here and
    // in the catalog's record, then parses, checks and resolves every name. A formula that
    // names this category or one of its ancestors gives 15014 and sets InError; on every
    // failure before the names are resolved the formula stays as it was.
    CTQGroupParser::SError SetExpression(CTQCatalog* catalog, const QString& text);
    // The formula text rebuilt from the source-order list: operators upper case, names as
    // they are now. Ends early where a referenced object no longer exists.
    QString Expression(CTQCatalog* catalog) const;
    // Whether Expression would give any text, found without making more of it than its
    // first piece (a tree asks this for each category it shows).
    bool HasExpression(CTQCatalog* catalog) const;

    // Whether the formula's postfix list refers to the id with an element of the kind.
    bool HasReference(uint32_t oid, ERefType type) const;

    // A category name made from a data value: the characters that full names and formula
    // operands use become "_", and the name is cut to 64 characters.
    static QString CleanName(QStringView value);

    // File sets of categories. A category holds its own files, its formula's result and
    // the sets of its descendants; "@All" every file; a data-driven category the files
    // whose XMP value matches. Cycles answer 15014 and mark the record InError, after
    // which every calculation of it answers 15014 at once until its formula is set again.
    uint32_t Calculate(CTQCatalog* catalog, std::vector<uint32_t>& files) const;
    uint32_t Calculate(CTQCatalog* catalog, CBitVector& files) const;
    // Whether the file is in the calculated set, whatever the calculation answered.
    bool HasImage(CTQCatalog* catalog, uint32_t file);
    // Whether the category depends on the other through its tree or formulas.
    bool HasGroupReference(const CTQCatalog* catalog, uint32_t oid) const;
    // Refreshes the data-driven category root: its set, and one child per distinct value
    // of its tag (at most ChildCategoryLimit, else 15101). This record only lends
    // CleanName.
    uint32_t BuildDynamicChildren(uint32_t root, CTQCatalog* catalog, bool recalc,
                                  bool recalcChildren) const;
    static constexpr uint32_t ChildCategoryLimit = 1000;

protected:
    // One entry of the evaluation list: an operand, an operator, or a computed set.
    struct SStackEntry {
        int32_t Type = 0;
        int32_t Flags = 0;
        uint32_t Oid = 0;
        QString Label;
        CBitVector Set;
    };
    // The visited set holds the categories whose calculation is in progress.
    uint32_t Calc(CTQCatalog* catalog, CBitVector& visited, std::vector<uint32_t>& files) const;
    uint32_t Calc(CTQCatalog* catalog, CBitVector& visited, CBitVector& files) const;
    uint32_t Evaluate(CTQCatalog* catalog, CBitVector& visited, CBitVector& out) const;
    uint32_t Fill(CTQCatalog* catalog, SStackEntry& entry, CBitVector& visited) const;

    // The record of version 17. Reading accepts every older version; a count that the
    // stream cannot hold throws 10203 before anything is allocated.
    friend CTQFile& operator<<(CTQFile& file, const CTQGroup& group);
    friend CTQFile& operator>>(CTQFile& file, CTQGroup& group);

private:
    // Runs on the category whose set was asked for (this record) over g, itself or a
    // category below it; out is replaced.
    uint32_t InnerCalculate_(const CTQGroup& g, CBitVector& visited, CTQCatalog* catalog,
                             CBitVector& out) const;
    // The same, adding g's set to out.
    uint32_t AddCalculated(const CTQGroup& g, CBitVector& visited, CTQCatalog* catalog,
                           CBitVector& out) const;
    uint32_t AddDataDriven(const CTQGroup& g, CTQCatalog* catalog, CBitVector& out) const;
    static uint32_t GetFolderFilesRecursive(const CTQCatalog* catalog, uint32_t folder, CBitVector& out);
    // Sets InError here and in the catalog's record.
    void MarkError(CTQCatalog* catalog) const;
    // The categories already looked at end the walk over formula references.
    bool HasGroupReference(const CTQCatalog& catalog, uint32_t oid,
                           std::unordered_set<uint32_t>& seen) const;
    bool IsAllGroup() const { return Oid() == AllGroupOid; }
    CTQGroupParser::SError CheckReferences(CTQCatalog& catalog,
                                           const std::vector<CTQGroupParser::SToken>& stack);
    static CTQGroupParser::SError ConvertTokenStream(CTQCatalog& catalog,
                                                     const std::vector<CTQGroupParser::SToken>& tokens,
                                                     SExprList& out);
    // "uri<ID.SERIAL>": the address and the medium, upper case; no medium without ">".
    static void ParseFolderToken(const QString& text, QString& uri, QString& mediaId,
                                 QString& mediaSerial);
    // The text between the first "[" and the next "]", without white space at its ends.
    static void ParseIndex(const QString& text, QString& index);
    static void ParseIndex(const QString& text, int32_t& index);

    QString m_name;
    QString m_description;
    uint32_t m_parent = 0;
    SExprList m_formulaTokens;
    SExprList m_formulaStack;
    std::vector<uint32_t> m_children;
    CBitVector m_images;
    QString m_shortcut;
    uint32_t m_flags = 0;
    uint32_t m_color = 0;
    int32_t m_sortSequence = -1;
    QString m_ftiTag;
    QString m_ftiPattern;
    int32_t m_ftiSubStrStart = 0;
    int32_t m_ftiSubStrLen = 0;
    uint32_t m_ftiType = 0;
    uint32_t m_ftiFlags = 0;
    uint32_t m_lastActiveOid = 0;
    bool m_imageListDirty = false;
    bool m_childListDirty = false;
    // Set by const calculations, which mark the record they run on.
    mutable bool m_inError = false;
};
