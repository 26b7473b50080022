/*
 * Checks which files a category yields from its own files, its descendants and its formula. The
 * tests build small trees with Group, Formula and Link and compare Calculated with the expected
 * files, where Files turns indexes into the OIDs of the fixture's eight files. Record gives a
 * copy, so a change to it counts only after UpdateGroup has stored it. Several tests store loops
 * of parents, children or formulas and check that the walks over them end, often with the code
 * 15014.
 */
#include "GroupFixture.h"

#include "TQPersistantSelection.h"

namespace {

using V = std::vector<uint32_t>;

class GroupCalcTest : public GroupFixture {};

TEST_F(GroupCalcTest, PlainCategoriesHoldTheirDescendantsUnlessOwnFilesOnly) {
    const uint32_t a = Group("A", 0, {0});
    const uint32_t b = Group("B", a, {1});
    Group("C", b, {2});
    EXPECT_EQ(Calculated(a), Files({0, 1, 2}));
    CTQGroup own = Record(a);
    // Cuts the answer down to the category's own files, so B and C below it no longer contribute.
    own.Flags() |= CTQGroup::GroupOwnFilesOnly;
    ASSERT_EQ(Catalog().UpdateGroup(own), TQErr::Ok);
    EXPECT_EQ(Calculated(a), Files({0}));
    EXPECT_EQ(Calculated(AllGroupOid), Files({0, 1, 2, 3, 4, 5, 6, 7}));
    // An OID without a category answers NotFound and yields no files.
    EXPECT_EQ(Calculated(12345, TQErr::NotFound), V{});
}

TEST_F(GroupCalcTest, FormulasCombineTheirOperands) {
    Group("A", 0, {0, 1, 2});
    const uint32_t b = Group("B", 0, {1, 3});
    // Gives B a descendant, so the operand "B" yields files 1, 3 and 4 while CatNoRecurse@B yields
    // 1 and 3.
    Group("Bs", b, {4});
    const uint32_t x = Group("X", 0, {5});
    Group("Xs", x, {6});
    // Shares file 2 with A, which matters for CatDistinct, the files held by no other category. A
    // keeps file 0, as 1 is also in B, and Other keeps nothing.
    Group("Other", 0, {2});
    // Operators apply from left to right without precedence. In "A" OR "B" AND "B" the OR gives
    // files 0 to 4 and the AND then leaves 1, 3 and 4; with AND first the result would be 0 to 4.
    const struct {
        const char16_t* Text;
        V Expected; // besides X's own file and its child's
    } cases[] = {
        {u"\"A\" NOT \"B\"", Files({0, 2})},
        {u"\"A\" AND \"B\"", Files({1})},
        {u"\"A\" or \"B\"", Files({0, 1, 2, 3, 4})},
        {u"\"A\" OR \"B\" AND \"B\"", Files({1, 3, 4})},
        {u"\"A\" AND (\"B\" OR \"Other\")", Files({1, 2})},
        {u"\"CatNoRecurse@B\"", Files({1, 3})},
        {u"\"CatDistinct@A\"", Files({0})},
        {u"\"CatDistinct@Other\"", V{}},
        {u"\"@All\" NOT \"A\" NOT \"B\"", Files({5, 6, 7})},
        {u"\"Folder@/pics\" NOT \"A\"", Files({3, 4, 5, 6, 7})},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Formula(x, QString::fromUtf16(c.Text)), TQErr::Ok);
        V expected = c.Expected;
        // A formula adds to what the category holds anyway, so files 5 and 6 belong to each
        // result. Some formulas yield them as well, hence the removal of duplicates after the
        // sort.
        expected.insert(expected.end(), {m_file[5], m_file[6]});
        std::sort(expected.begin(), expected.end());
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        EXPECT_EQ(Calculated(x), expected) << QString::fromUtf16(c.Text).toStdString();
    }
    // CatNoRecurse of a category without own files is empty, whatever its children hold.
    const uint32_t empty = Group("Empty", 0, {});
    Group("Full", empty, {7});
    ASSERT_EQ(Formula(x, "\"CatNoRecurse@Empty\""), TQErr::Ok);
    EXPECT_EQ(Calculated(x), Files({5, 6}));
}

