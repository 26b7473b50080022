/*
 * Checks three plain records without a database or a dialog: a file, a pair of source and target
 * files, and the description of the current selection. The tests build them in memory and pin down
 * their defaults, what assignment carries over, how a pair shows its addresses and sorts, and
 * which text belongs to a selection kind. Tables of cases hold the address and order rules.
 */
#include "match/CurrentSelection.h"
#include "match/FPFilePair.h"

#include <gtest/gtest.h>

namespace {

TEST(SFPFile, DefaultAssignedFromBuddyCarriesFlagAndOwner) {
    const SFPFile buddy(41, CTQURI(u"/photos/a.xmp"_qs, false), u"A1B2-C3D4"_qs, true, 40);
    SFPFile made;
    // Assigning to a record that already exists exercises operator=, which an initialisation would
    // bypass. OID 41 and master 40 differ, so an exchange of the two would show.
    made = buddy;
    EXPECT_EQ(made.OID, 41u);
    EXPECT_EQ(made.URI.AsString(), buddy.URI.AsString());
    EXPECT_TRUE(made.IsBuddy);
    EXPECT_EQ(made.MasterOID, 40u);
    EXPECT_EQ(made.Medium, u"A1B2-C3D4"_qs);
}

TEST(SFPFile, NewRecordNamesNoFile) {
    const SFPFile made;
    EXPECT_EQ(made.OID, 0u);
    EXPECT_TRUE(made.URI.AsString().isEmpty());
    EXPECT_FALSE(made.IsBuddy);
    EXPECT_EQ(made.MasterOID, 0u);
    EXPECT_TRUE(made.Medium.isEmpty());
}

TEST(SFPFilePair, DisplayPathsByKindOfAddress) {
    const struct {
        const char16_t* address;
        bool folder;
        const char16_t* shown;
    } cases[] = {
        // Remote addresses keep protocol and slashes and lose one trailing separator.
        {u"ftp://host/dir", true, u"ftp://host/dir"},
        {u"ftp://host/dir/a.jpg", false, u"ftp://host/dir/a.jpg"},
        {u"http://host/x/", true, u"http://host/x"},
        // Local files are their file-system path; a POSIX path keeps its backslashes.
        {u"/photos/a b\\c.jpg", false, u"/photos/a b\\c.jpg"},
        {u"/photos", true, u"/photos/"},
        {u"C:\\Photos\\a.jpg", false, u"C:\\Photos\\a.jpg"},
    };
    for (const auto& c : cases) {
        SFPFilePair pair;
        pair.Source.URI = CTQURI(QString::fromUtf16(c.address), c.folder);
        // Both sides get the same address, so the source and target getters are held to one
        // expected text.
        pair.Target.URI = pair.Source.URI;
        EXPECT_EQ(pair.GetSourcePath(), QString::fromUtf16(c.shown)) << QString::fromUtf16(c.address).toStdString();
        EXPECT_EQ(pair.GetTargetPath(), QString::fromUtf16(c.shown));
    }
}

// A pair without addresses shows an empty path, not a lone separator.
TEST(SFPFilePair, NewPairIsPendingWithBothFlagsClear) {
    const SFPFilePair pair;
    EXPECT_EQ(pair.State, SFPFilePair::FPS_PENDING);
    EXPECT_EQ(pair.KeepData, 0);
    EXPECT_EQ(pair.NameChanged, 0);
    EXPECT_TRUE(pair.GetTargetPath().isEmpty());
}

// Two files are one when OID, address, buddy flag and master agree, whatever their media
// texts; a run's order goes medium by medium, files of an unknown medium last.
TEST(SFPFilePair, EqualityIgnoresTheMediumAndTheOrderGoesMediumByMedium) {
    const SFPFile a(1, CTQURI(u"/photos/a.jpg"_qs, false), u"100"_qs, false, 0);
    SFPFile other = a;
    other.Medium = u"200"_qs;
    EXPECT_TRUE(a == other);
    other.IsBuddy = true;
    EXPECT_FALSE(a == other);

    // The rows come in mirrored pairs, so each order is checked both ways. Medium 100 with
    // /z/a.jpg sorts before 200 with /a/a.jpg, which a comparison by path would reverse. An empty
    // medium sorts after 100, although as plain text it would come first.
    const struct {
        const char16_t* firstMedium;
        const char16_t* firstPath;
        const char16_t* secondMedium;
        const char16_t* secondPath;
        bool less;
    } cases[] = {
        {u"100", u"/photos/a.jpg", u"100", u"/photos/b.jpg", true},
        {u"100", u"/photos/b.jpg", u"100", u"/photos/a.jpg", false},
        {u"100", u"/z/a.jpg", u"200", u"/a/a.jpg", true},
        {u"200", u"/a/a.jpg", u"100", u"/z/a.jpg", false},
        {u"100", u"/z/a.jpg", u"", u"/a/a.xmp", true},
        {u"", u"/a/a.xmp", u"100", u"/z/a.jpg", false},
    };
    for (const auto& c : cases) {
        SFPFilePair first;
        // The first file has the lower OID in all rows, so the rows expecting false show that the
        // OID does not decide the order.
        first.Source = SFPFile(1, CTQURI(QString::fromUtf16(c.firstPath), false), QString::fromUtf16(c.firstMedium), false, 0);
        SFPFilePair second;
        second.Source = SFPFile(2, CTQURI(QString::fromUtf16(c.secondPath), false), QString::fromUtf16(c.secondMedium), false, 0);
        EXPECT_EQ(first < second, c.less) << QString::fromUtf16(c.firstPath).toStdString();
    }
}

TEST(SCurrentSelection, NewRecordIsTheWholeSelection) {
    const SCurrentSelection selection;
    EXPECT_EQ(selection.Leading, 0);
    EXPECT_EQ(selection.Kind, 40500);
    EXPECT_EQ(selection.ObjectId, 0);
    EXPECT_TRUE(selection.Files.empty());
    EXPECT_FALSE(selection.First);
    EXPECT_EQ(selection.ResultNumber, 0);
    EXPECT_EQ(selection.Short, 0);
    EXPECT_EQ(selection.Further, 0);
    EXPECT_TRUE(selection.Name.isEmpty());
    EXPECT_TRUE(selection.Last);
}

// The valid kinds run from 40500 to 40509 inclusive, and a number outside them gives an empty
// text. The text of 40505 comes back with its %lu still in place, so the number of images has to
// be filled in afterwards.
TEST(SCurrentSelection, KindTextsOfTheTenKinds) {
    EXPECT_EQ(SCurrentSelection::KindText(40500), u"Current Selection: Selection"_qs);
    EXPECT_EQ(SCurrentSelection::KindText(40505), u"Current Selection: Selection with %lu images"_qs);
    EXPECT_EQ(SCurrentSelection::KindText(40509), u"Current Selection: All folders in your database"_qs);
    for (int32_t kind = 40500; kind <= 40509; ++kind)
        EXPECT_TRUE(SCurrentSelection::KindText(kind).startsWith(u"Current Selection: "_qs)) << kind;
    EXPECT_TRUE(SCurrentSelection::KindText(40510).isEmpty());
    EXPECT_TRUE(SCurrentSelection::KindText(0).isEmpty());
}

} // namespace
