/*
 * Holds the fixed list of criterion pages and three registries of factory functions: one by
 * feature key, one by column type and a single slot for plug-in pages. Installing a maker swaps it
 * with the one in place and hands that back, so a caller can restore it later. Lookups return a
 * copy, which is empty when nothing was installed. The registries are shared statics without a
 * lock, so installing and looking up must not overlap on different threads.
 */
#include "builder/SelPageTable.h"

#include "TQSelector.h"
#include "builder/PPSelBase.h"

#include <algorithm>
#include <map>

namespace {

using G = ESelGroup;

// Tree order; the last number is the place in the load and store order.
constexpr CSelPageTable::Entries kFixed{{
    {"CPPSelCategory", 130, u"TQSELCategories", G::PreSelectors, 5, 0},
    {"CPPSelFolders", 134, u"TQSELFolders", G::PreSelectors, 6, 1},
    {"CPPSelLimits", 138, u"TQSELLimits", G::BasicSelectors, 7, 2},
    {"CPPSelMask", 14007, u"TQSELMask", G::BasicSelectors, 7, 3},
    {"CPPSelFileFormat", 136, u"TQSELFileFormat", G::BasicSelectors, 7, 4},
    {"CPPSelFileSize", 132, u"TQSELFileSize", G::BasicSelectors, 7, 5},
    {"CPPSelDimensions", 135, u"TQSELDimensions", G::BasicSelectors, 7, 6},
    {"CPPSelDateTime", 133, u"TQSELFileDateTime", G::BasicSelectors, 7, 7},
    {"CPPSelFileName", 137, u"TQSELFileName", G::BasicSelectors, 7, 8},
    {"CPPSelXMP", 14305, u"TQSELXMP", G::BasicSelectors, 7, 9},
    {"CPPSelGPSDist", 14306, u"TQSELDistance", G::BasicSelectors, 7, 12},
    {"CPPSelColor", 139, u"TQSELColor", G::ImageSelectors, 1, 10},
    {"CPPSelMatch", 140, u"TQSELMatch", G::ImageSelectors, 1, 11},
}};

// Built on the first call, so a static initialiser in another source file can register whatever
// the initialisation order.
std::map<QString, CSelPageTable::SFixedMaker, CTQSelector::KeyLess>& Makers() {
    static std::map<QString, CSelPageTable::SFixedMaker, CTQSelector::KeyLess> makers;
    return makers;
}

std::array<CSelPageTable::SPropertyMaker, CSelPageTable::PropertyTypes>& PropertyMakers() {
    static std::array<CSelPageTable::SPropertyMaker, CSelPageTable::PropertyTypes> makers;
    return makers;
}

CSelPageTable::PlugInMaker& PlugInMakerSlot() {
    static CSelPageTable::PlugInMaker maker;
    return maker;
}

} // namespace

const CSelPageTable::Entries& CSelPageTable::Fixed() {
    return kFixed;
}

std::array<const SSelPageEntry*, CSelPageTable::FixedCount> CSelPageTable::LoadOrder() {
    std::array<const SSelPageEntry*, FixedCount> order{};
    // Each loadOrder must be unique and below FixedCount: a duplicate would leave another slot
    // null, and 13 would write past the array. CPPSelGPSDist shows the difference from tree order:
    // eleventh in the tree, it has number 12 and so comes last.
    for (const SSelPageEntry& entry : kFixed)
        order[size_t(entry.loadOrder)] = &entry;
    return order;
}

const SSelPageEntry* CSelPageTable::Find(const QString& key) {
    const auto found = std::find_if(kFixed.begin(), kFixed.end(),
                                    [&](const SSelPageEntry& e) { return key == QStringView(e.key); });
    return found == kFixed.end() ? nullptr : &*found;
}

bool CSelPageTable::KeepNone(CTQMemFile&, SSelCoreData&) {
    return false;
}

CSelPageTable::SFixedMaker CSelPageTable::SetMaker(const QString& key, SFixedMaker maker) {
    // A new key gets an empty slot first, so its first registration returns an empty maker.
    SFixedMaker& slot = Makers()[key];
    return std::exchange(slot, std::move(maker));
}

CSelPageTable::SFixedMaker CSelPageTable::MakerFor(const QString& key) {
    const auto found = Makers().find(key);
    return found == Makers().end() ? SFixedMaker() : found->second;
}

CSelPageTable::SPropertyMaker CSelPageTable::SetPropertyMaker(CTQProperty::EType type, SPropertyMaker maker) {
    // The type is the array index, so only 0 to 13 pass; for others the maker is dropped.
    if (type < 0 || type >= PropertyTypes)
        return {};
    return std::exchange(PropertyMakers()[size_t(type)], std::move(maker));
}

CSelPageTable::SPropertyMaker CSelPageTable::PropertyMakerFor(CTQProperty::EType type) {
    if (type < 0 || type >= PropertyTypes)
        return {};
    return PropertyMakers()[size_t(type)];
}

CSelPageTable::PlugInMaker CSelPageTable::SetPlugInMaker(PlugInMaker maker) {
    return std::exchange(PlugInMakerSlot(), std::move(maker));
}

CSelPageTable::PlugInMaker CSelPageTable::PlugInMakerFor() {
    return PlugInMakerSlot();
}