TEST_F(GroupCalcTest, RecursiveFolderOperandReachesEveryLevel) {
    const uint32_t sub = AddFolder("/pics/sub", "", m_folder);
    const uint32_t deep = AddFolder("/pics/sub/deep", "", sub);
    const uint32_t s = AddFile(sub, "s.jpg");
    const uint32_t d = AddFile(deep, "d.jpg");
    const uint32_t x = Group("X");
    ASSERT_EQ(Formula(x, "\"RFolder@/pics\""), TQErr::Ok);
    V all = Files({0, 1, 2, 3, 4, 5, 6, 7});
    // Appended without a sort, which relies on files added later having higher OIDs, as the
    // calculated list is in ascending order.
    all.insert(all.end(), {s, d});
    EXPECT_EQ(Calculated(x), all);
    ASSERT_EQ(Formula(x, "\"Folder@/pics/sub\""), TQErr::Ok);
    // Folder@ stays on one level, so d.jpg in the folder below is left out, where RFolder@ took it
    // in.
    EXPECT_EQ(Calculated(x), V{s});
}

TEST_F(GroupCalcTest, PersistentSelectionOperandGivesItsResultFiles) {
    CTQPersistantSelection best;
    best.Properties().Name = "Best";
    STQResultSetEntry entry;
    // The original is not part of the selection's result: file 0 is missing from the expected
    // files, which are the two matches.
    entry.Original.Oid = m_file[0];
    entry.Matches.push_back({m_file[2], m_folder, 100.0});
    entry.Matches.push_back({m_file[4], m_folder, 90.0});
    best.Properties().ResultSet.Properties().Entries.push_back(entry);
    ASSERT_EQ(m_engine.AddPersSel(best), TQErr::Ok);
    const uint32_t x = Group("X");
    ASSERT_EQ(Formula(x, "\"PersSel@Best\""), TQErr::Ok);
    EXPECT_EQ(Calculated(x), Files({2, 4}));
}

TEST_F(GroupCalcTest, UnassignedFilesLeaveOutDataDrivenRootsAndSelfReferringFormulas) {
    std::vector<uint32_t> files;
    CBitVector set;
    // No categories of the user's own: every file.
    ASSERT_EQ(Catalog().GetUnassignedImages(set), TQErr::Ok);
    set.Convert(files);
    EXPECT_EQ(files, Files({0, 1, 2, 3, 4, 5, 6, 7}));
    const uint32_t a = Group("A", 0, {0});
    Group("Child", a, {1});
    const uint32_t own = Group("Own", 0, {2}, CTQGroup::GroupOwnFilesOnly);
    Group("OwnChild", own, {3});
    CTQGroup driven(Catalog().GenerateGroupOID());
    driven.Name() = "Driven";
    // The tag makes this a data-driven category, so file 4 stays unassigned although the category
    // holds it.
    driven.FTITag() = "x:Tag";
    driven.Images().Set(m_file[4]);
    ASSERT_EQ(Catalog().AddGroup(driven), TQErr::Ok);
    const uint32_t loose = Group("Loose", 0, {5});
    // A root whose formula asks for the unassigned files assigns nothing itself, or its answer
    // would depend on itself. File 5 therefore stays unassigned.
    ASSERT_EQ(Formula(loose, "\"@Unassigned\""), TQErr::Ok);
    ASSERT_EQ(Catalog().GetUnassignedImages(set), TQErr::Ok);
    set.Convert(files);
    // Own-files-only is cleared for this question: OwnChild's file counts as assigned.
    EXPECT_EQ(files, Files({4, 5, 6, 7}));
    // Inside a formula of a root category.
    EXPECT_EQ(Calculated(loose), Files({4, 5, 6, 7}));
}

