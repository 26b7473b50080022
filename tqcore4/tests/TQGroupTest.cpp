/*
 * Checks the CTQGroup record in its stored form and in memory. Groups are written to bytes and
 * read back, compared with a fixed byte layout, and rebuilt from records in older layouts whose
 * absent fields must come back as defaults. Counts larger than the data behind them have to end in
 * an exception with a code. The remaining tests cover copying, ordering, membership changes with
 * their dirty flags, formula references, name cleaning and the lookup of catalog texts.
 */
#include "SelTestSupport.h"

#include "TQCoreStrings.h"
#include "TQGroup.h"
#include "TQStringTable.h"

#include <gtest/gtest.h>

namespace {

using SExpr = CTQGroup::SExpr;

QByteArray Stored(const CTQGroup& group) {
    return Written([&](CTQMemFile& mem) { mem << group; });
}

// Reads one record from the start of the bytes. An exception from the stream passes through to the
// caller, which the tests for refused counts rely on.
CTQGroup Read(const QByteArray& bytes) {
    CTQGroup group;
    CTQMemFile mem;
    LoadBytes(mem, bytes);
    mem >> group;
    return group;
}

// The fields not set here, such as Flags, Label and the media texts, keep the defaults of SExpr.
SExpr Element(int32_t type, uint32_t oid, const char* text = "") {
    SExpr e;
    e.Type = type;
    e.Oid = oid;
    e.Text = QString::fromLatin1(text);
    return e;
}

// Gives the stored fields values that differ from those of a new group, so that a field lost on
// the way shows up in ExpectSameFields.
CTQGroup FullGroup() {
    CTQGroup g(42);
    g.Name() = u"Holidays"_qs;
    g.Description() = u"Trips"_qs;
    g.Parent() = 7;
    SExpr folder = Element(CTQGroup::TokFolder, 12);
    folder.MediaID = u"CD1"_qs;
    folder.MediaSerial = u"A1B2"_qs;
    SExpr label = Element(CTQGroup::TokLabel, 0);
    label.Label = u"Red"_qs;
    SExpr category = Element(CTQGroup::TokCategory, 3);
    category.Flags = 2;
    g.FormulaTokens() = {folder, Element(CTQGroup::TokSpace, 0, " "),
                         Element(CTQGroup::TokAnd, 0, "AND"), label, category};
    // The two lists differ in length, four elements here against five tokens, so reading them in
    // the wrong order cannot go unnoticed.
    g.FormulaStack() = {folder, label, Element(CTQGroup::TokAnd, 0), category};
    g.Children() = {8, 9};
    g.Images().Set(5, 0);
    g.Images().Set(1000, 0);
    g.Shortcut() = u"H"_qs;
    g.Flags() = CTQGroup::GroupExclusive | 0x1000;
    g.Color() = 0x00FF8000;
    g.SortSequence() = 4;
    g.FTITag() = u"dc:subject"_qs;
    g.FTIPattern() = u"sea"_qs;
    g.FTIType() = 2;
    g.FTISubStrStart() = 1;
    g.FTISubStrLen() = 3;
    g.FTIFlags() = 1;
    g.LastActiveOid() = 99;
    return g;
}

// Compares field by field because operator== on groups looks at the name without regard to case
// and would accept groups that differ elsewhere. InError and the two dirty flags are left out,
// since storing, copying and assigning treat them differently; the tests check them on their own.
void ExpectSameFields(const CTQGroup& a, const CTQGroup& b) {
    EXPECT_EQ(a.Oid(), b.Oid());
    EXPECT_EQ(a.Name(), b.Name());
    EXPECT_EQ(a.Description(), b.Description());
    EXPECT_EQ(a.Parent(), b.Parent());
    EXPECT_EQ(a.FormulaTokens(), b.FormulaTokens());
    EXPECT_EQ(a.FormulaStack(), b.FormulaStack());
    EXPECT_EQ(a.Children(), b.Children());
    EXPECT_TRUE(a.Images() == b.Images());
    EXPECT_EQ(a.Shortcut(), b.Shortcut());
    EXPECT_EQ(a.Flags(), b.Flags());
    EXPECT_EQ(a.Color(), b.Color());
    EXPECT_EQ(a.SortSequence(), b.SortSequence());
    EXPECT_EQ(a.FTITag(), b.FTITag());
    EXPECT_EQ(a.FTIPattern(), b.FTIPattern());
    EXPECT_EQ(a.FTIType(), b.FTIType());
    EXPECT_EQ(a.FTISubStrStart(), b.FTISubStrStart());
    EXPECT_EQ(a.FTISubStrLen(), b.FTISubStrLen());
    EXPECT_EQ(a.FTIFlags(), b.FTIFlags());
    EXPECT_EQ(a.LastActiveOid(), b.LastActiveOid());
}

// A record of an older version, written field by field as that version did.
QByteArray OlderRecord(const CTQGroup& g, uint16_t version) {
    CStreamWriter w;
    // The leading 16 is the same in each record version; the version itself comes after the Oid.
    w << uint16_t(16) << g.Oid() << version << g.Parent();
    // The postfix list goes before the token list. Neither gets a marker or list version, only a
    // count, which is how the reader tells this form from the current one.
    for (const auto* list : {&g.FormulaStack(), &g.FormulaTokens()}) {
        w << uint32_t(list->size());
        for (const SExpr& e : *list) {
            w << e.Type << e.Oid << e.Text;
            // Flags and Label are not written for any version here, so a reader has to leave them
            // at their defaults.
            if (version >= 2)
                w << e.MediaID << e.MediaSerial;
        }
    }
    w << g.Name() << g.Description() << g.Images() << g.Children() << g.Shortcut();
    // Each step adds its fields behind the earlier ones, so a version 4 record ends after
    // SortSequence. FTIFlags is not written even for version 16.
    if (version >= 3)
        w << g.Flags() << g.Color();
    if (version >= 4)
        w << g.SortSequence();
    if (version >= 5)
        w << g.FTITag() << g.FTIPattern();
    if (version >= 6)
        w << g.FTIType() << g.FTISubStrStart() << g.FTISubStrLen();
    if (version >= 7)
        w << g.LastActiveOid();
    return w.Bytes();
}

TEST(CTQGroup, NewRecord) {
    const CTQGroup g(3);
    EXPECT_EQ(g.Oid(), 3u);
    // -1 is the default order value; zero would already be a sequence of its own and sort behind
    // it.
    EXPECT_EQ(g.SortSequence(), -1);
    EXPECT_EQ(g.Parent(), 0u);
    EXPECT_EQ(g.Flags(), 0u);
    EXPECT_FALSE(g.InError() || g.ImageListDirty() || g.ChildListDirty());
    EXPECT_FALSE(g.IsFTI() || g.IsFTIRoot() || g.IsFTIChild());
}

TEST(CTQGroup, StoredLayout) {
    CTQGroup g(0x01020304);
    g.Parent() = 5;
    // An empty list takes ten bytes: the marker 0xFFEEFFAA with its low byte first, the list
    // version 5 and a count of 0.
    const std::string empty = "aaffeeff" "0500" "00000000";
    // Numbers are stored low byte first, so the Oid 0x01020304 appears as 04030201 and the record
    // version 17 as 1100. The single ffffffff is the SortSequence of -1.
    EXPECT_EQ(Stored(g).toHex().toStdString(),
              "1000" "04030201" "1100" "05000000" + empty + empty + HexText("") + HexText("") +
                  "00000000" /* images */ + "00000000" /* children */ + HexText("") +
                  "00000000" "00000000" "ffffffff" + HexText("") + HexText("") +
                  "00000000" "00000000" "00000000" "00000000" "00000000");

    // The postfix list comes first; an element is Type, Oid, Text, MediaID, MediaSerial,
    // Flags, Label.
    SExpr e = Element(CTQGroup::TokFolder, 9, "x");
    e.MediaID = u"M"_qs;
    e.MediaSerial = u"S"_qs;
    e.Flags = 1;
    e.Label = u"L"_qs;
    g.FormulaStack() = {e};
    const std::string element = "04000000" "09000000" + HexText("x") + HexText("M") + HexText("S") +
                                "01000000" + HexText("L");
    const std::string bytes = Stored(g).toHex().toStdString();
    // Each byte is two hex digits. The lists begin after 12 bytes: 2 for the leading 16, 4 for the
    // Oid, 2 for the version and 4 for the parent. Marker, list version and count take 10 more
    // bytes before the element.
    EXPECT_EQ(bytes.substr(2 * 12, 2 * 10 + element.size()), "aaffeeff" "0500" "01000000" + element);
    // The second list is still empty, which shows that the element written first came from
    // FormulaStack and not from FormulaTokens.
    EXPECT_EQ(bytes.substr(2 * 12 + 20 + element.size(), empty.size()), empty);
}

TEST(CTQGroup, RecordRoundTrips) {
    CTQGroup g = FullGroup();
    // The three state flags are set before storing to show that they do not survive: a group read
    // back starts with all of them clear.
    g.SetInError(true);
    g.SetImageListDirty(true);
    g.SetChildListDirty(true);
    const CTQGroup back = Read(Stored(g));
    ExpectSameFields(back, g);
    EXPECT_FALSE(back.InError() || back.ImageListDirty() || back.ChildListDirty());
}

TEST(CTQGroup, OlderRecordVersions) {
    const CTQGroup full = FullGroup();
    // 16 is the last version before the current 17. It carries the same fields as 7 here, so the
    // gap between them needs no cases.
    for (uint16_t version : {1, 2, 3, 4, 5, 6, 7, 16}) {
        CTQGroup g = Read(OlderRecord(full, version));
        SCOPED_TRACE(version);
        EXPECT_EQ(g.Name(), full.Name());
        EXPECT_EQ(g.Children(), full.Children());
        ASSERT_EQ(g.FormulaStack().size(), full.FormulaStack().size());
        ASSERT_EQ(g.FormulaTokens().size(), full.FormulaTokens().size());
        EXPECT_EQ(g.FormulaStack()[0].Oid, 12u);
        // Version 1 elements end after the text. Reading media texts from them would take bytes of
        // the next element and spoil everything behind it.
        EXPECT_EQ(g.FormulaStack()[0].MediaID, version >= 2 ? u"CD1"_qs : QString());
        // Lists without the marker have neither Flags nor Label.
        EXPECT_EQ(g.FormulaStack()[1].Label, QString());
        // FullGroup gives this element Flags 2 and element 1 the label Red, so the defaults prove
        // that the values were not taken from elsewhere in the record.
        EXPECT_EQ(g.FormulaStack()[3].Flags, 0);
        EXPECT_EQ(g.Flags(), version >= 3 ? full.Flags() : 0u);
        EXPECT_EQ(g.SortSequence(), version >= 4 ? 4 : -1);
        EXPECT_EQ(g.FTITag(), version >= 5 ? full.FTITag() : QString());
        EXPECT_EQ(g.FTISubStrLen(), version >= 6 ? 3 : 0);
        EXPECT_EQ(g.LastActiveOid(), version >= 7 ? 99u : 0u);
        // FullGroup sets 1, but no record built by OlderRecord contains the field.
        EXPECT_EQ(g.FTIFlags(), 0u);
    }
}

TEST(CTQGroup, ListVersionsGateFlagsAndLabel) {
    for (uint16_t listVersion : {2, 3, 4, 5}) {
        CStreamWriter w;
        // A header of the current record version 17, so only the version inside each list decides
        // which element fields are read.
        w << uint16_t(16) << uint32_t(1) << uint16_t(17) << uint32_t(0);
        // Both lists get the same single element; the checks look at the second one, which is only
        // right if the first was read to its exact end.
        for (int list = 0; list < 2; ++list) {
            w << uint32_t(0xFFEEFFAA) << listVersion << uint32_t(1) << int32_t(2) << uint32_t(6)
              << u"t"_qs << QString() << QString();
            if (listVersion >= 3)
                w << int32_t(1);
            if (listVersion >= 4)
                w << u"lab"_qs;
        }
        // The first 32 bytes of an empty stored group are its 12-byte header and two empty lists
        // of 10 bytes each. What remains, from the name on, completes the record begun above.
        const CTQGroup g = Read(w.Bytes() + Stored(CTQGroup()).mid(32));
        SCOPED_TRACE(listVersion);
        ASSERT_EQ(g.FormulaTokens().size(), 1u);
        EXPECT_EQ(g.FormulaTokens()[0].Flags, listVersion >= 3 ? 1 : 0);
        EXPECT_EQ(g.FormulaTokens()[0].Label, listVersion >= 4 ? u"lab"_qs : QString());
        // In an otherwise zero and empty remainder this is the one value that stands out, so -1
        // confirms that reading is still in step after the lists.
        EXPECT_EQ(g.SortSequence(), -1);
    }
}

TEST(CTQGroup, CountsTheStreamCannotHoldAreRefused) {
    // The stack's count in the current layout, a version-2 list and a version-1 list.
    QByteArray current = Stored(CTQGroup(1));
    // The count sits behind the 12-byte header, the 4-byte marker and the 2-byte list version. The
    // two changed bytes make it 0x7FFF, or 32767 elements, far more than the rest of the record
    // can hold.
    current[18] = char(0xFF);
    current[19] = char(0x7F);
    EXPECT_EQ(ThrownCode([&] { Read(current); }), 10203u);
    CStreamWriter v2;
    // Without a marker the count directly follows the parent; nothing at all stands behind it.
    v2 << uint16_t(16) << uint32_t(1) << uint16_t(2) << uint32_t(0) << uint32_t(0x10000000);
    EXPECT_EQ(ThrownCode([&] { Read(v2.Bytes()); }), 10203u);
    CStreamWriter v1;
    // A small count is refused as well: three elements are announced and only one follows.
    v1 << uint16_t(16) << uint32_t(1) << uint16_t(1) << uint32_t(0) << uint32_t(3) << int32_t(2)
       << uint32_t(1) << QString();
    EXPECT_EQ(ThrownCode([&] { Read(v1.Bytes()); }), 10203u);
}

TEST(CTQGroup, CopyClearsInErrorAssignmentKeepsIt) {
    CTQGroup g = FullGroup();
    g.SetInError(true);
    g.SetChildListDirty(true);
    // The copy constructor resets InError but takes over the dirty flags.
    const CTQGroup copy(g);
    ExpectSameFields(copy, g);
    EXPECT_FALSE(copy.InError());
    EXPECT_TRUE(copy.ChildListDirty());
    // Declared first and assigned afterwards on purpose: an initialisation from g would call the
    // copy constructor and test the wrong rule.
    CTQGroup assigned;
    assigned = g;
    ExpectSameFields(assigned, g);
    EXPECT_TRUE(assigned.InError());
}

TEST(CTQGroup, EqualityAndOrder) {
    CTQGroup a(1), b(2);
    a.Name() = u"Trees"_qs;
    b.Name() = u"tREES"_qs;
    // Only the names count here, compared without regard to case; the Oids 1 and 2 differ.
    EXPECT_TRUE(a == b);
    // Equal sequences sort by code units: upper case first.
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    CTQGroup interactive(3);
    interactive.Name() = u"@Interactive"_qs;
    interactive.SortSequence() = -2;
    CTQGroup manual(4);
    manual.Name() = u"A"_qs;
    manual.SortSequence() = 0;
    EXPECT_TRUE(interactive < a);
    // By name A would come before Trees. The sequences decide first, and -1 is below 0, so groups
    // with an explicit order from 0 up follow those with the default.
    EXPECT_TRUE(a < manual);
    EXPECT_TRUE(interactive < manual);
}

TEST(CTQGroup, MembershipAndTreeLinks) {
    CTQGroup g(10);
    g.Images().Set(4, 0);
    // Removing an image that is not in the group answers 10020 and yet marks the list as dirty.
    EXPECT_EQ(g.RemoveImage(5), 10020u);
    EXPECT_TRUE(g.ImageListDirty());
    EXPECT_EQ(g.RemoveImage(4), 10001u);
    EXPECT_FALSE(g.Images().Test(4));
    g.Images().Set(6, 0);
    g.SetImageListDirty(false);
    // The overload for several images answers 10001 even though 7 was not a member; the
    // single-image form would answer 10020 for it.
    EXPECT_EQ(g.RemoveImage(std::vector<uint32_t>{6, 7}), 10001u);
    EXPECT_TRUE(g.ImageListDirty());
    EXPECT_EQ(g.Images().Count(), 0u);

    EXPECT_EQ(g.AddChild(2), 10001u);
    EXPECT_EQ(g.AddChild(3), 10001u);
    EXPECT_EQ(g.AddChild(4), 10001u);
    g.SetChildListDirty(false);
    // A child is kept only once. The second attempt answers 10120 and, unlike a failed removal,
    // leaves the dirty flag alone.
    EXPECT_EQ(g.AddChild(3), 10120u);
    EXPECT_FALSE(g.ChildListDirty());
    EXPECT_EQ(g.RemoveChild(3), 10001u);
    EXPECT_EQ(g.Children(), (std::vector<uint32_t>{2, 4}));
    // Cleared again so that the flag found below can only come from the removal that fails.
    g.SetChildListDirty(false);
    EXPECT_EQ(g.RemoveChild(3), 10020u);
    EXPECT_TRUE(g.ChildListDirty());
    EXPECT_TRUE(g.IsChildGroup(4));
    EXPECT_FALSE(g.IsChildGroup(3));
}

TEST(CTQGroup, AllGroupStaysAsItIs) {
    CTQGroup all(AllGroupOid);
    all.Images().Set(1, 0);
    // A formula that does refer to 5, so the negative answer at the end comes from the group being
    // the All group and not from an empty list.
    all.FormulaStack() = {Element(CTQGroup::TokCategory, 5)};
    EXPECT_EQ(all.RemoveImage(1), 10001u);
    // Image 2 is not in the list, yet the answer is 10001 and not 10020: for this group the calls
    // report success and change nothing, dirty flags included.
    EXPECT_EQ(all.RemoveImage(2), 10001u);
    EXPECT_EQ(all.RemoveImage(std::vector<uint32_t>{1}), 10001u);
    EXPECT_EQ(all.AddChild(5), 10001u);
    EXPECT_EQ(all.RemoveChild(9), 10001u);
    EXPECT_TRUE(all.Images().Test(1));
    EXPECT_TRUE(all.Children().empty());
    EXPECT_FALSE(all.ImageListDirty() || all.ChildListDirty());
    EXPECT_FALSE(all.HasReference(5, CTQGroup::RefCategory));
}

TEST(CTQGroup, HasReferenceLooksAtThePostfixListByKind) {
    CTQGroup g(1);
    // 99 stands only in the token list, so the last check fails if HasReference ever looks there.
    g.FormulaTokens() = {Element(CTQGroup::TokCategory, 99)};
    g.FormulaStack() = {Element(CTQGroup::TokCategory, 5), Element(CTQGroup::TokFolderRecursive, 6),
                        Element(CTQGroup::TokPersSel, 7), Element(CTQGroup::TokSelection, 8),
                        Element(CTQGroup::TokAnd, 9)};
    EXPECT_TRUE(g.HasReference(5, CTQGroup::RefCategory));
    EXPECT_FALSE(g.HasReference(5, CTQGroup::RefFolder));
    // A reference kind covers several element types: RefFolder also matches a recursive folder,
    // and RefSelection matches both PersSel and Selection elements.
    EXPECT_TRUE(g.HasReference(6, CTQGroup::RefFolder));
    EXPECT_TRUE(g.HasReference(7, CTQGroup::RefSelection));
    EXPECT_TRUE(g.HasReference(8, CTQGroup::RefSelection));
    // An operator carrying an Oid is not a reference.
    EXPECT_FALSE(g.HasReference(9, CTQGroup::RefCategory));
    EXPECT_FALSE(g.HasReference(99, CTQGroup::RefCategory));
}

TEST(CTQGroup, DerivedState) {
    CTQGroup g(1);
    // Three bits are set, 0x100, 0x40 and 0x20, for the three predicates that must hold together.
    g.Flags() = 0x160;
    EXPECT_TRUE(g.IsSystem() && g.IsSealed() && g.NeedsRecalc());
    g.FTITag() = u"dc:subject"_qs;
    // A tag without a pattern makes the root of an FTI tree; adding a pattern turns the same group
    // into a child.
    EXPECT_TRUE(g.IsFTI() && g.IsFTIRoot() && !g.IsFTIChild());
    g.FTIPattern() = u"x"_qs;
    EXPECT_TRUE(g.IsFTI() && !g.IsFTIRoot() && g.IsFTIChild());
}

TEST(CTQGroup, CleanName) {
    // Each forbidden character becomes one underscore and none are merged: the quote, equals sign
    // and bracket after d give three. The blank is allowed and stays.
    EXPECT_EQ(CTQGroup::CleanName(u"a.b@c \"d\"=[e]\\f"), u"a_b_c _d___e__f"_qs);
    EXPECT_EQ(CTQGroup::CleanName(QString(70, u'x')).size(), 64);
    // A character outside the basic plane is never cut in half.
    const QString emoji = QString(63, u'x') + u"\U0001F600"_qs;
    EXPECT_EQ(CTQGroup::CleanName(emoji), QString(63, u'x'));
    // With one x fewer the pair ends exactly at the limit of 64 and is kept.
    EXPECT_EQ(CTQGroup::CleanName(QString(62, u'x') + u"\U0001F600"_qs).size(), 64);
}

TEST(TQCoreString, TextsAreFoundUnderTheModuleName) {
    EXPECT_EQ(TQCoreString::Text(TQCoreString::AllGroupName), u"@All"_qs);
    EXPECT_EQ(TQCoreString::Text(TQCoreString::InteractiveName), u"@Interactive"_qs);
    EXPECT_EQ(TQCoreString::Text(3),
              u"This special category dynamically reflects the result of the Category Builder formula."_qs);
    EXPECT_EQ(TQCoreString::Text(TQCoreString::RecursiveFolderOperand), u"RFolder@"_qs);
    // A later table with the same small id does not change the catalog's texts.
    TQStringTable::Register(u"tqcore4-test-other"_qs, {{1, u"Other"}});
    // A plain lookup by id finds the table registered last, so texts of this catalog have to be
    // fetched through TQCoreString.
    EXPECT_EQ(TQStringTable::Lookup(1), u"Other"_qs);
    EXPECT_EQ(TQCoreString::Text(TQCoreString::AllGroupName), u"@All"_qs);
    // An unknown id gives an empty text and no error.
    EXPECT_EQ(TQCoreString::Text(999), QString());
}

} // namespace
