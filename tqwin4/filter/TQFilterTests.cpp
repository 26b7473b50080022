/*
 * Applies a filter's separate tests to a bit set of file ids, each able only to remove files from
 * it. Ratings, labels, groups and bookmarks are intersected with sets of ids, while orientation,
 * name mask, offline and read-only state are asked file by file through Keep. A test that is
 * switched off leaves the set as it is. ApplyBuddies compares the files still in the set with each
 * other, so its result depends on which tests ran before it.
 */
#include "TQFilter.h"

#include "../image/JpegFrameSize.h"
#include "BitVector.h"
#include "QDLLogfile.h"
#include "TQCatFile.h"
#include "TQCatFileTransform.h"
#include "TQFileLinks.h"
#include "TQGroup.h"
#include "TQRegExp.h"
#include "TQResultCodes.h"
#include "TQThumb.h"
#include "TQWinEngine.h"

#include <unordered_map>

namespace {

// Keeps the set's files for which pass(oid) holds.
template <class F> void Keep(CBitVector& set, F&& pass) {
    // Clearing waits until the walk is over, so the set never changes under ForEachSet.
    std::vector<uint32_t> failing;
    set.ForEachSet([&](uint32_t oid) {
        if (!pass(oid))
            failing.push_back(oid);
    });
    for (const uint32_t oid : failing)
        set.Clear(oid);
}

// Odd numbers of quarter turns exchange width and height.
bool TurnedSideways(const CTQCatFileTransform& transform) {
    // Only the parity of the quarter turns matters: rotations by 90 and 270 make two turns and
    // leave the shape as it was, and a 180 step is not counted.
    int turns = 0;
    for (const CTQCatFileTransform::SXFrm& step : transform.GetTransforms())
        if (step.Type == CTQCatFileTransform::eRotate &&
            ((step.Angle >= 90 && step.Angle < 180) || step.Angle >= 270))
            ++turns;
    return turns % 2 != 0;
}

// The text before the first dot, folded for comparison without regard to case.
QString FoldedBase(const QString& name) {
    // Cutting at the first dot puts "IMG_1.CR2.xmp" and "img_1.jpg" into the same group, "img_1".
    const qsizetype dot = name.indexOf(u'.');
    return (dot < 0 ? name : name.left(dot)).toCaseFolded();
}

} // namespace

QString CTQFilter::GetLabelNameForID(unsigned index) {
    // An index past the end gives a null name, which ApplyLabels treats as the files without a
    // label.
    return index < unsigned(LabelNames.size()) ? LabelNames[qsizetype(index)] : QString();
}

uint32_t CTQFilter::ApplyBookmarks(CBitVector& set) {
    if (m_showBookmarks)
        set &= m_engine->Bookmarks();
    return TQErr::Ok;
}

uint32_t CTQFilter::ApplyOrientation(CBitVector& set) {
    if (m_orientation == AnyOrientation)
        return TQErr::Ok;
    Keep(set, [&](uint32_t oid) {
        // The stored thumbnail's header gives the shape cheaply; a file without a
        // readable one falls back to its record, and a file without either fails.
        int32_t width = 0;
        int32_t height = 0;
        CTQThumb thumb;
        CTQCatFile file;
        const bool fromThumb = m_engine->GetThumb(oid, thumb) == TQErr::Ok &&
                               JpegFrameSize(thumb.Data(), thumb.DataSize(), width, height);
        if (!fromThumb) {
            if (m_engine->GetFile(oid, file) != TQErr::Ok)
                return false;
            width = file.Properties().Width;
            height = file.Properties().Height;
        }
        CTQCatFileTransform transform;
        // Width and height are those before the file's transform, so the turn is applied here;
        // when the transform cannot be fetched they stay as they are.
        if (m_engine->GetFileTransform(oid, transform) == TQErr::Ok && TurnedSideways(transform))
            std::swap(width, height);
        // Both comparisons accept equal sides, so a square image passes as portrait and as
        // landscape.
        return m_orientation == Portrait ? height >= width : width >= height;
    });
    return TQErr::Ok;
}

uint32_t CTQFilter::ApplyRating(CBitVector& set) {
    if (m_rankMask == 0)
        return TQErr::Ok;
    // Each mask bit selects one rank, and the chosen ranks are united: a mask of 0x18 keeps files
    // ranked 4 or 5. A rank whose files cannot be fetched adds nothing.
    static constexpr std::pair<uint32_t, int32_t> ratings[] = {
        {0x10000, 0}, {0x01, 1}, {0x02, 2}, {0x04, 3}, {0x08, 4}, {0x10, 5}};
    CBitVector selected(set.Size());
    for (const auto& [bit, rank] : ratings) {
        CBitVector files;
        if ((m_rankMask & bit) && m_engine->Catalog().GetRank(rank, files) == TQErr::Ok)
            selected |= files;
    }
    set &= selected;
    return TQErr::Ok;
}

