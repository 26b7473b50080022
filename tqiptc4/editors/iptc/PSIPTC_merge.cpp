// How the edited datasets combine with a work file's own in a multi-image save.
#include "PSIPTC.h"

#include <array>

namespace tqeditors {

namespace {

bool IsExifDate(uint32_t dataset) {
    return dataset == CPSIPTC::DsDateCreated || dataset == CPSIPTC::DsTimeCreated ||
           dataset == CPSIPTC::DsReleaseDate || dataset == CPSIPTC::DsReleaseTime;
}

bool AllEmptyTexts(const QList<CTQProperty>& values) {
    return std::all_of(values.begin(), values.end(), [](const CTQProperty& v) { return v.Text().isEmpty(); });
}

// The datasets as loaded, found by number: record-2 numbers fit in a byte, so a table
// answers at once; others are looked for.
class CLoadedIndex {
public:
    explicit CLoadedIndex(const std::vector<CIPTC::SIPTCItem>& loaded) : m_loaded(loaded) {
        m_slots.fill(nullptr);
        for (auto it = loaded.rbegin(); it != loaded.rend(); ++it)
            if (it->dataset < m_slots.size())
                m_slots[it->dataset] = &*it;
    }
    const CIPTC::SIPTCItem* Find(uint32_t dataset) const {
        if (dataset < m_slots.size())
            return m_slots[dataset];
        for (const CIPTC::SIPTCItem& item : m_loaded)
            if (item.dataset == dataset)
                return &item;
        return nullptr;
    }

private:
    const std::vector<CIPTC::SIPTCItem>& m_loaded;
    std::array<const CIPTC::SIPTCItem*, 256> m_slots{};
};

} // namespace

void CPSIPTC::CombineDataset(const CIPTC::SIPTCItem& item, CIPTC& target, int mode) {
    if (mode == CombineReplace) {
        target.SetField(item.dataset, item.values);
        return;
    }
    if (mode != CombineAdd)
        return;
    QList<CTQProperty> values;
    target.GetField(item.dataset, values);
    for (const CTQProperty& value : item.values)
        if (!values.contains(value))
            values.append(value);
    target.SetField(item.dataset, values);
}

void CPSIPTC::MergeDatasets(const std::vector<CIPTC::SIPTCItem>& editor,
                            const std::vector<CIPTC::SIPTCItem>& loaded, CIPTC& target,
                            const SMergeOptions& options) {
    const CLoadedIndex index(loaded);
    for (const CIPTC::SIPTCItem& item : editor) {
        // A date or time the work file's own EXIF stamp gave stays.
        const bool fromExif = options.exifApplied && IsExifDate(item.dataset);
        const bool combined = item.dataset == DsKeywords || item.dataset == DsSupplementalCategory ||
                              item.dataset == DsCategory;
        if (options.writeMode == WriteReplace) {
            if (!fromExif)
                target.SetField(item.dataset, item.values);
        } else if (options.writeMode == WriteModified) {
            const CIPTC::SIPTCItem* before = index.Find(item.dataset);
            const bool modified = fromExif || !before || before->values != item.values;
            const bool forced = (item.dataset == DsKeywords && options.forceKeywords) ||
                                (item.dataset == DsSupplementalCategory && options.forceCategories);
            if (combined) {
                if (modified || forced)
                    CombineDataset(item, target, options.combineMode);
            } else if (modified && !fromExif && !item.values.isEmpty()) {
                target.SetField(item.dataset, item.values);
            }
        } else if (combined) {
            CombineDataset(item, target, options.combineMode);
        } else {
            QList<CTQProperty> own;
            if (!target.GetField(item.dataset, own) || AllEmptyTexts(own))
                target.SetField(item.dataset, item.values);
        }
    }
}

} // namespace tqeditors
