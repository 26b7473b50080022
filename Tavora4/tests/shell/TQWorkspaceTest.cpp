/*
 * Checks how a workspace is stored as a versioned binary record and read back. Most tests write a
 * filled workspace to bytes, read those bytes and compare the records or single fields. Records of
 * older versions are made by cutting the newest one, because later versions only added fields at
 * the end. Filled must therefore set each stored field to something other than its default, and
 * the size table in OlderRecord must match the format.
 */
#include "WorkspaceTestSupport.h"

#include "ByteMutations.h"
#include "TQException.h"

#include <gtest/gtest.h>

namespace {

// A workspace whose every stored field differs from its default.
CTQWorkspace Filled() {
    CTQWorkspace w = WorkspaceOf(u"/photos/main.tqd4"_qs);
    w.m_nFolderOID = 7;
    w.m_nCategoryOID = 9;
    w.m_tLastUsed = 1700000000;
    w.m_bReadOnly = 1;
    w.m_nPaneWidth0 = 250;
    w.m_bMaximized = 1;
    w.m_nDisplayMode0 = 2;
    w.m_strSortPreset0 = u"By date"_qs;
    w.m_nDisplayMode1 = 3;
    w.m_strSortPreset3 = u"By name"_qs;
    w.m_nDisplayMode2 = 4;
    w.m_strSortPreset2 = u"By size"_qs;
    w.m_bPreviewVisible = 0;
    w.m_nPreviewMode = 2;
    // Not 3, which is stored as 0 and would not survive the round trip.
    w.m_nActiveTree = 1;
    w.m_nResultPaneWidth = 300;
    w.m_nPanelSize0 = 150;
    w.m_bPanelVisible3 = 1;
    w.m_bReopenable = 0;
    // The first and the last byte are set, so that a block cut short or shifted shows.
    w.m_LayoutBlock[0] = 0xAB;
    w.m_LayoutBlock[255] = 0xCD;
    w.m_nLayoutC = {5, 6, 7, 8};
    w.m_nPanelValue0 = 11;
    w.m_nPanelValue3 = 12;
    w.m_nPanelValue1 = 13;
    w.m_nPanelFlags0 = w.m_nPanelFlags1 = w.m_nPanelFlags3 = w.m_nPanelFlags2 = 1;
    w.m_nPaneWidth1 = 301;
    w.m_nPaneWidth2 = 302;
    w.m_nPaneWidth3 = 303;
    w.m_nPanelSize2 = 120;
    w.m_bPanelVisible2 = 1;
    w.m_nPanelValue2 = 14;
    w.m_nLayoutE = 0;
    w.m_strLayoutTexts = {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs};
    w.m_ThumbSizes[1][0] = -200;
    w.m_ThumbSizes[3][9] = 2.5;
    w.m_Filters0 = QStringList{u"Images"_qs};
    w.m_Filters2 = QStringList{u"Raw"_qs, u"Video"_qs};
    w.m_bContentFlags[0] = false;
    w.m_bContentFlags[9] = false;
    return w;
}

// The bytes the string fields of each group take in a record: the record's size less that
// of the same record with those fields empty, plus what empty ones take.
qsizetype FilterBytes(CTQWorkspace w) {
    // The copy is taken by value, so emptying its lists leaves the caller's workspace alone. Four
    // empty lists still store a count of 4 bytes each; those 16 bytes are part of the group and
    // are added back.
    const qsizetype with = RecordBytes(w).size();
    w.m_Filters0 = w.m_Filters1 = w.m_Filters2 = w.m_Filters3 = QStringList();
    return with - RecordBytes(w).size() + 4 * 4;
}

qsizetype TextBytes(CTQWorkspace w) {
    // Same calculation for the four layout texts, each of which takes 4 bytes when empty.
    const qsizetype with = RecordBytes(w).size();
    w.m_strLayoutTexts = {};
    return with - RecordBytes(w).size() + 4 * 4;
}

// The bytes a record of an older version has: the newest record up to what that version
// stored, with its version word.
QByteArray OlderRecord(const CTQWorkspace& w, uint16_t version) {
    const QByteArray full = RecordBytes(w);
    // Pairs of a version and the bytes it added. The texts and filters vary in length and are
    // measured on the workspace given. Version 11, for example, loses the 320 bytes of version 12,
    // the filters of 17 and the 10 bytes of 18. A new version of the format needs its own entry
    // here.
    const std::pair<uint16_t, qsizetype> grows[] = {
        {2, 8},  {3, 8},  {4, 12},  {5, 12},           {6, 8},  {7, 12},
        {8, 4},  {9, 4},  {10, 4},  {11, TextBytes(w)}, {12, 320}, {17, FilterBytes(w)},
        {18, 10},
    };
    qsizetype size = full.size();
    for (const auto& [since, bytes] : grows)
        if (version < since)
            size -= bytes;
    QByteArray record = full.left(size);
    // The version is the first two bytes of a record; without this the reader would expect the
    // fields that were cut off.
    std::memcpy(record.data(), &version, 2);
    return record;
}

TEST(TQWorkspaceTest, StoredSizesAreThoseOfTheRecord) {
    CTQWorkspace defaults;
    EXPECT_EQ(RecordBytes(defaults).size(), 816);
    const QByteArray file = FileBytes({RecordBytes(WorkspaceOf(u"/a.tqd4"_qs))}, 1);
    // 4 bytes stand before the record, and the seven UTF-16 characters of the path add 14 to the
    // 816 of a default one: 4 + 816 + 14 = 834.
    EXPECT_EQ(file.size(), 834);
    EXPECT_EQ(RecordBytes(ReadRecord(file.mid(4))), file.mid(4));
    // Comparing bytes covers the stored fields all at once, without naming them.
    EXPECT_EQ(RecordBytes(ReadRecord(RecordBytes(Filled()))), RecordBytes(Filled()));
}

TEST(TQWorkspaceTest, CopiesKeepEveryField) {
    const CTQWorkspace filled = Filled();
    CTQWorkspace assigned;
    // Assigned in a statement of its own, since an initialisation would run the copy constructor,
    // which the next line tests.
    assigned = filled;
    const CTQWorkspace copied(filled);
    EXPECT_EQ(RecordBytes(assigned), RecordBytes(filled));
    EXPECT_EQ(RecordBytes(copied), RecordBytes(filled));
}

TEST(TQWorkspaceTest, OlderVersionsGetTheirDefaults) {
    const CTQWorkspace filled = Filled();
    const CTQWorkspace defaults;
    // 1 lacks everything added later, 11 ends just before the thumbnail sizes, and 18 is cut
    // nowhere. Fields missing in the record must come out with their defaults.
    for (const uint16_t version : {1, 11, 18}) {
        SCOPED_TRACE(version);
        const CTQWorkspace read = ReadRecord(OlderRecord(filled, version));
        EXPECT_EQ(read.m_strDatabase, filled.m_strDatabase);
        EXPECT_EQ(read.m_LayoutBlock, filled.m_LayoutBlock);
        EXPECT_EQ(read.m_nLayoutC, version > 2 ? filled.m_nLayoutC : defaults.m_nLayoutC);
        EXPECT_EQ(read.m_nPanelValue1, version > 3 ? 13 : 0);
        EXPECT_EQ(read.m_nPaneWidth3, version > 7 ? 303 : 200);
        EXPECT_EQ(read.m_nPanelSize2, version > 6 ? 120 : 200);
        EXPECT_EQ(read.m_nLayoutE, version > 9 ? 0 : 1);
        EXPECT_EQ(read.m_strLayoutTexts[3], version > 10 ? u"d"_qs : QString());
        EXPECT_EQ(read.m_ThumbSizes, version > 11 ? filled.m_ThumbSizes : defaults.m_ThumbSizes);
        EXPECT_EQ(read.m_Filters2, version > 16 ? filled.m_Filters2 : QStringList());
        EXPECT_EQ(read.m_bContentFlags, version > 17 ? filled.m_bContentFlags : defaults.m_bContentFlags);
    }
    // A version word above the known ones is read like the newest layout, and writing the result
    // gives the current version word again.
    QByteArray newer = RecordBytes(filled);
    const uint16_t version = 25;
    std::memcpy(newer.data(), &version, 2);
    EXPECT_EQ(RecordBytes(ReadRecord(newer)), RecordBytes(filled));
}

TEST(TQWorkspaceTest, TheFourthTreeIsStoredAsTheFirst) {
    CTQWorkspace w;
    w.m_nActiveTree = 3;
    EXPECT_EQ(ReadRecord(RecordBytes(w)).m_nActiveTree, 0);
    w.m_nActiveTree = 2;
    EXPECT_EQ(ReadRecord(RecordBytes(w)).m_nActiveTree, 2);
}

// Paths with a drive letter or a leading double backslash ignore case; others differ by case
// alone.
TEST(TQWorkspaceTest, PathsCompareExactlyUnlessWindowsStyle) {
    const struct {
        const char16_t* a;
        const char16_t* b;
        bool same;
    } cases[] = {
        {u"/d/A.tqd4", u"/d/A.tqd4", true},
        {u"/d/A.tqd4", u"/d/a.tqd4", false},
        {u"C:\\D\\A.TQD4", u"c:\\d\\a.tqd4", true},
        {u"\\\\server\\Share\\x.tqd4", u"\\\\SERVER\\share\\X.TQD4", true},
        {u"C:\\D\\A.TQD4", u"C:\\D\\B.TQD4", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorkspaceOf(QString::fromUtf16(c.a)).IsSameDatabase(WorkspaceOf(QString::fromUtf16(c.b))),
                  c.same)
            << QString::fromUtf16(c.a).toStdString();
}

TEST(TQWorkspaceTest, DamagedRecordsEndWithTheArchiveError) {
    const QByteArray valid = RecordBytes(Filled());
    // The filter list counts lie after the thumbnail sizes; a wild count is refused before
    // anything is allocated.
    const qsizetype firstFilterCount = valid.size() - 10 - FilterBytes(Filled());
    // A changed byte may still give a readable record, so reading without an exception passes. If
    // reading fails, it must be with a CTQException of code 10203; another exception type would
    // leave the loop and fail the test.
    for (const QByteArray& damaged : ByteMutations(valid, {firstFilterCount})) {
        try {
            ReadRecord(damaged);
        } catch (const CTQException& e) {
            EXPECT_EQ(e.GetCode(), 10203u);
        }
    }
}

} // namespace
