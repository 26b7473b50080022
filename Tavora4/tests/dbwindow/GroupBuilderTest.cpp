/*
 * Drives the category builder through its grid: dropped categories fill cells, the cells make up a
 * formula, and the formula shows in the expression box and is written to the @Interactive
 * category. Commands then select that category, or give the formula to a new or an existing
 * category of the tree. Drops, commands, the tree and the file lists work on the same m_engine, so
 * a test can drop a category and afterwards read back which files it got. What the builder tells
 * its surroundings is recorded in m_builderHost.calls, m_boxes and m_beeps, which a test clears
 * before the step it judges.
 */
#include "GroupBuilderFixture.h"

#include "ByteMutations.h"
#include "TQCmdUI.h"
#include "TQMessageBox.h"
#include "res/Tavora4Strings.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <iterator>

namespace {

using Files = std::vector<uint32_t>;

// One drop of a case: the key of the category in m_oids and the cell it lands in. Row 0 is the
// header, so body rows run from 1 to 19; columns 0, 1 and 2 stand for OR, AND and NOT.
struct SDrop {
    const char16_t* category;
    int row;
    int col;
};

} // namespace

// Categories A to D over six files, and a child of D, whose files D holds too; drops put
// them into the grid.
class GroupBuilderFormulaTest : public GroupBuilderTest {
protected:
    void SetUp() override {
        GroupBuilderTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // code below would go on with a half-built fixture.
        if (HasFatalFailure())
            return;
        for (int i = 0; i < 3; ++i)
            m_files.push_back(AddFile(u"more%1.jpg"_qs.arg(i)));
        m_oids[u"A"_qs] = AddCategory(u"A"_qs, {m_files[0], m_files[1], m_files[2], m_files[3]});
        m_oids[u"B"_qs] = AddCategory(u"B"_qs, {m_files[2], m_files[3], m_files[4]});
        m_oids[u"C"_qs] = AddCategory(u"C"_qs, {m_files[3], m_files[5]});
        m_oids[u"D"_qs] = AddCategory(u"D"_qs, {m_files[1], m_files[5]});
        // File 4 reaches D only through this child, so a result that holds file 4 on account of D
        // shows that children are counted in. The key is the short name, while formulas name the
        // category "D.Child".
        m_oids[u"Child"_qs] = AddCategory(u"Child"_qs, {m_files[4]}, 0, m_oids[u"D"_qs]);
    }
    // Turns the indexes of a case into file OIDs. Both this list and InteractiveFiles are sorted,
    // because vectors compare element by element and the order in which a category lists its files
    // is not under test.
    Files FilesAt(std::initializer_list<int> indexes) {
        Files files;
        for (int index : indexes)
            files.push_back(m_files[size_t(index)]);
        std::sort(files.begin(), files.end());
        return files;
    }
    Files InteractiveFiles() {
        Files files = FilesOf(m_interactive);
        std::sort(files.begin(), files.end());
        return files;
    }

    std::map<QString, uint32_t> m_oids;
};

