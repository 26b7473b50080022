// One file of a folder listing: its find record from a stat, and its archive form.
#include "FileInfo.h"

#include "Archive.h"
#include "TQFileFunctions.h"
#include "TQPathFunctions.h"
#include "XString.h"

#include <algorithm>
#include <bit>
#include <fcntl.h>
#include <sys/stat.h>

// The find record is stored as it lies in memory.
static_assert(std::endian::native == std::endian::little);

namespace {

// Splits the 64-bit tick count into two words, the low half first.
STQFindTime FindTimeOf(const struct statx_timestamp& t) {
    const STQFileTime ticks = STQFileTime::FromTimespec({time_t(t.tv_sec), long(t.tv_nsec)});
    return {uint32_t(ticks.ticks), uint32_t(ticks.ticks >> 32)};
}

} // namespace

QStringView STQFindData::FileName() const {
    // A name that fills the array without a zero makes the search stop at the end, so the view
    // then spans all NameUnits.
    const char16_t* end = std::find(Name, Name + NameUnits, u'\0');
    return QStringView(Name, end - Name);
}

void STQFindData::SetFileName(QStringView name) {
    // Cuts the name one unit short of the array, so a zero always ends it.
    const qsizetype n = std::min<qsizetype>(name.size(), NameUnits - 1);
    std::copy_n(name.utf16(), n, Name);
    // Zeroes the whole tail, not just one unit: Serialize writes the record byte for byte, and the
    // rest of a longer earlier name would go with it.
    std::fill(Name + n, Name + NameUnits, u'\0');
}

// Expects a fresh record: the flags are OR-ed in, and a folder's size is left as it came.
void CFileInfo::FillFindData(QStringView name, const struct statx& st, STQFindData& data) {
    if (S_ISDIR(st.stx_mode))
        data.Attributes |= STQFindData::AttrFolder;
    if (!(st.stx_mode & S_IWUSR))
        data.Attributes |= STQFindData::AttrReadOnly;
    if (name.startsWith(u'.'))
        data.Attributes |= STQFindData::AttrHidden;
    // AttrNormal is set only when no other flag is.
    if (!data.Attributes)
        data.Attributes = STQFindData::AttrNormal;
    // A file system that reports no creation time leaves STATX_BTIME out of the mask; the write
    // time stands in.
    data.Creation = FindTimeOf((st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_mtime);
    data.Access = FindTimeOf(st.stx_atime);
    data.Write = FindTimeOf(st.stx_mtime);
    if (!S_ISDIR(st.stx_mode)) {
        data.SizeHigh = uint32_t(st.stx_size >> 32);
        data.SizeLow = uint32_t(st.stx_size);
    }
    data.SetFileName(name);
}

bool CFileInfo::Get(const QString& path) {
    const QString full = GetFullPath(path);
    struct statx st {};
    if (full.isEmpty() || ::statx(AT_FDCWD, LocalPath(full).constData(), 0,
                                  STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
        return false;
    QStringView name(full);
    // "/a/b/" yields "b"; the root keeps its one slash and so gets an empty name.
    while (name.size() > 1 && name.endsWith(u'/'))
        name.chop(1);
    m_findData = STQFindData();
    FillFindData(name.mid(name.lastIndexOf(u'/') + 1), st, m_findData);
    return true;
}

void CFileInfo::Serialize(CArchive& archive) {
    if (archive.IsStoring()) {
        archive.Write(&m_findData, sizeof m_findData);
        archive << m_flags;
    } else {
        STQFindData data;
        archive.Read(&data, sizeof data);
        archive >> m_flags;
        m_findData = data;
    }
}

bool CFileInfo::operator<(const CFileInfo& other) const {
    return xstring_comparenocase(FileName(), other.FileName()) < 0;
}
