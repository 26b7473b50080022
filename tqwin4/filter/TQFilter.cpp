#include "TQFilter.h"

#include "TQFile.h"

QStringList CTQFilter::LabelNames;

namespace {

// The versions that brought fields; a record of an older version reads their defaults.
constexpr uint16_t SequenceVersion = 2;
constexpr uint16_t DatesVersion = 3;
constexpr uint16_t OfflineVersion = 4;
constexpr uint16_t BookmarksVersion = 5;
constexpr uint16_t NegateVersion = 6;
constexpr uint16_t GroupModeVersion = 17;
constexpr uint16_t OrientationVersion = 18;
constexpr uint16_t MasksVersion = 19;
constexpr uint16_t ReadOnlyVersion = 20;

int32_t Flag(bool on) {
    return on ? 1 : 0;
}

bool ReadFlag(CTQFile& file) {
    int32_t value = 0;
    file >> value;
    return value != 0;
}

} // namespace

void CTQFilter::Clear() {
    const CTQFilter cleared(m_engine);
    QString name = std::move(m_name);
    QString spare = std::move(m_spare);
    *this = cleared;
    m_name = std::move(name);
    m_spare = std::move(spare);
}

bool CTQFilter::SameCriteria(const CTQFilter& o) const {
    return m_name == o.m_name && m_spare == o.m_spare && m_negate == o.m_negate &&
           m_fileNameMask == o.m_fileNameMask && m_fileNameMaskNeg == o.m_fileNameMaskNeg &&
           m_folders == o.m_folders && m_groups == o.m_groups && m_groupMode == o.m_groupMode &&
           m_hideBuddies == o.m_hideBuddies && m_hideOffline == o.m_hideOffline &&
           m_hideRO == o.m_hideRO && m_showBookmarks == o.m_showBookmarks &&
           m_foldSequence == o.m_foldSequence && m_sequenceDelta == o.m_sequenceDelta &&
           m_dates == o.m_dates && m_orientation == o.m_orientation &&
           m_rankMask == o.m_rankMask && m_labelMask == o.m_labelMask;
}

void CTQFilter::Store(CTQFile* file) const {
    CTQFile& f = *file;
    f << StoredVersion << m_name << m_spare << m_fileNameMask << m_fileNameMaskNeg << m_folders
      << m_groups << Flag(m_hideBuddies) << Flag(m_foldSequence) << m_sequenceDelta
      << m_dates.Kind << uint32_t(m_dates.Dates.size());
    for (const double date : m_dates.Dates)
        f << date;
    f << Flag(m_hideOffline) << Flag(m_showBookmarks) << Flag(m_negate) << int32_t(m_groupMode)
      << int32_t(m_orientation) << m_rankMask << m_labelMask << Flag(m_hideRO);
}

void CTQFilter::Load(CTQFile* file) {
    CTQFile& f = *file;
    uint16_t version = 0;
    f >> version >> m_name >> m_spare >> m_fileNameMask >> m_fileNameMaskNeg >> m_folders >>
        m_groups;
    m_hideBuddies = ReadFlag(f);
    m_foldSequence = version >= SequenceVersion && ReadFlag(f);
    m_sequenceDelta = DefaultSequenceDelta;
    if (version >= SequenceVersion)
        f >> m_sequenceDelta;
    m_dates = {};
    if (version >= DatesVersion) {
        uint32_t count = 0;
        f >> m_dates.Kind >> count;
        f.CheckLength(sizeof(double) * uint64_t(count));
        m_dates.Dates.resize(count);
        for (double& date : m_dates.Dates)
            f >> date;
    }
    m_hideOffline = version >= OfflineVersion && ReadFlag(f);
    m_showBookmarks = version >= BookmarksVersion && ReadFlag(f);
    m_negate = version >= NegateVersion && ReadFlag(f);
    int32_t mode = ModeOr;
    if (version >= GroupModeVersion)
        f >> mode;
    m_groupMode = EBoolMode(mode);
    int32_t orientation = AnyOrientation;
    if (version >= OrientationVersion)
        f >> orientation;
    m_orientation = EOrientation(orientation);
    m_rankMask = 0;
    m_labelMask = 0;
    if (version >= MasksVersion)
        f >> m_rankMask >> m_labelMask;
    m_hideRO = version >= ReadOnlyVersion && ReadFlag(f);
}