// Each operand is the category's full name in quotes; two operands need no brackets, each
// further one brackets what came before; the first operand's column counts only alone.
TEST_F(GroupBuilderFormulaTest, GridGivesTheFormulaOfInteractive) {
    struct SCase {
        const char* name;
        std::vector<SDrop> drops;
        QString formula;
        // Indexes into m_files, not OIDs. The list is only a view of its numbers, which live as
        // long as the cases array does.
        std::initializer_list<int> files;
    };
    // "four operands" goes step by step: A AND B gives {2, 3}, NOT C takes out 3 and leaves {2},
    // and OR D adds {1, 5} plus file 4 from the child, which makes {1, 2, 4, 5}. In "rows in grid
    // order" B stands in row 2 and A in row 7, so B comes first although A was dropped first; B's
    // OR column is then ignored and A's AND column joins the two.
    const SCase cases[] = {
        {"one in OR", {{u"A", 1, 0}}, uR"("@All" OR "A")"_qs, {0, 1, 2, 3, 4, 5}},
        {"one in AND", {{u"A", 1, 1}}, uR"("@All" AND "A")"_qs, {0, 1, 2, 3}},
        {"one in NOT", {{u"A", 1, 2}}, uR"("@All" NOT "A")"_qs, {4, 5}},
        {"first column does not count", {{u"A", 1, 2}, {u"B", 2, 0}}, uR"("A" OR "B")"_qs, {0, 1, 2, 3, 4}},
        {"three operands", {{u"A", 1, 0}, {u"B", 2, 1}, {u"C", 3, 2}}, uR"(("A" AND "B") NOT "C")"_qs, {2}},
        {"four operands",
         {{u"A", 1, 1}, {u"B", 2, 1}, {u"C", 3, 2}, {u"D", 4, 0}},
         uR"((("A" AND "B") NOT "C") OR "D")"_qs,
         {1, 2, 4, 5}},
        {"four in other columns",
         {{u"A", 1, 2}, {u"B", 2, 0}, {u"C", 3, 1}, {u"D", 4, 2}},
         uR"((("A" OR "B") AND "C") NOT "D")"_qs,
         {3}},
        {"rows in grid order, gaps skipped", {{u"A", 7, 1}, {u"B", 2, 0}}, uR"("B" AND "A")"_qs, {2, 3}},
        {"second drop into a row replaces", {{u"A", 1, 0}, {u"B", 1, 2}}, uR"("@All" NOT "B")"_qs, {0, 1, 5}},
        {"child by its full name", {{u"Child", 1, 1}}, uR"("@All" AND "D.Child")"_qs, {4}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cells left by the case before would count as further operands, so each case starts from
        // a cleared grid.
        ASSERT_TRUE(Run(CGroupBuilderGrid::IdClear));
        for (const SDrop& drop : c.drops)
            EXPECT_EQ(DropCategory(m_oids.at(QString::fromUtf16(drop.category)), drop.row, drop.col), Qt::CopyAction);
        EXPECT_EQ(m_builder->Expression(), c.formula);
        EXPECT_EQ(BoxText(), c.formula);
        EXPECT_TRUE(m_builder->HasExpression());
        // The formula text alone would not show that @Interactive was evaluated, so its files are
        // compared as well.
        EXPECT_EQ(InteractiveFiles(), FilesAt(c.files));
    }
}

TEST_F(GroupBuilderFormulaTest, EmptyGridShowsThePromptAndEmptiesInteractive) {
    DropCategory(m_oids.at(u"A"_qs), 3, 1);
    // Makes sure there is a formula to lose; otherwise the check for empty tokens after the clear
    // would prove nothing.
    ASSERT_FALSE(Category(m_interactive).FormulaTokens().empty());
    EXPECT_TRUE(Enabled(CGroupBuilderGrid::IdClear));
    ASSERT_TRUE(Run(CGroupBuilderGrid::IdClear));
    EXPECT_EQ(BoxText(), u"Drag and Drop categories to the grid above to define the expression for the @Interactive category."_qs);
    EXPECT_FALSE(m_builder->HasExpression());
    EXPECT_TRUE(Category(m_interactive).FormulaTokens().empty());
    // An empty body row reads "||", two bars between three empty cells, so the 19 rows joined give
    // 38 bars and nothing else.
    EXPECT_EQ(BodyRows().join(QString()), QString(19 * 2, u'|'));
}

// The new category's text and colours take the whole row; what the row held before goes.
TEST_F(GroupBuilderTest, DropShowsTheCategoryInItsColours) {
    struct SCase {
        const char* name;
        uint32_t flags;
        COLORREF colour;
        COLORREF back;
        COLORREF fore;
    };
    // A back colour of 0 means that the cell has no colour of its own, as the case without colour
    // coding shows. Each zero channel of a coded colour is therefore expected as 1, which keeps
    // pure black apart from "none". White text goes on dark grounds, and the switch lies between a
    // green of 200 and one of 215.
    const SCase cases[] = {
        {"pure black is raised", 1, RGB(0, 0, 0), RGB(1, 1, 1), RGB(255, 255, 255)},
        {"zero channels raised", 1, RGB(200, 0, 100), RGB(200, 1, 100), RGB(255, 255, 255)},
        {"just dark", 1, RGB(0, 200, 0), RGB(1, 200, 1), RGB(255, 255, 255)},
        {"just bright", 1, RGB(0, 215, 0), RGB(1, 215, 1), 0},
        {"bright", 1, RGB(255, 255, 100), RGB(255, 255, 100), 0},
        {"no colour coding", 0, RGB(0, 0, 0), 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTQGroup group;
        group.Name() = QString::fromLatin1(c.name);
        group.Flags() = c.flags;
        group.Color() = c.colour;
        ASSERT_EQ(m_engine.AddGroup(group), TQErr::Ok);
        const uint32_t previous = AddCategory(u"old %1"_qs.arg(QString::fromLatin1(c.name)), {}, 1);
        CTQGroup old = Category(previous);
        old.Color() = RGB(10, 10, 10);
        ASSERT_EQ(m_engine.SetGroup(old), TQErr::Ok);
        // The old category goes into another column of the same row first, and its colour is
        // checked, so that the zeros expected in column 0 at the end show that the second drop
        // cleared that cell.
        DropCategory(previous, 4, 0);
        ASSERT_EQ(Grid().CellBackColor(4, 0), RGB(10, 10, 10));
        EXPECT_EQ(DropCategory(group.Oid(), 4, 1), Qt::CopyAction);
        // BodyRows leaves out the header, so index 3 is grid row 4. The name between the two bars
        // means that the middle cell holds the text and its neighbours are empty.
        EXPECT_EQ(BodyRows()[3], u"|%1|"_qs.arg(group.Name()));
        EXPECT_EQ(Grid().CellBackColor(4, 1), c.back);
        EXPECT_EQ(Grid().CellForeColor(4, 1), c.fore);
        EXPECT_EQ(Grid().CellBackColor(4, 0), 0u);
        EXPECT_EQ(Grid().CellForeColor(4, 0), 0u);
    }
}

// Only a category of this database goes into the grid; every drop that is read shows the
// builder's explanation.
TEST_F(GroupBuilderTest, DropsThatChangeNothing) {
    const uint32_t dogs = AddCategory(u"Dogs"_qs, {m_files[0]});
    QByteArray otherDatabase = Block(STransferItems::KindCategories, {dogs});
    // Changing this one byte is enough for the block to count as coming from another database,
    // although its OID would be found in this one. Such a block is ignored without a beep or an
    // explanation.
    otherDatabase[10] = char(otherDatabase[10] ^ 0x5A);
    struct SCase {
        const char* name;
        QByteArray block;
        int beeps;
        bool coach;
    };
    const SCase cases[] = {
        {"files", Block(STransferItems::KindFiles, {m_files[0], m_files[1]}), 0, true},
        {"@Interactive", Block(STransferItems::KindCategories, {m_interactive}), 1, true},
        {"another database's category", otherDatabase, 0, false},
        {"no payload", QByteArray(), 0, false},
    };
    // Fills the row that the cases drop onto, in a different column, so that a refused drop which
    // still cleared or moved the cell would be noticed.
    DropCategory(dogs, 2, 1);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The drop above has itself recorded a coach call, which would make the contains check
        // true for the cases that expect none.
        m_builderHost.calls.clear();
        m_beeps = 0;
        EXPECT_EQ(DropBlock(c.block, 2, 2), Qt::IgnoreAction);
        EXPECT_EQ(m_beeps, c.beeps);
        EXPECT_EQ(m_builderHost.calls.contains(u"coach 13026"_qs), c.coach);
        EXPECT_EQ(BodyRows()[1], u"|Dogs|"_qs);
        EXPECT_EQ(m_builder->Expression(), uR"("@All" AND "Dogs")"_qs);
    }
}

// A category without files is accepted like any other. The comparison with the whole list of calls
// also shows that entering and moving over the grid report nothing and that the explanation comes
// once per drop.
TEST_F(GroupBuilderTest, DragOverBodyCellOffersCopy) {
    const uint32_t dogs = AddCategory(u"Dogs"_qs);
    DropCategory(dogs, 5, 2);
    EXPECT_EQ(m_overAction, Qt::CopyAction);
    EXPECT_EQ(m_builderHost.calls, QStringList{u"coach 13026"_qs});
}

// Removing a row pulls the rows below it up and adds a blank one at the end, so the grid keeps 20
// rows with its header. The last row is tried first, since nothing lies below it to move up.
TEST_F(GroupBuilderTest, RemoveRowKeepsNineteenBodyRows) {
    const uint32_t a = AddCategory(u"A"_qs), b = AddCategory(u"B"_qs), c = AddCategory(u"C"_qs);
    DropCategory(a, 1, 0);
    DropCategory(b, 2, 1);
    DropCategory(c, 19, 2);
    Grid().SetCol(0);
    Grid().SetRow(19);
    ASSERT_TRUE(Enabled(CGroupBuilderGrid::IdRemoveRow));
    ASSERT_TRUE(Run(CGroupBuilderGrid::IdRemoveRow));
    EXPECT_EQ(Grid().Rows(), 20);
    EXPECT_EQ(BodyRows()[18], u"||"_qs);
    EXPECT_EQ(m_builder->Expression(), uR"("A" AND "B")"_qs);

    Grid().SetRow(1);
    ASSERT_TRUE(Run(CGroupBuilderGrid::IdRemoveRow));
    EXPECT_EQ(Grid().Rows(), 20);
    EXPECT_EQ(BodyRows()[0], u"|B|"_qs);
    // B moved up from row 2 to row 1 and kept its AND column. As the only operand left, its column
    // counts again, so "A" AND "B" becomes "@All" AND "B".
    EXPECT_EQ(m_builder->Expression(), uR"("@All" AND "B")"_qs);
}

TEST_F(GroupBuilderTest, HeaderRowCannotBeRemoved) {
    // Checked before a row is chosen as well, since a fresh grid has no body row to remove either.
    EXPECT_FALSE(Enabled(CGroupBuilderGrid::IdRemoveRow));
    Grid().SetRow(0);
    EXPECT_FALSE(Enabled(CGroupBuilderGrid::IdRemoveRow));
    // The command is sent although it is disabled, so the header has to survive the handler itself
    // and not just a greyed menu item.
    Run(CGroupBuilderGrid::IdRemoveRow);
    EXPECT_EQ(Grid().Rows(), 20);
    EXPECT_EQ(Grid().FixedRows(), 1);
    EXPECT_EQ(u"%1 %2 %3"_qs.arg(Grid().TextMatrix(0, 0), Grid().TextMatrix(0, 1), Grid().TextMatrix(0, 2)),
              u"OR AND NOT"_qs);
}

TEST_F(GroupBuilderTest, CellsRefuseTyping) {
    const uint32_t dogs = AddCategory(u"Dogs"_qs);
    DropCategory(dogs, 1, 0);
    Grid().Select(1, 0, 1, 0);
    // Editing can be started by code or by typing, and both ways are tried; the text must still be
    // the category's name afterwards.
    Grid().EditCell();
    EXPECT_FALSE(Grid().IsEditing());
    View().setFocus();
    QTest::keyClicks(&View(), u"xyz"_qs);
    EXPECT_FALSE(Grid().IsEditing());
    EXPECT_EQ(Grid().TextMatrix(1, 0), u"Dogs"_qs);
}

TEST_F(GroupBuilderTest, DragFromGridOnlyCopies) {
    const uint32_t dogs = AddCategory(u"Dogs"_qs);
    DropCategory(dogs, 1, 0);
    Grid().Select(1, 0, 1, 0);
    Qt::DropActions offered;
    // Stands in for the real drag, which would wait for the mouse, and only notes which actions
    // the grid offers.
    CVSFlexGrid::SetDragRunner([&offered](QDrag&, Qt::DropActions actions) {
        offered = actions;
        return Qt::IgnoreAction;
    });
    Grid().OLEDrag();
    // The runner is static and its lambda refers to a local of this test, so it has to be taken
    // out before the test returns.
    CVSFlexGrid::SetDragRunner(nullptr);
    EXPECT_EQ(offered, Qt::DropActions(Qt::CopyAction));
}

// The main road: all the dogs that are not cats, shown by selecting @Interactive.
TEST_F(GroupBuilderTest, GotoInteractiveShowsTheFilesOfTheFormula) {
    const uint32_t dogs = AddCategory(u"Dogs"_qs, {m_files[0], m_files[1], m_files[2]});
    const uint32_t cats = AddCategory(u"Cats"_qs, {m_files[1]});
    DropCategory(dogs, 1, 0);
    DropCategory(cats, 2, 2);
    EXPECT_EQ(BoxText(), uR"("Dogs" NOT "Cats")"_qs);
    ASSERT_TRUE(Enabled(CGroupBuilder::IdGotoInteractive));
    ASSERT_TRUE(Run(CGroupBuilder::IdGotoInteractive));
    EXPECT_EQ(m_tree->GetSelectedCategory(), m_interactive);
    // The tree reports a new selection through its timer; calling the handler directly saves the
    // test from waiting for it.
    m_tree->OnSelectionTimer();
    EXPECT_TRUE(m_host.calls.contains(u"ShowCategory %1"_qs.arg(m_interactive)));
    // The expected files are worked out from the two categories, independently of the formula.
    // set_difference needs sorted input, hence the sort of all three lists: {0, 1, 2} without {1}
    // leaves {0, 2}.
    Files dogFiles = FilesOf(dogs), catFiles = FilesOf(cats), shown = FilesOf(m_interactive), expected;
    for (Files* files : {&dogFiles, &catFiles, &shown})
        std::sort(files->begin(), files->end());
    std::set_difference(dogFiles.begin(), dogFiles.end(), catFiles.begin(), catFiles.end(), std::back_inserter(expected));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(shown, (Files{m_files[0], m_files[2]}));
}

TEST_F(GroupBuilderTest, NewCategoryFromExpression) {
    const uint32_t animals = AddCategory(u"Animals"_qs);
    const uint32_t dogs = AddCategory(u"Dogs"_qs, {m_files[0], m_files[2]}, 0, animals);
    m_tree->expandAll();
    // With an empty grid there is no expression to make a category of, so the command stays
    // disabled until the drop.
    EXPECT_FALSE(Enabled(CGroupBuilder::IdNewCategory));
    DropCategory(dogs, 1, 1);
    ASSERT_TRUE(Enabled(CGroupBuilder::IdNewCategory));
    m_tree->SelectCategory(animals);
    ASSERT_TRUE(Run(CGroupBuilder::IdNewCategory));
    QApplication::processEvents();
    EXPECT_TRUE(m_builderHost.calls.contains(u"coach 13016"_qs));
    EXPECT_TRUE(m_boxes.empty());
    const std::vector<uint32_t> children = Category(animals).Children();
    // Dogs is the first child, so the category just made has index 1. Its formula names Dogs by
    // the full name "Animals.Dogs".
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(Category(children[1]).Expression(&m_engine.Catalog()), uR"("@All" AND "Animals.Dogs")"_qs);
    Files made = FilesOf(children[1]);
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (Files{m_files[0], m_files[2]}));
    EXPECT_TRUE(m_tree->IsEditingLabel());
}