TEST_F(GroupCalcTest, UnassignedReachedAgainIsACycleThatIsPassedOver) {
    const uint32_t root = Group("Root", 0, {0});
    const uint32_t child = Group("Child", root, {1});
    // Answering the question calculates Root, which goes down to Child, whose formula asks the
    // same question again.
    ASSERT_EQ(Formula(child, "\"@Unassigned\""), TQErr::Ok);
    CBitVector set;
    ASSERT_EQ(Catalog().GetUnassignedImages(set), TQErr::Ok);
    std::vector<uint32_t> files;
    set.Convert(files);
    // Root's calculation met "@Unassigned" again (15014) and assigned nothing.
    EXPECT_EQ(files, Files({0, 1, 2, 3, 4, 5, 6, 7}));
    // The call as a whole still answers Ok; the cycle shows in the error mark on the catalog's own
    // record of Root.
    EXPECT_TRUE(Catalog().Groups().at(root).InError());
}

TEST_F(GroupCalcTest, CycleMarksTheCategoryAndLaterCalculationsAnswerAtOnce) {
    const uint32_t x = Group("X", 0, {0});
    const uint32_t y = Group("Y", 0, {1});
    ASSERT_EQ(Formula(x, "\"Y\""), TQErr::Ok);
    EXPECT_EQ(Calculated(x), Files({0, 1}));
    // A later change of the tree puts X below Y: X's operand now depends on X.
    Link(y, x);
    CTQGroup record = Record(x);
    std::vector<uint32_t> files{42};
    // X needs Y, and Y now takes in its child X, so the calculation comes back to where it began.
    // Both the copy and the catalog's record get the error mark.
    EXPECT_EQ(record.Calculate(&Catalog(), files), 15014u);
    EXPECT_TRUE(record.InError());
    EXPECT_TRUE(Catalog().Groups().at(x).InError());
    // Undo the loop: the error stays until the formula is set again.
    CTQGroup yr = Record(y);
    yr.Children().clear();
    ASSERT_EQ(Catalog().UpdateGroup(yr), TQErr::Ok);
    files = {42};
    EXPECT_EQ(record.Calculate(&Catalog(), files), 15014u);
    EXPECT_EQ(files, V{42}); // not evaluated, the output left as it was
    Calculated(x, 15014);
    CTQGroup root = Record(x);
    // Link also made Y the parent of X, so clearing Y's children undid only half of the loop.
    root.Parent() = 0;
    ASSERT_EQ(Catalog().UpdateGroup(root), TQErr::Ok);
    // Setting the formula clears the error mark, and the same text works again now that the loop
    // is gone.
    ASSERT_EQ(Formula(x, "\"Y\""), TQErr::Ok);
    EXPECT_EQ(Calculated(x), Files({0, 1}));
}

