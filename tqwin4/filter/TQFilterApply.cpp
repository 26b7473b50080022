#include "TQFilter.h"

#include "../engine/TQWinExceptionCode.h"
#include "BitVector.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"

#include <limits>

namespace {

bool Empty(const CBitVector& set) {
    return set.FirstSet() == CBitVector::npos;
}

bool InSet(const CBitVector& set, unsigned long oid) {
    return oid <= std::numeric_limits<uint32_t>::max() && set.Test(uint32_t(oid));
}

CBitVector SetOf(const std::vector<unsigned long>& files) {
    CBitVector set;
    for (const unsigned long oid : files)
        if (oid <= std::numeric_limits<uint32_t>::max())
            set.Set(uint32_t(oid), 32);
    return set;
}

// The files of the database that are not in the set.
CBitVector Complement(const CTQWinEngine& engine, CBitVector set) {
    CBitVector all;
    engine.GetFiles(all);
    if (set.Size() < all.Size())
        set.Resize(all.Size());
    ~set;
    set &= all;
    return set;
}

} // namespace

uint32_t CTQFilter::RunTests(CBitVector& set, CTQFileLinks* links) {
    using Test = uint32_t (CTQFilter::*)(CBitVector&);
    static constexpr Test tests[] = {
        &CTQFilter::ApplyBookmarks, &CTQFilter::ApplyOrientation,  &CTQFilter::ApplyRating,
        &CTQFilter::ApplyLabels,    &CTQFilter::ApplyDates,        &CTQFilter::ApplyGroups,
        &CTQFilter::ApplyFolders,   &CTQFilter::ApplyFileNameMask, &CTQFilter::ApplyOffline,
        &CTQFilter::ApplyRO,
    };
    for (const Test test : tests) {
        if (Empty(set))
            return TQErr::Ok;
        if (const uint32_t code = (this->*test)(set); code != TQErr::Ok)
            return code;
    }
    if (links && !Empty(set))
        return ApplyBuddies(set, links);
    return TQErr::Ok;
}

uint32_t CTQFilter::Apply(std::vector<unsigned long>& files, CTQFileLinks* links) {
    uint32_t code = TQErr::Ok;
    try {
        if (m_foldSequence && (code = ApplySequence(files)) != TQErr::Ok)
            return code;
        CBitVector set = SetOf(files);
        code = RunTests(set, links);
        if (code == TQErr::Ok && m_negate)
            set = Complement(*m_engine, std::move(set));
        std::erase_if(files, [&](unsigned long oid) { return !InSet(set, oid); });
    } catch (...) {
        code = TQWinExceptionCode(m_engine ? m_engine->LogFile() : nullptr, __LINE__,
                                  u"TQFilter", TQErr::Framework);
    }
    return code;
}
