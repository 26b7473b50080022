#pragma once

#include "TQBase.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class CBitVector;
class CTQFile;
class CTQFileLinks;
class CTQWinEngine;

// A view filter: the criteria that narrow a list of files a window is about to show, with
// its name as the key in the database's filter store. A value: copies carry the engine.
class CTQFilter : public CTQBase {
public:
    enum EBoolMode : int32_t { ModeOr = 0, ModeAnd = 1 };
    enum EOrientation : int32_t { AnyOrientation = 0, Portrait = 1, Landscape = 2 };
    struct SDateFilterData {
        int32_t Kind = 0; // 0 none
        std::vector<double> Dates;
        friend bool operator==(const SDateFilterData&, const SDateFilterData&) = default;
    };

    static constexpr uint16_t StoredVersion = 20;
    static constexpr int32_t DefaultSequenceDelta = 2;

    // The user's label names in label order; a filter names labels by their position.
    static QStringList LabelNames;
    // The local time now as an OLE date; the date tests take it once per call.
    using NowFunction = double (*)();
    static NowFunction Now;

    explicit CTQFilter(CTQWinEngine* engine = nullptr) : m_engine(engine) {}

    // Every criterion back to "no test"; the name, the spare text and the engine stay.
    void Clear();

    virtual void Load(CTQFile* file);
    virtual void Store(CTQFile* file) const;
    // Narrows the list in place, keeping its order and repetitions; links are the
    // database's buddy rules, or null to never hide buddies. 10001, or the code of the
    // first test that failed (the list then keeps what the tests had passed so far).
    virtual uint32_t Apply(std::vector<unsigned long>& files, CTQFileLinks* links);

    CTQWinEngine* Engine() const { return m_engine; }
    QString& Name() { return m_name; }
    const QString& Name() const { return m_name; }
    bool& Negate() { return m_negate; }
    bool Negate() const { return m_negate; }
    QString& FileNameMask() { return m_fileNameMask; }
    const QString& FileNameMask() const { return m_fileNameMask; }
    int32_t& FileNameMaskNeg() { return m_fileNameMaskNeg; }
    int32_t FileNameMaskNeg() const { return m_fileNameMaskNeg; }
    std::vector<uint32_t>& Folders() { return m_folders; }
    const std::vector<uint32_t>& Folders() const { return m_folders; }
    std::vector<uint32_t>& Groups() { return m_groups; }
    const std::vector<uint32_t>& Groups() const { return m_groups; }
    EBoolMode& GroupMode() { return m_groupMode; }
    EBoolMode GroupMode() const { return m_groupMode; }
    bool& HideBuddies() { return m_hideBuddies; }
    bool HideBuddies() const { return m_hideBuddies; }
    bool& HideOffline() { return m_hideOffline; }
    bool HideOffline() const { return m_hideOffline; }
    bool& HideRO() { return m_hideRO; }
    bool HideRO() const { return m_hideRO; }
    bool& ShowBookmarks() { return m_showBookmarks; }
    bool ShowBookmarks() const { return m_showBookmarks; }
    bool& FoldSequence() { return m_foldSequence; }
    bool FoldSequence() const { return m_foldSequence; }
    int32_t& SequenceDelta() { return m_sequenceDelta; }
    int32_t SequenceDelta() const { return m_sequenceDelta; }
    SDateFilterData& DateFilterData() { return m_dates; }
    const SDateFilterData& DateFilterData() const { return m_dates; }
    EOrientation& Orientation() { return m_orientation; }
    EOrientation Orientation() const { return m_orientation; }
    uint32_t& RankMask() { return m_rankMask; }
    uint32_t RankMask() const { return m_rankMask; }
    uint32_t& LabelMask() { return m_labelMask; }
    uint32_t LabelMask() const { return m_labelMask; }

    // Ordered by name, case-sensitive.
    bool operator<(const CTQFilter& other) const { return m_name < other.m_name; }
    // Every stored member (the engine is not compared).
    bool SameCriteria(const CTQFilter& other) const;

protected:
    // The criteria tests: each narrows the set and gives 10001; a test that is off
    // leaves the set alone.
    uint32_t ApplyBookmarks(CBitVector& set);
    uint32_t ApplyOrientation(CBitVector& set);
    uint32_t ApplyRating(CBitVector& set);
    uint32_t ApplyLabels(CBitVector& set);
    uint32_t ApplyDates(CBitVector& set);
    uint32_t ApplyGroups(CBitVector& set);
    uint32_t ApplyFolders(CBitVector& set);
    uint32_t ApplyFileNameMask(CBitVector& set);
    uint32_t ApplyOffline(CBitVector& set);
    uint32_t ApplyRO(CBitVector& set);
    uint32_t ApplyBuddies(CBitVector& set, CTQFileLinks* links);
    // Stacks image sequences: orders the list by date and keeps the first file of each.
    uint32_t ApplySequence(std::vector<unsigned long>& files);
    static QString GetLabelNameForID(unsigned index);

private:
    uint32_t RunTests(CBitVector& set, CTQFileLinks* links);
    // Files whose date passes the date test.
    bool DatePasses(double date, double now) const;

    CTQWinEngine* m_engine = nullptr;
    QString m_name;
    // Kept, copied and stored; it takes no part in filtering.
    QString m_spare;
    bool m_negate = false;
    QString m_fileNameMask;
    int32_t m_fileNameMaskNeg = 0;
    std::vector<uint32_t> m_folders;
    std::vector<uint32_t> m_groups;
    EBoolMode m_groupMode = ModeOr;
    bool m_hideBuddies = false;
    bool m_hideOffline = false;
    bool m_hideRO = false;
    bool m_showBookmarks = false;
    bool m_foldSequence = false;
    int32_t m_sequenceDelta = DefaultSequenceDelta;
    SDateFilterData m_dates;
    EOrientation m_orientation = AnyOrientation;
    uint32_t m_rankMask = 0;
    uint32_t m_labelMask = 0;
};