TEST_F(GroupBuilderTest, SetCategoryWritesTheFormula) {
    const uint32_t target = AddCategory(u"Target"_qs, {m_files[2]});
    const uint32_t dogs = AddCategory(u"Dogs"_qs, {m_files[0], m_files[1]});
    const uint32_t cats = AddCategory(u"Cats"_qs, {m_files[1]});
    DropCategory(dogs, 1, 0);
    DropCategory(cats, 2, 2);
    m_tree->SelectCategory(target);
    ASSERT_TRUE(Enabled(CGroupBuilder::IdSetCategory));
    ASSERT_TRUE(Run(CGroupBuilder::IdSetCategory));
    EXPECT_TRUE(m_builderHost.calls.contains(u"coach 13017"_qs));
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(Category(target).Expression(&m_engine.Catalog()), uR"("Dogs" NOT "Cats")"_qs);
    Files files = FilesOf(target);
    std::sort(files.begin(), files.end());
    // Dogs NOT Cats gives only file 0. File 2 was put into the target beforehand and stays there,
    // so giving a category a formula adds to its own files and does not replace them.
    EXPECT_EQ(files, (Files{m_files[0], m_files[2]}));
}

// A new category under @Interactive, or a formula that names the category it is given to,
// is refused with the command's message, and the categories stay as they were.
TEST_F(GroupBuilderTest, RefusedCommandsLeaveTheCategories) {
    const uint32_t dogs = AddCategory(u"Dogs"_qs, {m_files[0]});
    const uint32_t cats = AddCategory(u"Cats"_qs, {m_files[1]});
    DropCategory(dogs, 1, 0);
    DropCategory(cats, 2, 0);
    struct SCase {
        const char* name;
        uint32_t command;
        uint32_t selected;
        uint32_t message;
    };
    const SCase cases[] = {
        {"new category under @Interactive", CGroupBuilder::IdNewCategory, m_interactive, CGroupBuilder::NewCategoryError},
        {"formula naming its category", CGroupBuilder::IdSetCategory, dogs, CGroupBuilder::SetCategoryError},
    };
    // Both commands run and report through a single message box. Clearing m_boxes for each case
    // keeps that count at one.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        m_tree->SelectCategory(c.selected);
        ASSERT_TRUE(Run(c.command));
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].text, LoadTavora4String(c.message));
        EXPECT_EQ(m_boxes[0].style & MB_ICONMASK, MB_ICONERROR);
        EXPECT_TRUE(Category(m_interactive).Children().empty());
        EXPECT_TRUE(Category(dogs).FormulaTokens().empty());
        // The second case would make Dogs depend on itself, so both its missing formula and its
        // one file are checked after the refusal.
        EXPECT_EQ(FilesOf(dogs), Files{m_files[0]});
    }
}