TEST_F(GroupCalcTest, StoredLoopsOfChildrenEndEveryWalk) {
    const uint32_t a = Group("A", 0, {0});
    const uint32_t b = Group("B", a, {1});
    Link(b, a); // A -> B -> A, and A's parent is B
    std::vector<uint32_t> groups;
    // This question treats the loop as no error: the walk ends and answers Ok, while the
    // calculation, GroupDependsOn and the full name report 15014.
    EXPECT_EQ(Catalog().GetFileGroups(m_file[1], groups, true), TQErr::Ok);
    Calculated(a, 15014);
    bool depends = false;
    EXPECT_EQ(Catalog().GroupDependsOn(a, b, depends), 15014u);
    // No category has the OID 999, so the search must exhaust all it can reach before it says no,
    // which on a loop ends only if groups already seen are skipped.
    EXPECT_FALSE(Record(a).HasGroupReference(&Catalog(), 999));
    QString name;
    EXPECT_EQ(Catalog().GetFullGroupName(a, name), 15014u);
    EXPECT_EQ(m_engine.GetGroups(groups), TQErr::Ok);
    std::vector<uint32_t> sorted = groups;
    std::sort(sorted.begin(), sorted.end());
    // Equal neighbours in the sorted list would mean a category listed twice.
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_EQ(m_engine.IsValidGroupName("Fresh", 0), TQErr::Ok);
    // Removing A takes its child B along, although B in turn has A as a child.
    EXPECT_EQ(m_engine.RemoveGroup(a), TQErr::Ok);
    EXPECT_FALSE(Catalog().Groups().contains(a));
    EXPECT_FALSE(Catalog().Groups().contains(b));
    // Looks at the stored database too, not just the catalog in memory.
    ASSERT_EQ(Reopen(), TQErr::Ok);
    EXPECT_FALSE(Catalog().Groups().contains(a));
    EXPECT_FALSE(Catalog().Groups().contains(b));
}

TEST_F(GroupCalcTest, ParentLoopIsListedOnceAndRemovable) {
    const uint32_t a = Group("A", 0, {0});
    const uint32_t b = Group("B", a, {1});
    CTQGroup ar = Record(a);
    ar.Parent() = b; // A and B are each other's parent: no root reaches them
    ASSERT_EQ(Catalog().UpdateGroup(ar), TQErr::Ok);
    std::vector<uint32_t> groups;
    EXPECT_EQ(m_engine.GetGroups(groups), TQErr::Ok);
    // The listing starts from the roots and so misses A, while RemoveGroup below still reaches it
    // by its OID.
    EXPECT_EQ(std::count(groups.begin(), groups.end(), a), 0);
    QString name;
    // The full name is built up through the parents, which here never reach a root.
    EXPECT_EQ(m_engine.GetFullGroupName(b, name), 15014u);
    EXPECT_EQ(m_engine.RemoveGroup(a), TQErr::Ok);
    EXPECT_FALSE(Catalog().Groups().contains(a));
    EXPECT_FALSE(Catalog().Groups().contains(b));
}

TEST_F(GroupCalcTest, FormulaChainsAreFoundAndLoopsOfFormulasEnd) {
    const uint32_t k = Group("K", 0, {0});
    const uint32_t a = Group("A", 0, {1});
    const uint32_t b = Group("B", 0, {2});
    ASSERT_EQ(Formula(a, "\"B\""), TQErr::Ok);
    ASSERT_EQ(Formula(b, "\"K\""), TQErr::Ok);
    // K does not stand in A's own formula; it is found one step further, in the formula of B.
    EXPECT_TRUE(Record(a).HasGroupReference(&Catalog(), k));
    // K -> A -> B -> K would be a loop of three formulas.
    CTQGroup kr = Record(k);
    const CTQGroupParser::SError e = kr.SetExpression(&Catalog(), "\"A\"");
    EXPECT_EQ(e.Code, 15014u);
    // Position 0 is where the operand that closes the loop starts in the text.
    EXPECT_EQ(e.Position, 0);
    // A loop written into the records directly: the test ends and evaluation finds it.
    kr = Record(k);
    // SetExpression refuses this formula, so the stack of B, whose operand is K, is borrowed and
    // its first entry pointed at A. The tokens get the same content, so both forms of the formula
    // agree.
    kr.FormulaStack() = Record(b).FormulaStack();
    kr.FormulaStack()[0].Oid = a;
    kr.FormulaTokens() = kr.FormulaStack();
    ASSERT_EQ(Catalog().UpdateGroup(kr), TQErr::Ok);
    EXPECT_FALSE(Record(k).HasGroupReference(&Catalog(), 999));
    // Reached through A, whose formula names B.
    EXPECT_TRUE(Record(k).HasGroupReference(&Catalog(), b));
    Calculated(k, 15014);
}

