/*
 * Translates between the filter's values and the dialog's controls. FilterToControls and
 * ControlsToFilter mirror each other and share the box order, the mask table and the data of the
 * list entries, so a new element needs a line in both. A value that no control can show is either
 * kept aside, like a timespan beyond the list, or replaced by a default, like an unknown
 * orientation.
 */
#include "dialogs/DialogFilter.h"

#include "OleDateTime.h"

namespace {

// One bit for each box, by index, with "None" last. Ticking "2" and "None" gives 0x2 | 0x10000 =
// 0x10002.
constexpr uint32_t MaskBits[] = {0x1, 0x2, 0x4, 0x8, 0x10, CDialogFilter::NoneBit};

// Drops the time of day. As ToOleDate writes midnight, a date that carried a time comes back from
// the dialog as the start of its day.
QDate ToDate(double value) {
    const COleDateTime date(value);
    return QDate(date.GetYear(), date.GetMonth(), date.GetDay());
}

// Local midnight of the day.
double ToOleDate(const QDate& date) {
    return double(COleDateTime(date.year(), date.month(), date.day(), 0, 0, 0));
}

} // namespace

std::array<QCheckBox*, 6> CDialogFilter::RatingBoxes() {
    return {&m_ratings[0], &m_ratings[1], &m_ratings[2], &m_ratings[3], &m_ratings[4], &m_ratings[5]};
}

std::array<QCheckBox*, 6> CDialogFilter::LabelBoxes() {
    return {&m_labels[0], &m_labels[1], &m_labels[2], &m_labels[3], &m_labels[4], &m_labels[5]};
}

void CDialogFilter::FilterToControls(const CTQFilter& filter) {
    m_mask.setText(filter.FileNameMask());
    m_groupAnd.setChecked(filter.GroupMode() == CTQFilter::ModeAnd);
    m_maskNeg.setChecked(filter.FileNameMaskNeg() != 0);
    m_hideBuddies.setChecked(filter.HideBuddies());
    m_stack.setChecked(filter.FoldSequence());
    m_hideOffline.setChecked(filter.HideOffline());
    m_bookmarks.setChecked(filter.ShowBookmarks());
    m_negate.setChecked(filter.Negate());
    m_hideRO.setChecked(filter.HideRO());
    m_tree.SetCheckedItems(filter.Groups(), false);
    // Counts as unmatched until an entry is found. A value of 45 selects "1 minute", the first
    // entry not below it, and is written back as 60; 1000 lies beyond the last entry of 900, so it
    // is kept and written back unchanged.
    m_bDeltaUnmatched = true;
    m_nUnmatchedDelta = filter.SequenceDelta();
    for (int i = 0; i < m_timespan.count(); ++i) {
        if (m_timespan.itemData(i).toInt() >= filter.SequenceDelta()) {
            m_timespan.setCurrentIndex(i);
            m_bDeltaUnmatched = false;
            break;
        }
    }
    const CTQFilter::SDateFilterData& dates = filter.DateFilterData();
    m_dateFilter.setChecked(dates.Kind != 0);
    // The first entry stands in when the kind has none, as with 0, so ticking the date filter
    // later finds a range already selected.
    m_dateRange.setCurrentIndex(0);
    if (const int entry = m_dateRange.findData(dates.Kind); entry >= 0)
        m_dateRange.setCurrentIndex(entry);
    // Without stored dates both pickers keep what they show; a single date blanks the second one.
    if (!dates.Dates.empty()) {
        m_firstDate.setDate(ToDate(dates.Dates[0]));
        SetSecondDate(dates.Dates.size() >= 2 ? &dates.Dates[1] : nullptr);
    }
    const int orientation = filter.Orientation();
    m_orientation.setCurrentIndex(orientation == 1 || orientation == 2 ? orientation : 0);
    ShowRatings(filter.RankMask(), RatingBoxes());
    ShowRatings(filter.LabelMask(), LabelBoxes());
    EnableControls();
}

void CDialogFilter::SetSecondDate(const double* date) {
    // Without the blocker the toggled handler would run on this setChecked: unticking would call
    // back into this method, and ticking could copy the first date into the picker.
    const QSignalBlocker blocker(m_secondDateOn);
    m_secondDateOn.setChecked(date != nullptr);
    m_secondDate.setDate(date ? ToDate(*date) : m_secondDate.minimumDate());
}

void CDialogFilter::ShowRatings(uint32_t mask, const std::array<QCheckBox*, 6>& boxes) {
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setChecked((mask & MaskBits[i]) != 0);
}

// Starts from zero, so bits of the filter's mask that have no box are not carried over.
uint32_t CDialogFilter::ReadMask(const std::array<QCheckBox*, 6>& boxes) {
    uint32_t mask = 0;
    for (size_t i = 0; i < boxes.size(); ++i)
        mask |= boxes[i]->isChecked() ? MaskBits[i] : 0;
    return mask;
}

void CDialogFilter::ControlsToFilter(CTQFilter& filter) {
    filter.FileNameMask() = m_mask.text();
    filter.FileNameMaskNeg() = m_maskNeg.isChecked() ? 1 : 0;
    m_tree.GetCheckedItems(filter.Groups());
    filter.GroupMode() = m_groupAnd.isChecked() ? CTQFilter::ModeAnd : CTQFilter::ModeOr;
    filter.HideBuddies() = m_hideBuddies.isChecked();
    filter.HideOffline() = m_hideOffline.isChecked();
    filter.ShowBookmarks() = m_bookmarks.isChecked();
    filter.Negate() = m_negate.isChecked();
    filter.HideRO() = m_hideRO.isChecked();
    filter.FoldSequence() = m_stack.isChecked();
    // A timespan the list cannot show stays as the filter had it.
    if (m_bDeltaUnmatched)
        filter.SequenceDelta() = m_nUnmatchedDelta;
    else
        filter.SequenceDelta() = m_timespan.currentIndex() >= 0 ? m_timespan.currentData().toInt() : 1;
    CTQFilter::SDateFilterData& dates = filter.DateFilterData();
    // Kind stays 0 when the box is off or no range is selected, and FilterToControls shows that as
    // an unticked date filter.
    dates.Kind = 0;
    dates.Dates.clear();
    if (m_dateFilter.isChecked() && m_dateRange.currentIndex() >= 0)
        dates.Kind = m_dateRange.currentData().toInt();
    // Only "between..." stores dates, first date first, since FilterToControls reads them by
    // position.
    if (dates.Kind == DateBetween) {
        if (m_firstDate.date().isValid())
            dates.Dates.push_back(ToOleDate(m_firstDate.date()));
        // An unticked box or a blank picker leaves the list with one date, which is shown again as
        // a blank second picker.
        if (m_secondDateOn.isChecked() && m_secondDate.date() != m_secondDate.minimumDate())
            dates.Dates.push_back(ToOleDate(m_secondDate.date()));
    }
    const int orientation = m_orientation.currentIndex();
    filter.Orientation() = orientation == 1   ? CTQFilter::Portrait
                           : orientation == 2 ? CTQFilter::Landscape
                                              : CTQFilter::AnyOrientation;
    filter.RankMask() = ReadMask(RatingBoxes());
    filter.LabelMask() = ReadMask(LabelBoxes());
}