uint32_t CTQFilter::ApplyLabels(CBitVector& set) {
    if (m_labelMask == 0)
        return TQErr::Ok;
    // The low bits select positions in LabelNames and 0x10000 selects unlabelled files, so 0x10001
    // keeps the files with the first label and those with none.
    static constexpr std::pair<uint32_t, int> labels[] = {
        {0x10000, -1}, {0x01, 0}, {0x02, 1}, {0x04, 2}, {0x08, 3}, {0x10, 4}};
    CBitVector selected(set.Size());
    for (const auto& [bit, index] : labels) {
        if (!(m_labelMask & bit))
            continue;
        // An empty name, like a missing one, stands for the files without a label.
        const QString name = index < 0 ? QString() : GetLabelNameForID(unsigned(index));
        CBitVector files;
        if (m_engine->Catalog().GetLabel(&name, files) == TQErr::Ok)
            selected |= files;
    }
    set &= selected;
    return TQErr::Ok;
}

uint32_t CTQFilter::ApplyGroups(CBitVector& set) {
    if (m_groups.empty())
        return TQErr::Ok;
    CBitVector result;
    // Intersection must start from the full set and union from an empty one. For files 1, 2, 3 and
    // groups {1, 2} and {2, 3}, ModeAnd leaves 2 and the other mode leaves all three.
    if (m_groupMode == ModeAnd)
        result = set;
    for (const uint32_t oid : m_groups) {
        CTQGroup group;
        CBitVector files;
        if (m_engine->GetGroup(oid, group) != TQErr::Ok ||
            group.Calculate(&m_engine->Catalog(), files) != TQErr::Ok)
            continue;
        files &= set;
        if (m_groupMode == ModeAnd)
            result &= files;
        else
            result |= files;
    }
    set = std::move(result);
    return TQErr::Ok;
}

uint32_t CTQFilter::ApplyFolders(CBitVector&) {
    return TQErr::Ok;
}

uint32_t CTQFilter::ApplyFileNameMask(CBitVector& set) {
    if (m_fileNameMask.isEmpty())
        return TQErr::Ok;
    // Each pattern compiles once for the whole list; one that does not compile matches
    // nothing.
    std::vector<std::unique_ptr<CTQRegExp>> patterns;
    // Empty pieces are skipped, so a mask made only of semicolons has no patterns and matches no
    // file.
    for (const QString& piece : m_fileNameMask.split(u';', Qt::SkipEmptyParts)) {
        patterns.push_back(std::make_unique<CTQRegExp>());
        patterns.back()->SetPattern(piece, nullptr);
    }
    bool limitLogged = false;
    const auto matches = [&](uint32_t oid) {
        CTQCatFile file;
        if (m_engine->GetFile(oid, file) != TQErr::Ok)
            return false;
        const QString name = file.Properties().Name.toUpper();
        // One matching pattern is enough, and a pattern that hits its limit does not end the
        // search: a later one can still match the name.
        for (const auto& pattern : patterns) {
            const int result = pattern->Match(name, nullptr);
            if (result == CTQRegExp::Matched)
                return true;
            // Masks travel with databases: a pattern that runs out of work is reported
            // once per call, and the name counts as not matching.
            if (result == CTQRegExp::LimitExceeded && !limitLogged) {
                limitLogged = true;
                if (CQDLLogfile* log = m_engine->LogFile())
                    log->AddWarning(QStringLiteral("The file-name mask \"%1\" reached its "
                                                   "match limit on \"%2\"")
                                        .arg(pattern->GetPattern(), name),
                                    1, __LINE__, u"TQFilter");
            }
        }
        return false;
    };
    const bool negated = m_fileNameMaskNeg != 0;
    // Negation turns the final answer round, so a file whose record cannot be read is dropped by a
    // plain mask but kept by a negated one.
    Keep(set, [&](uint32_t oid) { return matches(oid) != negated; });
    return TQErr::Ok;
}

uint32_t CTQFilter::ApplyOffline(CBitVector& set) {
    if (m_hideOffline)
        Keep(set, [&](uint32_t oid) { return m_engine->FileSys().IsFileOnline(oid) == TQErr::Ok; });
    return TQErr::Ok;
}

uint32_t CTQFilter::ApplyRO(CBitVector& set) {
    if (m_hideRO)
        Keep(set, [&](uint32_t oid) { return m_engine->FileSys().IsFileMutable(oid); });
    return TQErr::Ok;
}

uint32_t CTQFilter::ApplyBuddies(CBitVector& set, CTQFileLinks* links) {
    if (!m_hideBuddies || !links)
        return TQErr::Ok;
    // Buddies share their base name, so only names within one base group are compared.
    std::unordered_map<QString, std::vector<std::pair<uint32_t, QString>>> groups;
    set.ForEachSet([&](uint32_t oid) {
        CTQCatFile file;
        if (m_engine->GetFile(oid, file) == TQErr::Ok)
            groups[FoldedBase(file.Properties().Name)].emplace_back(oid, file.Properties().Name);
    });
    // Buddies leave the set only after all comparisons, so a file that is itself a buddy still
    // serves as master for others: if B belongs to A and C to B, both B and C are removed.
    std::vector<uint32_t> buddies;
    for (const auto& [base, members] : groups)
        for (const auto& [oid, name] : members)
            for (const auto& master : members)
                if (master.first != oid && links->IsBuddy(master.second, name)) {
                    buddies.push_back(oid);
                    // One master settles it; going on could list the same id again.
                    break;
                }
    for (const uint32_t oid : buddies)
        set.Clear(oid);
    return TQErr::Ok;
}