TEST_F(GroupCalcTest, RemovedOperandFailsTheEvaluation) {
    const uint32_t a = Group("A", 0, {0});
    const uint32_t x = Group("X", 0, {1});
    const uint32_t y = Group("Y", 0, {2});
    ASSERT_EQ(Formula(x, "\"A\""), TQErr::Ok);
    ASSERT_EQ(Formula(y, "\"A\" OR \"X\""), TQErr::Ok);
    // Removing A leaves the formulas that name it in place, and they fail when calculated. Y loses
    // A directly, and its other operand X fails for the same reason.
    ASSERT_EQ(Catalog().RemoveGroup(a), TQErr::Ok);
    Calculated(x, 15014);
    Calculated(y, 15014);
}

TEST_F(GroupCalcTest, FileGroupsFlatAndByTree) {
    const uint32_t parent = Group("Parent", 0, {});
    const uint32_t child = Group("Child", parent, {3});
    const uint32_t byFormula = Group("ByFormula", 0, {});
    ASSERT_EQ(Formula(byFormula, "\"Parent\""), TQErr::Ok);
    std::vector<uint32_t> groups;
    ASSERT_EQ(m_engine.GetFileGroups(m_file[3], groups, false), TQErr::Ok);
    EXPECT_EQ(groups, V{child});
    ASSERT_EQ(m_engine.GetFileGroups(m_file[3], groups, true), TQErr::Ok);
    // With true, categories that reach the file by formula join in. Parent holds it only through
    // Child and is not listed.
    EXPECT_EQ(groups, (V{child, byFormula}));
    // For several files a category counts if it holds one of them: file 1 is in none, yet Child
    // comes out.
    ASSERT_EQ(m_engine.GetFileGroups(V{m_file[1], m_file[3]}, groups, false), TQErr::Ok);
    EXPECT_EQ(groups, V{child});
    ASSERT_EQ(m_engine.GetFileGroups(m_file[1], groups, true), TQErr::Ok);
    // The vector still held Child from the call before, so this also shows that the output is
    // cleared.
    EXPECT_EQ(groups, V{});
}

TEST_F(GroupCalcTest, SelectCategoriesCombinesBySet) {
    const uint32_t a = Group("A", 0, {0, 1, 2});
    const uint32_t b = Group("B", 0, {1, 2, 3});
    CBitVector out;
    std::vector<uint32_t> files;
    ASSERT_EQ(m_engine.SelectCategories({a, b}, CTQEngine::SelectIntersection, out), TQErr::Ok);
    out.Convert(files);
    EXPECT_EQ(files, Files({1, 2}));
    ASSERT_EQ(m_engine.SelectCategories({a, b}, CTQEngine::SelectUnion, out), TQErr::Ok);
    out.Convert(files);
    EXPECT_EQ(files, Files({0, 1, 2, 3}));
    // An intersection of one category is that category, so combining has to begin with its files
    // and not with an empty set.
    ASSERT_EQ(m_engine.SelectCategories({a}, CTQEngine::SelectIntersection, out), TQErr::Ok);
    out.Convert(files);
    EXPECT_EQ(files, Files({0, 1, 2}));
    ASSERT_EQ(m_engine.SelectCategories({}, CTQEngine::SelectIntersection, out), TQErr::Ok);
    EXPECT_EQ(out.Count(), 0u);
    // The unknown OID ends the call at its place in the list: the output holds A's files, but not
    // file 3, which B would have added.
    EXPECT_EQ(m_engine.SelectCategories({a, 999, b}, CTQEngine::SelectUnion, out), TQErr::NotFound);
    out.Convert(files);
    EXPECT_EQ(files, Files({0, 1, 2}));
    m_engine.Close();
    // A closed engine answers with its own code before it looks at the categories.
    EXPECT_EQ(m_engine.SelectCategories({a}, CTQEngine::SelectUnion, out), TQCoreErr::NotOpen);
}

} // namespace
