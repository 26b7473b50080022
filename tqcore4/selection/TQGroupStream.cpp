// The stored record of a category and its formula lists.

#include "TQGroup.h"

#include "TQFile.h"
#include "TQStoredCount.h"

namespace {

constexpr uint16_t ObjectVersion = 16;
constexpr uint16_t RecordVersion = 17;
constexpr uint32_t ListMarker = 0xFFEEFFAA;
constexpr uint16_t ListVersion = 5;

// The smallest stored element of a formula list: Type, Oid and three empty texts, then
// Flags from list version 3 and Label from version 4.
uint32_t MinElementBytes(uint16_t listVersion) {
    if (listVersion >= 4)
        return 28;
    return listVersion == 3 ? 24 : 20;
}

void WriteList(CTQFile& file, const CTQGroup::SExprList& list) {
    file << ListMarker << ListVersion << uint32_t(list.size());
    for (const CTQGroup::SExpr& e : list)
        file << e.Type << e.Oid << e.Text << e.MediaID << e.MediaSerial << e.Flags << e.Label;
}

void ReadList(CTQFile& file, CTQGroup::SExprList& list) {
    list.clear();
    uint32_t count = 0;
    uint16_t version = 2;
    file >> count;
    // Lists without the marker start with their count and have the layout of version 2.
    if (count == ListMarker)
        file >> version >> count;
    file.CheckLength(uint64_t(count) * MinElementBytes(version));
    list.resize(count);
    for (CTQGroup::SExpr& e : list) {
        file >> e.Type >> e.Oid >> e.Text >> e.MediaID >> e.MediaSerial;
        if (version >= 3)
            file >> e.Flags;
        if (version >= 4)
            file >> e.Label;
    }
}

// The lists of the first record version: Type, Oid and Text per element.
void Version1SExprRead(CTQFile& file, CTQGroup::SExprList& list) {
    list.clear();
    list.resize(ReadStoredCount(file, 12));
    for (CTQGroup::SExpr& e : list)
        file >> e.Type >> e.Oid >> e.Text;
}

} // namespace

CTQFile& operator<<(CTQFile& file, const CTQGroup& g) {
    file << ObjectVersion << g.Oid() << RecordVersion << g.m_parent;
    WriteList(file, g.m_formulaStack);
    WriteList(file, g.m_formulaTokens);
    file << g.m_name << g.m_description << g.m_images << g.m_children << g.m_shortcut << g.m_flags
         << g.m_color << g.m_sortSequence << g.m_ftiTag << g.m_ftiPattern << g.m_ftiType
         << g.m_ftiSubStrStart << g.m_ftiSubStrLen << g.m_lastActiveOid << g.m_ftiFlags;
    return file;
}

CTQFile& operator>>(CTQFile& file, CTQGroup& g) {
    uint16_t version = 0;
    file >> version >> g.Oid() >> version >> g.m_parent;
    const auto readList = version >= 2 ? ReadList : Version1SExprRead;
    readList(file, g.m_formulaStack);
    readList(file, g.m_formulaTokens);
    file >> g.m_name >> g.m_description >> g.m_images >> g.m_children >> g.m_shortcut;
    g.m_flags = 0;
    g.m_color = 0;
    g.m_sortSequence = -1;
    g.m_ftiTag.clear();
    g.m_ftiPattern.clear();
    g.m_ftiType = 0;
    g.m_ftiSubStrStart = 0;
    g.m_ftiSubStrLen = 0;
    g.m_lastActiveOid = 0;
    g.m_ftiFlags = 0;
    if (version >= 3)
        file >> g.m_flags >> g.m_color;
    if (version >= 4)
        file >> g.m_sortSequence;
    if (version >= 5)
        file >> g.m_ftiTag >> g.m_ftiPattern;
    if (version >= 6)
        file >> g.m_ftiType >> g.m_ftiSubStrStart >> g.m_ftiSubStrLen;
    if (version >= 7)
        file >> g.m_lastActiveOid;
    if (version >= 17)
        file >> g.m_ftiFlags;
    return file;
}
