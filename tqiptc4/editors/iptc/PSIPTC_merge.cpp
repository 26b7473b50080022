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

// Datasets found by number: record-2 numbers fit in a byte, so a table answers at once;
// others are looked for.
class CDatasetIndex {
public:
    explicit CDatasetIndex(const std::vector<CIPTC::SIPTCItem>& items) {
        m_slots.fill(-1);
        for (size_t i = items.size(); i-- > 0;)
            if (items[i].dataset < m_slots.size())
                m_slots[items[i].dataset] = int(i);
    }
    int Find(const std::vector<CIPTC::SIPTCItem>& items, uint32_t dataset) const {
        if (dataset < m_slots.size())
            return m_slots[dataset];
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].dataset == dataset)
                return int(i);
        return -1;
    }
    void Added(uint32_t dataset, int index) {
        if (dataset < m_slots.size())
            m_slots[dataset] = index;
    }

private:
    std::array<int, 256> m_slots{};
};

// The combine modes on a value list: 0 keeps it, 1 takes the editor's, 2 adds the
// editor's values it lacks, in the editor's order.
void CombineValues(QList<CTQProperty>& own, const QList<CTQProperty>& editor, int mode) {
    if (mode == CPSIPTC::CombineReplace) {
        own = editor;
        return;
    }
    if (mode != CPSIPTC::CombineAdd)
        return;
    for (const CTQProperty& value : editor)
        if (!own.contains(value))
            own.append(value);
}

// The work file's datasets in the target, changed in place.
class CTargetFields {
public:
    explicit CTargetFields(CIPTC& target) : m_target(target), m_index(target.Fields()) {}

    // The dataset's values, appended empty when the work file lacks it.
    QList<CTQProperty>& Values(uint32_t dataset) {
        std::vector<CIPTC::SIPTCItem>& fields = m_target.Fields();
        int at = m_index.Find(fields, dataset);
        if (at < 0) {
            fields.push_back({dataset, {}});
            at = int(fields.size()) - 1;
            m_index.Added(dataset, at);
        }
        return fields[size_t(at)].values;
    }
    // Combines the editor's values into the dataset; the keep mode leaves it as it is.
    void Combine(const CIPTC::SIPTCItem& item, int mode) {
        if (mode == CPSIPTC::CombineReplace || mode == CPSIPTC::CombineAdd)
            CombineValues(Values(item.dataset), item.values, mode);
    }
    // Whether the work file lacks the dataset or holds only empty texts in it.
    bool IsEmpty(uint32_t dataset) const {
        const int at = m_index.Find(m_target.Fields(), dataset);
        return at < 0 || AllEmptyTexts(m_target.Fields()[size_t(at)].values);
    }

private:
    CIPTC& m_target;
    CDatasetIndex m_index;
};

} // namespace

void CPSIPTC::CombineDataset(const CIPTC::SIPTCItem& item, CIPTC& target, int mode) {
    if (mode != CombineReplace && mode != CombineAdd)
        return;
    QList<CTQProperty> values;
    target.GetField(item.dataset, values);
    CombineValues(values, item.values, mode);
    target.SetField(item.dataset, values);
}

void CPSIPTC::MergeDatasets(const std::vector<CIPTC::SIPTCItem>& editor,
                            const std::vector<CIPTC::SIPTCItem>& loaded, CIPTC& target,
                            const SMergeOptions& options) {
    const CDatasetIndex before(loaded);
    CTargetFields fields(target);
    for (const CIPTC::SIPTCItem& item : editor) {
        // A date or time the work file's own EXIF stamp gave stays.
        const bool fromExif = options.exifApplied && IsExifDate(item.dataset);
        const bool combined = item.dataset == DsKeywords || item.dataset == DsSupplementalCategory ||
                              item.dataset == DsCategory;
        if (options.writeMode == WriteReplace) {
            if (!fromExif)
                fields.Values(item.dataset) = item.values;
        } else if (options.writeMode == WriteModified) {
            const int at = before.Find(loaded, item.dataset);
            const bool modified = fromExif || at < 0 || loaded[size_t(at)].values != item.values;
            const bool forced = (item.dataset == DsKeywords && options.forceKeywords) ||
                                (item.dataset == DsSupplementalCategory && options.forceCategories);
            if (combined) {
                if (modified || forced)
                    fields.Combine(item, options.combineMode);
            } else if (modified && !fromExif && !item.values.isEmpty()) {
                fields.Values(item.dataset) = item.values;
            }
        } else if (combined) {
            fields.Combine(item, options.combineMode);
        } else if (fields.IsEmpty(item.dataset)) {
            fields.Values(item.dataset) = item.values;
        }
    }
}

} // namespace tqeditors