TEST_F(GroupBuilderTest, ContextMenuOffersTheBuilderCommands) {
    std::unique_ptr<QMenu> menu = Grid().BuildContextMenu();
    ASSERT_TRUE(menu);
    QStringList items;
    for (const QAction* action : menu->actions())
        items << (action->isSeparator() ? u"-"_qs : u"%1 %2"_qs.arg(action->property("TQCtrlId").toUInt()).arg(action->isEnabled()));
    // Each entry reads as the command's id followed by 1 for enabled or 0 for disabled. With an
    // empty grid three of the five commands are disabled.
    EXPECT_EQ(items, (QStringList{u"35395 1"_qs, u"35397 0"_qs, u"35399 0"_qs, u"-"_qs, u"35391 0"_qs, u"35392 1"_qs}));

    DropCategory(AddCategory(u"Dogs"_qs), 1, 0);
    Grid().SetCol(0);
    // A current cell in a body row is needed for the row command to be enabled; the dropped
    // category alone does not choose one here.
    Grid().SetRow(1);
    menu = Grid().BuildContextMenu();
    ASSERT_TRUE(menu);
    for (const QAction* action : menu->actions())
        EXPECT_TRUE(action->isSeparator() || action->isEnabled()) << action->property("TQCtrlId").toUInt();
}

