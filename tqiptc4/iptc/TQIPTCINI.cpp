/*
 * Turns an INI text of dataset descriptors into a list of STagInfo and lays a second such list
 * over the first. Load bounds the file's size and hands its bytes to Parse, which walks the lines
 * while filling one descriptor at a time. A bracket line closes the descriptor in hand through
 * Finish and opens the next, and key lines go through SetKey. Merge works on lists that are
 * already parsed.
 */
#include "TQIPTCINI.h"

#include <QFile>
#include <algorithm>

namespace {

using STagInfo = CTQIPTCINI::STagInfo;

constexpr int kMaxDisplayHeight = 20;

int32_t TypeOf(const QString& text) {
    static const struct {
        const char* name;
        CTQIPTCINI::EType type;
    } kTypes[] = {{"STRING", CTQIPTCINI::eString},
                  {"DATE", CTQIPTCINI::eDate},
                  {"TIME", CTQIPTCINI::eTime},
                  {"NUMBER", CTQIPTCINI::eNumber}};
    for (const auto& one : kTypes)
        if (text.compare(QLatin1String(one.name), Qt::CaseInsensitive) == 0)
            return one.type;
    // An unknown type name counts as text, so the section stays usable.
    return CTQIPTCINI::eString;
}

// Each key picks its own answer for text that is no 32-bit number: an unreadable STANDARD counts
// as true, an unreadable REPEATABLE as false.
int32_t NumberOf(const QString& text, int32_t fallback) {
    bool ok = false;
    const int32_t value = text.toInt(&ok);
    return ok ? value : fallback;
}

// Sets one key of a descriptor; unknown keys are left for later versions of the file.
void SetKey(STagInfo& tag, const QString& key, const QString& value) {
    // Clamping keeps a bad number bad: 300 becomes 256 and -5 becomes 0, both just outside the 1
    // to 255 that Finish accepts. A bare cast would turn -5 into a huge ID.
    if (key == u"ID")
        tag.ID = uint32_t(std::clamp(NumberOf(value, 0), 0, 256));
    else if (key == u"NAME")
        tag.NAME = value;
    else if (key == u"DESC")
        tag.DESC = value;
    else if (key == u"TYPE")
        tag.TYPE = TypeOf(value);
    else if (key == u"MINLEN")
        tag.MINLEN = NumberOf(value, 0);
    else if (key == u"MAXLEN")
        tag.MAXLEN = NumberOf(value, 0);
    else if (key == u"REPEATABLE")
        tag.REPEATABLE = NumberOf(value, 0) != 0;
    else if (key == u"STANDARD")
        tag.STANDARD = NumberOf(value, 1) != 0;
    else if (key == u"DISPLAYHEIGHT")
        tag.DISPLAYHEIGHT = std::clamp(NumberOf(value, 1), 1, kMaxDisplayHeight);
    else if (key == u"VALUE") {
        // Each VALUE line adds one entry, so repeated keys build the list in file order.
        CTQProperty offered;
        offered.SetString(value);
        tag.VALUES.append(offered);
    }
}

void Finish(std::vector<STagInfo>& tags, STagInfo& tag, bool open) {
    // A section without a usable ID is dropped whole.
    if (open && tag.ID >= 1 && tag.ID <= 255)
        tags.push_back(std::move(tag));
    // The reset gives the next section default values instead of leftovers or a moved-from state.
    tag = STagInfo();
}

} // namespace

bool CTQIPTCINI::Load(const QString& path, std::vector<STagInfo>& tags) {
    QFile file(path);
    // On failure the caller's list stays as it was.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileBytes)
        return false;
    tags = Parse(file.readAll());
    return true;
}

std::vector<CTQIPTCINI::STagInfo> CTQIPTCINI::Parse(const QByteArray& text) {
    std::vector<STagInfo> tags;
    STagInfo tag;
    bool open = false;
    for (const QByteArray& line : text.split('\n')) {
        QString row = QString::fromUtf8(line);
        // A byte order mark is no white space to trimmed(), so it would hide a '[' or ';' at the
        // start of the first line.
        if (row.startsWith(QChar(0xFEFF)))
            row.remove(0, 1);
        row = row.trimmed();
        if (row.isEmpty() || row.startsWith(u';'))
            continue;
        if (row.startsWith(u'[')) {
            // The name between the brackets is not used; the ID key alone identifies the dataset.
            Finish(tags, tag, open);
            open = true;
            continue;
        }
        const qsizetype equals = row.indexOf(u'=');
        // Only the first '=' splits the row, so "DESC=a=b" gives the value "a=b". Keys before the
        // first section are ignored.
        if (open && equals > 0)
            SetKey(tag, row.left(equals).trimmed().toUpper(), row.mid(equals + 1).trimmed());
    }
    // No bracket line follows the last section, so it is closed here.
    Finish(tags, tag, open);
    return tags;
}

void CTQIPTCINI::Merge(std::vector<STagInfo>& tags, const std::vector<STagInfo>& user) {
    for (const STagInfo& one : user) {
        const auto known = std::find_if(tags.begin(), tags.end(),
                                        [&](const STagInfo& tag) { return tag.ID == one.ID; });
        // A match is replaced whole, not key by key: what the user's section leaves out falls back
        // to the defaults, not to the earlier descriptor.
        if (known != tags.end())
            *known = one;
        else
            tags.push_back(one);
    }
}