// Long names and names with the formula language's quote or separator: the formula either
// names exactly that category or is not written.
TEST_F(GroupBuilderTest, UnusualNamesNameTheDroppedCategory) {
    const QString names[] = {QString(4096, u'n'), u"say \"hi\""_qs, u"a.b"_qs, u"x) OR (\"y"_qs};
    int added = 0;
    for (const QString& name : names) {
        SCOPED_TRACE(name.left(20).toStdString());
        CTQGroup group;
        group.Name() = name;
        group.Images().Set(m_files[1]);
        // The engine may refuse a name outright, and such a name is skipped. The count checked at
        // the end keeps the test from passing when every name was refused.
        if (m_engine.AddGroup(group) != TQErr::Ok)
            continue;
        ++added;
        ASSERT_TRUE(Run(CGroupBuilderGrid::IdClear));
        ASSERT_EQ(DropCategory(group.Oid(), 1, 1), Qt::CopyAction);
        // A refused formula leaves @Interactive empty, and still to be evaluated.
        const CTQGroup interactive = Category(m_interactive);
        if (interactive.FormulaTokens().empty()) {
            EXPECT_EQ(FilesOf(m_interactive), Files{});
            continue;
        }
        // Checks the reference by OID, since a name such as x) OR ("y could otherwise be read as
        // part of the formula and still give a plausible text. The category holds file 1 only, so
        // @All AND the category must give just that file.
        EXPECT_TRUE(interactive.HasReference(group.Oid(), CTQGroup::RefCategory));
        EXPECT_EQ(FilesOf(m_interactive), Files{m_files[1]});
    }
    EXPECT_GT(added, 0);
}

// Damaged payloads end with the grid unchanged or holding a category of the database.
TEST_F(GroupBuilderTest, DamagedPayloadsNeverBreakTheGrid) {
    const uint32_t dogs = AddCategory(u"Dogs"_qs, {m_files[0]});
    const QByteArray valid = Block(STransferItems::KindCategories, {dogs});
    ASSERT_FALSE(valid.isEmpty());
    for (const QByteArray& damaged : ByteMutations(valid, {STransferItems::HeaderSize}, 7, 120)) {
        // Without the clear, a cell filled by an earlier payload could pass for the result of this
        // one.
        Run(CGroupBuilderGrid::IdClear);
        DropBlock(damaged, 1, 0);
        const QString cell = Grid().TextMatrix(1, 0);
        // Damage may leave the OID intact or turn it into that of another category, so @All is a
        // valid outcome besides Dogs and an untouched cell.
        EXPECT_TRUE(cell.isEmpty() || cell == u"Dogs"_qs || cell == u"@All"_qs) << cell.toStdString();
    }
}
