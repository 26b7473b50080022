/*
 * Builds categories in an engine, loads them into a category tree and checks the items, texts,
 * pictures, label editing, menu and commands that result. Engine changes reach the tree through a
 * relay, and some tests disconnect it for a while so that the tree misses a change. What the tree
 * asks of its surroundings is recorded as strings by a host, while message boxes and beeps are
 * kept in members of the fixture. Tests clear these records between steps, so comparing a whole
 * list also shows that nothing else was called. Work that the tree puts off, such as sorting after
 * a rename, is checked after pending events have been handled.
 */
#include "GroupTreeFixture.h"

#include "KSCharConvert.h"
#include "KSWindowMessageEvent.h"
#include "ScriptingFakes.h"
#include "TQGUIHTMLWnd.h"
#include "TQGUIMessages.h"
#include "TQMessageBox.h"
#include "dbwindow/DBRepoTree.h"
#include "foundation/TQResources.h"
#include "res/Tavora4Accelerators.h"

#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <tuple>

namespace {

constexpr uint32_t ColorCoded = 0x1;
constexpr uint32_t Navy = 0x800000; // RGB(0, 0, 128) as a colour reference

// The open label editor; closed ones wait for their deletion.
QLineEdit* Editor(CGroupTree& tree) {
    for (QLineEdit* editor : tree.findChildren<QLineEdit*>())
        if (editor->isVisible())
            return editor;
    return nullptr;
}

// An empty string stands for no open editor as well as for an open one without text, so the tests
// that use it ask IsEditingLabel too.
QString EditorText(CGroupTree& tree) {
    const QLineEdit* editor = Editor(tree);
    return editor ? editor->text() : QString();
}

// Without an open editor this only handles pending events, so a loop can call it after a refused
// edit as well as after an accepted one.
void CancelEdit(CGroupTree& tree) {
    if (QLineEdit* editor = Editor(tree))
        QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
}

} // namespace

// Several rows meet more than one rule and so fix which one wins. Exclusive beats sealed (2, not
// 11), data-driven beats sealed (8, not 11), sealed beats a formula (11, not 1), and a formula
// beats own files (1, not 5).
TEST_F(GroupTreeTest, EachCategoryTakesThePictureOfTheFirstRuleItMeets) {
    const uint32_t target = AddCategory(u"Target"_qs);
    // The formula is set against the catalog, so the categories it names are added first: Target
    // at the top of the test, and Gone just before Dangling.
    auto withFormula = [this](const QString& name, uint32_t flags, const QString& formula = u"\"Target\""_qs) {
        const uint32_t oid = AddCategory(name, {}, flags);
        CTQGroup group = Category(oid);
        EXPECT_EQ(group.SetExpression(&m_engine.Catalog(), formula).Code, TQErr::Ok);
        EXPECT_EQ(m_engine.SetGroup(group), TQErr::Ok);
        return oid;
    };
    // The tag is what the data-driven rows have in common; a pattern is given only to the child.
    // The id is read after AddGroup because the engine assigns it there.
    auto driven = [this](const QString& name, const QString& pattern, uint32_t flags, uint32_t parent) {
        CTQGroup group;
        group.Name() = name;
        group.FTITag() = u"dc:subject"_qs;
        group.FTIPattern() = pattern;
        group.Flags() = flags;
        group.Parent() = parent;
        EXPECT_EQ(m_engine.AddGroup(group), TQErr::Ok);
        return group.Oid();
    };
    // Created ahead of the table because one row needs its id as a parent. That child carries the
    // same refresh flag but expects 8 instead of 9: the refresh picture belongs to the root alone.
    const uint32_t staleRoot = driven(u"Stale"_qs, QString(), CTQGroup::GroupNeedsRecalc, 0);
    // A formula whose first category is gone writes no text: the category has no formula.
    const uint32_t gone = AddCategory(u"Gone"_qs);
    // Target still exists when Gone is removed, yet the whole formula yields no text. The row for
    // this category therefore expects the plain picture 0 and not the formula picture 1.
    const uint32_t dangling = withFormula(u"Dangling"_qs, 0, u"\"Gone\" OR \"Target\""_qs);
    ASSERT_EQ(m_engine.RemoveGroup(gone), TQErr::Ok);
    ASSERT_TRUE(Category(dangling).Expression(&m_engine.Catalog()).isEmpty());
    struct SCase {
        const char* rule;
        uint32_t oid;
        int image;
    };
    // Filling this table creates most of the categories as a side effect, so Load has to come
    // after it.
    const SCase cases[] = {
        {"the all-images root", CGroupTree::AllImages, 4},
        {"exclusive with a formula", withFormula(u"ExFormula"_qs, CTQGroup::GroupExclusive), 3},
        {"exclusive in parent, own files", AddCategory(u"ExOwn"_qs, {}, CTQGroup::GroupExclusiveInParent | CTQGroup::GroupOwnFilesOnly), 6},
        {"exclusive, sealed too", AddCategory(u"ExSealed"_qs, {}, CTQGroup::GroupExclusive | CTQGroup::GroupSealed), 2},
        {"interactive", m_engine.Catalog().GetInteractiveGroup(), 10},
        {"data-driven root needing a refresh", staleRoot, 9},
        {"data-driven root, fresh", driven(u"Fresh"_qs, QString(), 0, 0), 8},
        {"data-driven child of a stale root", driven(u"Child"_qs, u"x"_qs, CTQGroup::GroupNeedsRecalc, staleRoot), 8},
        {"data-driven and sealed", driven(u"DrivenSealed"_qs, QString(), CTQGroup::GroupSealed, 0), 8},
        {"sealed with a formula", withFormula(u"SealedFormula"_qs, CTQGroup::GroupSealed), 11},
        {"a formula with own files", withFormula(u"Formula"_qs, CTQGroup::GroupOwnFilesOnly), 1},
        {"a formula opening with a parenthesis", withFormula(u"Bracketed"_qs, 0, u"(\"Target\")"_qs), 1},
        {"a formula of a rating", withFormula(u"Rated"_qs, 0, u"\"@Rating[3]\""_qs), 1},
        {"a formula whose first category is gone", dangling, 0},
        {"own files", AddCategory(u"Own"_qs, {}, CTQGroup::GroupOwnFilesOnly), 5},
        {"plain", target, 0},
    };
    Load();
    for (const SCase& c : cases) {
        EXPECT_EQ(Image(c.oid), c.image) << c.rule;
        const QTreeWidgetItem* item = Item(c.oid);
        ASSERT_NE(item, nullptr) << c.rule;
        // Picture 10 occurs only in the interactive row, so this expects a bold font for that
        // category and a normal one for the rest.
        EXPECT_EQ(item->font(0).bold(), c.image == 10) << c.rule;
        EXPECT_FALSE(item->icon(0).isNull()) << c.rule;
    }
    // The all-images item is the only one at the top; categories whose parent is 0 hang below it.
    EXPECT_EQ(m_tree->topLevelItemCount(), 1);
    EXPECT_EQ(m_host.calls.filter(u"Progress"_qs).size(), 2);
}

TEST_F(GroupTreeTest, AddChildOnTheRootNamesTheNewCategoriesInTurnAndPutsEachIntoEditing) {
    Load();
    m_tree->SelectCategory(CGroupTree::AllImages);
    const QString expected[] = {u"New Category"_qs, u"New Category1"_qs, u"New Category2"_qs};
    for (const QString& name : expected) {
        // The previous pass left its new category selected. Without going back to the root, the
        // next one would become its child and would not be named among the top-level categories.
        m_tree->SelectCategory(CGroupTree::AllImages);
        ASSERT_TRUE(m_tree->IsCommandEnabled(CGroupTree::IdAddChild));
        m_tree->RunCommand(CGroupTree::IdAddChild);
        QApplication::processEvents();
        const uint32_t oid = OidNamed(name);
        ASSERT_NE(oid, 0u) << name.toStdString();
        // The root item has an id of its own, but a category added on it is stored with parent 0.
        EXPECT_EQ(Category(oid).Parent(), 0u);
        EXPECT_EQ(m_tree->GetSelectedCategory(), oid);
        EXPECT_TRUE(m_tree->IsEditingLabel());
        EXPECT_EQ(EditorText(*m_tree), name);
        // Escape ends the editing but leaves the category with its proposed name. That name is
        // then taken, so the next pass has to move on from "New Category" to "New Category1".
        CancelEdit(*m_tree);
    }
    EXPECT_EQ(ChildNames(m_tree->RootItem()).filter(u"New Category"_qs).size(), 3);
}

TEST_F(GroupTreeTest, ARenameTakesTrimmedTextsCaseOnlyChangesAndRefusesASiblingsName) {
    const uint32_t parent = AddCategory(u"Parent"_qs);
    const uint32_t alpha = AddCategory(u"Alpha"_qs, {}, 0, parent);
    AddCategory(u"Beta"_qs, {}, 0, parent);
    const uint32_t top = AddCategory(u"Top"_qs);
    Load();
    struct SCase {
        uint32_t oid;
        QString typed;
        QString stored;
        bool taken;
    };
    // The rows build on each other, since each starts from the name the last accepted one left.
    // "ALPHA" is taken although it equals the category's own name but for case, while "beta"
    // collides with the sibling Beta. The spaces around Gamma are cut off, and typing Gamma again
    // counts as no change and gives false.
    const SCase cases[] = {
        {alpha, u"ALPHA"_qs, u"ALPHA"_qs, true},
        {alpha, u"beta"_qs, u"ALPHA"_qs, false},
        {alpha, u"  Gamma  "_qs, u"Gamma"_qs, true},
        {alpha, QString(), u"Gamma"_qs, false},
        {alpha, u"   "_qs, u"Gamma"_qs, false},
        {alpha, u"Gamma"_qs, u"Gamma"_qs, false},
        {top, u"parent"_qs, u"Top"_qs, false},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(m_tree->EndLabelEdit(Item(c.oid), c.typed), c.taken) << c.typed.toStdString();
        EXPECT_EQ(Category(c.oid).Name(), c.stored) << c.typed.toStdString();
    }
    // None of the refusals above shows a message; the false result is the only sign of them.
    EXPECT_TRUE(m_boxes.empty());
    // The siblings are ordered again once the edit has ended.
    ASSERT_TRUE(m_tree->EndLabelEdit(Item(alpha), u"Zeta"_qs));
    // The sorting is put off until the edit is over, so the order of the children can be checked
    // only after pending events have run.
    QApplication::processEvents();
    EXPECT_EQ(ChildNames(Item(parent)), (QStringList{u"Beta"_qs, u"Zeta"_qs}));
    EXPECT_EQ(Text(alpha), u"Zeta"_qs);
}

TEST_F(GroupTreeTest, EditingIsRefusedForTheRootSystemCategoriesAndAReadOnlyDatabase) {
    const uint32_t plain = AddCategory(u"Plain"_qs);
    const uint32_t system = AddCategory(u"System"_qs, {}, CTQGroup::GroupSystem);
    Load();
    struct SCase {
        uint32_t oid;
        bool canModify;
        bool edits;
    };
    // The first two rows use the same category and differ only in whether the database can change.
    // The last two are refused although it can.
    const SCase cases[] = {
        {plain, true, true}, {plain, false, false}, {system, true, false}, {CGroupTree::AllImages, true, false}};
    for (const SCase& c : cases) {
        m_host.canModify = c.canModify;
        m_tree->SelectCategory(c.oid);
        m_tree->RunCommand(CGroupTree::IdRename);
        EXPECT_EQ(m_tree->IsEditingLabel(), c.edits) << c.oid;
        EXPECT_EQ(EditorText(*m_tree), c.edits ? u"Plain"_qs : QString()) << c.oid;
        // Closes the editor the first row opened; otherwise the second row would find it still
        // open and see an edit where none is expected.
        CancelEdit(*m_tree);
    }
}

// Properties opens the dialog for a category the user may change, and after OK its item
// shows what the dialog wrote.
TEST_F(GroupTreeTest, PropertiesEditsAChangeableCategoryAndOkShowsWhatWasWritten) {
    const uint32_t plain = AddCategory(u"Plain"_qs);
    const uint32_t system = AddCategory(u"System"_qs, {}, CTQGroup::GroupSystem);
    Load();
    // The same four situations as for renaming, asked here through the enabled state of the
    // command.
    const struct {
        uint32_t oid;
        bool canModify;
        bool enabled;
    } rows[] = {{plain, true, true}, {plain, false, false}, {system, true, false}, {CGroupTree::AllImages, true, false}};
    for (const auto& row : rows) {
        m_host.canModify = row.canModify;
        m_tree->SelectCategory(row.oid);
        EXPECT_EQ(m_tree->IsCommandEnabled(CGroupTree::IdProperties), row.enabled) << row.oid;
    }
    m_host.canModify = true;
    m_tree->SelectCategory(plain);
    // Drops what the selections above recorded, so that the comparison below shows the properties
    // request and nothing else.
    m_host.calls.clear();
    m_tree->RunCommand(CGroupTree::IdProperties);
    EXPECT_EQ(m_host.calls, QStringList{u"properties %1"_qs.arg(plain)});
    // The dialog's write, made without the engine's notifications so that only the
    // command's own refresh can show it.
    m_engine.SetNotifyCallbackWindow(nullptr, 0);
    CTQGroup group = Category(plain);
    group.Name() = u"Beach"_qs;
    ASSERT_EQ(m_engine.SetGroup(group), TQErr::Ok);
    // Reconnecting comes after the write, so the tree has not been told of the new name when the
    // command runs.
    m_engine.SetNotifyCallbackWindow(&m_relay, 0);
    // From here the host reports OK for the dialog. It opens none itself, which is why the test
    // makes the dialog's change by hand beforehand.
    m_host.propertiesOk = true;
    m_tree->RunCommand(CGroupTree::IdProperties);
    // Only the start is compared, because a count in parentheses may follow the name in an item's
    // text.
    EXPECT_TRUE(Text(plain).startsWith(u"Beach"_qs)) << Text(plain).toStdString();
}

TEST_F(GroupTreeTest, RemoveRefusesACategoryAFormulaNamesAndRemovesAnotherAfterTheQuestion) {
    const uint32_t target = AddCategory(u"Target"_qs);
    const uint32_t referrer = AddCategory(u"Referrer"_qs);
    CTQGroup group = Category(referrer);
    ASSERT_EQ(group.SetExpression(&m_engine.Catalog(), u"\"Target\""_qs).Code, TQErr::Ok);
    ASSERT_EQ(m_engine.SetGroup(group), TQErr::Ok);
    const uint32_t plain = AddCategory(u"Plain"_qs);
    Load();
    m_tree->SelectCategory(target);
    m_tree->RunCommand(CGroupTree::IdRemove);
    // The refusal gives a single message and asks nothing. The checks that follow make sure that
    // the category is still there both as an item and in the engine.
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, LoadTavora4String(10003));
    EXPECT_NE(Item(target), nullptr);
    EXPECT_EQ(m_engine.GetGroup(target, group), TQErr::Ok);

    m_boxes.clear();
    // The removal of an unreferenced category asks a question, so this handler records each box as
    // before and answers Yes.
    TQMessageBox::SetHandler([this](const QString& text, uint32_t style, uint32_t help) {
        m_boxes.push_back({text, style, help});
        return IDYES;
    });
    m_tree->SelectCategory(plain);
    m_tree->RunCommand(CGroupTree::IdRemove);
    ASSERT_EQ(m_boxes.size(), 1u);
    // The text is compared exactly, including the two spaces before the question mark.
    EXPECT_EQ(m_boxes[0].text, u"Do you really want to remove the category 'Plain'  ?"_qs);
    EXPECT_NE(m_engine.GetGroup(plain, group), TQErr::Ok);
    EXPECT_EQ(Item(plain), nullptr);
    // The root only beeps.
    m_tree->SelectCategory(CGroupTree::AllImages);
    m_tree->RunCommand(CGroupTree::IdRemove);
    // The count covers the whole test, so neither the refused removal nor the confirmed one
    // beeped.
    EXPECT_EQ(m_beeps, 1);
}

// Checks item texts with the counts switched off and on. An ordinary category gets its number in
// parentheses, a stale data-driven root keeps its refresh note in both states, and its child stays
// without a number although the evaluator would give it two files.
TEST_F(GroupTreeTest, TextsShowCountsAndTheRefreshNoteOfAStaleDataDrivenRoot) {
    const uint32_t two = AddCategory(u"Two"_qs, {m_files[0], m_files[1]});
    CTQGroup root;
    root.Name() = u"Keywords"_qs;
    root.FTITag() = u"dc:subject"_qs;
    root.Flags() = CTQGroup::GroupNeedsRecalc;
    ASSERT_EQ(m_engine.AddGroup(root), TQErr::Ok);
    CTQGroup child;
    child.Name() = u"Sky"_qs;
    child.FTITag() = u"dc:subject"_qs;
    child.FTIPattern() = u"Sky"_qs;
    // The root has to be added first, since its id is known only after AddGroup.
    child.Parent() = root.Oid();
    child.Images().Set(m_files[2]);
    ASSERT_EQ(m_engine.AddGroup(child), TQErr::Ok);
    // The locale is shared by the whole process and decides the separator in "1,234", so it is
    // fixed for this test and put back at the end. An ASSERT between the two would return early on
    // failure and leave the changed locale to later tests; the checks there are EXPECTs.
    const QLocale previous = KSCharConvert::UserLocale();
    KSCharConvert::SetUserLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    const uint32_t many = AddCategory(u"Many"_qs);
    // Replaces the real evaluation with made-up sets: bits 0 to 1233 for Many, bits 0 and 1 for
    // any other category. This reaches a four-digit count without adding a thousand files.
    m_tree->SetEvaluator([many](const CTQGroup& group, CBitVector& files) {
        for (uint32_t file = 0; file < (group.Oid() == many ? 1234u : 2u); ++file)
            files.Set(file);
        return uint32_t(TQErr::Ok);
    });
    Load();
    struct SCase {
        bool counts;
        uint32_t oid;
        QString text;
    };
    const SCase cases[] = {
        {false, root.Oid(), u"Keywords (Refresh needed (F5))"_qs},
        {false, two, u"Two"_qs},
        {true, root.Oid(), u"Keywords (Refresh needed (F5))"_qs},
        {true, child.Oid(), u"Sky"_qs},
        {true, two, u"Two (2)"_qs},
        {true, many, u"Many (1,234)"_qs},
    };
    for (const SCase& c : cases) {
        // The command is a toggle, so it runs only when the state differs from the row's. Because
        // the rows without counts come first, the table needs a single switch.
        if (m_tree->ShowsCounts() != c.counts)
            m_tree->RunCommand(CGroupTree::IdShowCounts);
        EXPECT_EQ(Text(c.oid), c.text);
        EXPECT_EQ(Image(c.oid), c.oid == root.Oid() ? 9 : c.oid == child.Oid() ? 8 : 0);
    }
    // Switching the counts on is also written to the profile, where tests that create a new tree
    // set it beforehand.
    EXPECT_EQ(CTQProfile::GetInt(u"Settings\\GroupTree"_qs, u"ShowSums"_qs, 0), 1);
    EXPECT_TRUE(m_host.calls.contains(u"coach 12987"_qs));
    KSCharConvert::SetUserLocale(previous);
}

TEST_F(GroupTreeTest, AColourCodedCategoryIsDrawnOnItsColourWithWhiteTextUntilItIsSelected) {
    const uint32_t navy = AddCategory(u"Navy"_qs, {}, ColorCoded);
    // The flag marks the category as colour coded, while the colour itself is stored separately
    // and has to be written back to the engine before loading.
    CTQGroup group = Category(navy);
    group.Color() = Navy;
    ASSERT_EQ(m_engine.SetGroup(group), TQErr::Ok);
    Load();
    m_tree->SelectCategory(CGroupTree::AllImages);
    const QRect rect = m_tree->visualItemRect(Item(navy));
    // Counts pixels in a fresh picture of the item's row at each call. Navy has to match exactly,
    // so it counts the plain background and not the blended edges of letters. The limit of 160 for
    // white is loose, so that smoothed letters are counted too.
    auto colours = [&] {
        const QImage image = m_tree->viewport()->grab(rect).toImage();
        int navyPixels = 0;
        int whitePixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                navyPixels += c == QColor(0, 0, 128);
                whitePixels += c.red() > 160 && c.green() > 160 && c.blue() > 160;
            }
        return std::pair(navyPixels, whitePixels);
    };
    const auto [navyPixels, whitePixels] = colours();
    // More navy pixels than the row is wide means that more than a single line of it is filled.
    // For the text a handful of bright pixels is enough, as its shape depends on the font.
    EXPECT_GT(navyPixels, rect.width());
    EXPECT_GT(whitePixels, 5);
    m_tree->SelectCategory(navy);
    m_tree->setFocus();
    // Once the item is selected and the tree has the focus, no pixel of the category's own colour
    // may remain.
    EXPECT_EQ(colours().first, 0);
}

TEST_F(GroupTreeTest, FileCommandsOnAnEmptyCategoryBeepOrDoNothing) {
    const uint32_t empty = AddCategory(u"Empty"_qs);
    Load();
    m_tree->SelectCategory(empty);
    m_host.calls.clear();
    for (uint32_t id : {CGroupTree::IdBatch, CGroupTree::IdContactSheet, CGroupTree::IdIptcImport,
                        CGroupTree::IdExifImport, CGroupTree::IdRunSelection, CGroupTree::IdSlideShow,
                        CGroupTree::IdReview, CGroupTree::IdSmartRename})
        m_tree->RunCommand(id);
    // Eight commands run and four of them beep; the others end silently. The sum does not tell
    // which ones beep, so a change in one command's behaviour shows up here as a different total.
    EXPECT_EQ(m_beeps, 4);
    EXPECT_TRUE(m_host.calls.isEmpty()) << m_host.calls.join(u'|').toStdString();
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(GroupTreeTest, SlideShowReviewAndSmartRenameRunOnTheCategorysFilesWhileTheProgramProvidesThem) {
    const uint32_t two = AddCategory(u"Two"_qs, {m_files[2], m_files[0]});
    Load();
    m_tree->SelectCategory(two);
    // The files were given to the category with the third before the first, but are expected in
    // the opposite order: a category holds its files as a set, which does not remember the order
    // of adding.
    const QString files = RecordingGroupTreeHost::Oids({m_files[0], m_files[2]});
    const struct {
        uint32_t id;
        QString run;
    } runs[] = {
        // The slide show keeps the evaluation order; the reviewer's sort leaves these alike.
        {CGroupTree::IdSlideShow, u"slideshow %1 1"_qs.arg(files)},
        {CGroupTree::IdReview, u"review %1 1"_qs.arg(files)},
        {CGroupTree::IdSmartRename, u"rename %1 %2 1"_qs.arg(two).arg(files)},
    };
    // Each command must reach the host as exactly one call. The rename passes the category's id as
    // well as the files, the other two only the files.
    for (const auto& r : runs) {
        m_host.calls.clear();
        ASSERT_TRUE(m_tree->IsCommandEnabled(r.id)) << r.id;
        m_tree->RunCommand(r.id);
        EXPECT_EQ(m_host.calls, QStringList{r.run}) << r.id;
    }
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(m_beeps, 0);

    // Enabled: no idle lock, a selected category, and the slide show and reviewer only while
    // the program provides them; the rename also needs a database that can change.
    const struct {
        bool idleLocked, canModify, slideShow, reviewer;
        bool show, review, rename;
    } states[] = {
        {false, true, true, true, true, true, true},
        {false, true, false, true, false, true, true},
        {false, true, true, false, true, false, true},
        {false, false, true, true, true, true, false},
        {true, false, true, true, false, false, false},
    };
    // The rows change one condition at a time up to the fourth, where a database that cannot
    // change switches off only the rename. In the last row the idle lock disables the slide show
    // and the reviewer although the program provides both.
    for (const auto& state : states) {
        m_host.idleLocked = state.idleLocked;
        m_host.canModify = state.canModify;
        m_host.slideShow = state.slideShow;
        m_host.reviewer = state.reviewer;
        EXPECT_EQ(m_tree->IsCommandEnabled(CGroupTree::IdSlideShow), state.show);
        EXPECT_EQ(m_tree->IsCommandEnabled(CGroupTree::IdReview), state.review);
        EXPECT_EQ(m_tree->IsCommandEnabled(CGroupTree::IdSmartRename), state.rename);
    }
}

// An evaluation can fail and still have set some files. The slide show reports the failure in
// either case, while the other two treat a failure without files like an empty category and stay
// silent. None of them goes on to run.
TEST_F(GroupTreeTest, AFailedEvaluationIsToldByTheSlideShowAndByReviewAndRenameOnlyWhenItGaveFiles) {
    const uint32_t two = AddCategory(u"Two"_qs, {m_files[0], m_files[1]});
    Load();
    m_tree->SelectCategory(two);
    constexpr uint32_t failure = 10020;
    for (bool gaveFiles : {false, true}) {
        m_tree->SetEvaluator([&](const CTQGroup&, CBitVector& files) {
            if (gaveFiles)
                files.Set(m_files[0]);
            return failure;
        });
        for (uint32_t id : {CGroupTree::IdSlideShow, CGroupTree::IdReview, CGroupTree::IdSmartRename}) {
            m_host.calls.clear();
            m_boxes.clear();
            m_tree->RunCommand(id);
            // Without files only the slide show is expected to give a message, so one of the three
            // commands does; with files all three do.
            const bool told = gaveFiles || id == CGroupTree::IdSlideShow;
            ASSERT_EQ(m_boxes.size(), told ? 1u : 0u) << id << " " << gaveFiles;
            if (told) {
                EXPECT_EQ(m_boxes[0].text, CTQWinEngine::GetErrorMessage(failure));
            }
            // Even when the evaluation set a file before failing, the command must not start with
            // that partial result.
            EXPECT_TRUE(m_host.calls.isEmpty()) << id;
        }
    }
}

TEST_F(GroupTreeTest, CommandsOnAllImagesAskTheWarningFirstAndNoEndsThem) {
    const uint32_t two = AddCategory(u"Two"_qs, {m_files[0], m_files[1]});
    Load();
    struct SCase {
        uint32_t id;
        QString run;
        bool warns;
    };
    // The 3 at the end of each expected call is the number of files in the whole database. The
    // IPTC import is the exception in the table, since it starts without a warning.
    const SCase cases[] = {
        {CGroupTree::IdRunSelection, u"selection 3"_qs, true},
        {CGroupTree::IdBatch, u"module 1 0 3"_qs, true},
        {CGroupTree::IdContactSheet, u"module 2 %1 3"_qs.arg(CGroupTree::AllImages), true},
        {CGroupTree::IdIptcImport, u"module 3 0 3"_qs, false},
    };
    m_tree->SelectCategory(CGroupTree::AllImages);
    for (const SCase& c : cases) {
        for (bool yes : {false, true}) {
            m_host.calls.clear();
            m_host.coachYes = yes;
            m_tree->RunCommand(c.id);
            EXPECT_EQ(m_host.calls.contains(u"ask 12990"_qs), c.warns) << c.id;
            // With the answer No, a command that warns must not run. One that does not warn runs
            // in both passes, whatever the answer is set to.
            EXPECT_EQ(m_host.calls.contains(c.run), yes || !c.warns) << c.id;
        }
    }
    m_host.calls.clear();
    m_tree->SelectCategory(two);
    m_tree->RunCommand(CGroupTree::IdContactSheet);
    // On an ordinary category the contact sheet starts at once: the list holds the module call
    // alone and no question.
    EXPECT_EQ(m_host.calls, QStringList{u"module 2 %1 2"_qs.arg(two)});
}

TEST_F(GroupTreeTest, NotificationsInsertRefreshAndRemoveItemsAndShowTheSelectedCategoryAgain) {
    const uint32_t parent = AddCategory(u"Parent"_qs);
    Load();
    // Added below its parent, in order.
    const uint32_t b = AddCategory(u"B"_qs, {}, 0, parent);
    // A is added after B but expected before it, so an inserted item goes to its sorted place and
    // not to the end.
    const uint32_t a = AddCategory(u"A"_qs, {}, 0, parent);
    EXPECT_EQ(ChildNames(Item(parent)), (QStringList{u"A"_qs, u"B"_qs}));
    // Only categories created by the tree's own command start with an open editor; those that
    // arrive by notification must not.
    EXPECT_FALSE(m_tree->IsEditingLabel());
    // Renamed outside the tree: the text and the order follow.
    CTQGroup group = Category(a);
    group.Name() = u"C"_qs;
    ASSERT_EQ(m_engine.SetGroup(group), TQErr::Ok);
    EXPECT_EQ(Text(a), u"C"_qs);
    EXPECT_EQ(ChildNames(Item(parent)), (QStringList{u"B"_qs, u"C"_qs}));
    // A category the tree missed is inserted by its update.
    m_engine.SetNotifyCallbackWindow(nullptr, 0);
    const uint32_t late = AddCategory(u"Late"_qs);
    m_engine.SetNotifyCallbackWindow(&m_relay, 0);
    EXPECT_EQ(Item(late), nullptr);
    CDocHint hint;
    hint.Class = 13;
    hint.Code = 30;
    hint.Id = late;
    // Hands the tree an update for a category it has no item for. The tree has to insert it
    // instead of ignoring the unknown id.
    m_tree->OnDocumentUpdate(3, &hint);
    ASSERT_NE(Item(late), nullptr);
    EXPECT_EQ(Item(late)->parent(), m_tree->RootItem());
    // Removed with its children.
    ASSERT_EQ(m_engine.RemoveGroup(parent), TQErr::Ok);
    EXPECT_EQ(Item(parent), nullptr);
    EXPECT_EQ(Item(b), nullptr);
    // Folder and stored-selection changes show the selected category again, not the root.
    for (int32_t code : {16, 17, 41, 42}) {
        hint.Code = code;
        m_host.calls.clear();
        m_tree->SelectCategory(late);
        m_tree->OnDocumentUpdate(3, &hint);
        // Selecting only starts a timer, so the single recorded call comes from the update. The
        // space at the end of the filter keeps entries such as ShowCategoryInView from matching.
        EXPECT_EQ(m_host.calls.filter(u"ShowCategory "_qs), QStringList{u"ShowCategory %1"_qs.arg(late)}) << code;
        m_tree->SelectCategory(CGroupTree::AllImages);
        m_host.calls.clear();
        m_tree->OnDocumentUpdate(3, &hint);
        EXPECT_TRUE(m_host.calls.filter(u"ShowCategory "_qs).isEmpty()) << code;
    }
}

// A parent's update makes its children those of its record: a child added with its own
// child and one removed while the tree was not told come and go, the others keep their
// items; a category's own update shows the picture its new flags give.
TEST_F(GroupTreeTest, AnUpdatedCategoryTakesTheChildrenAndPictureOfItsRecord) {
    const uint32_t parent = AddCategory(u"Parent"_qs);
    const uint32_t kept = AddCategory(u"Kept"_qs, {}, 0, parent);
    const uint32_t gone = AddCategory(u"Gone"_qs, {}, 0, parent);
    const uint32_t inner = AddCategory(u"Inner"_qs, {}, 0, kept);
    Load();
    // The pointer is kept for comparison after the update. An equal address shows that the item
    // was left in place and not deleted and built again.
    QTreeWidgetItem* keptItem = Item(kept);
    m_engine.SetNotifyCallbackWindow(nullptr, 0);
    const uint32_t added = AddCategory(u"Added"_qs, {}, 0, parent);
    // The update below names only the parent. Below is two levels down, so it appears only if the
    // insertion of Added brings its own children along.
    const uint32_t below = AddCategory(u"Below"_qs, {}, 0, added);
    ASSERT_EQ(m_engine.RemoveGroup(gone), TQErr::Ok);
    m_engine.SetNotifyCallbackWindow(&m_relay, 0);
    CDocHint hint;
    hint.Class = 13;
    hint.Code = 30;
    hint.Id = parent;
    m_tree->OnDocumentUpdate(3, &hint);
    EXPECT_EQ(ChildNames(Item(parent)), (QStringList{u"Added"_qs, u"Kept"_qs}));
    EXPECT_EQ(Item(gone), nullptr);
    EXPECT_EQ(Item(kept), keptItem);
    EXPECT_EQ(Item(inner)->parent(), keptItem);
    ASSERT_NE(Item(below), nullptr);
    EXPECT_EQ(Item(below)->parent(), Item(added));
    // Sets the starting point: the category is plain with picture 0, so the 11 below can come only
    // from the sealed flag written in between.
    EXPECT_EQ(Image(kept), 0);
    CTQGroup group = Category(kept);
    group.Flags() |= CTQGroup::GroupSealed;
    ASSERT_EQ(m_engine.SetGroup(group), TQErr::Ok);
    EXPECT_EQ(Image(kept), 11);
    EXPECT_EQ(Text(kept), u"Kept"_qs);
}

// Each change is made outside the tree over the same three siblings, the middle one
// selected and a sibling with a child expanded: a new name or position moves the item to
// its sorted place, anything else leaves the level as it was.
TEST_F(GroupTreeTest, AChangedCategoryMovesToItsSortedPlaceAndAnUnchangedOneStays) {
    struct SCase {
        const char* change;
        QString name;
        int32_t position;
        QStringList order;
    };
    // Each row starts with B, D and F in that order and changes D. At position -1 the name
    // decides, while position 0 puts D behind F although its name sorts before it. The umlaut goes
    // behind F and not next to A. The "description only" row leaves both name and position as they
    // were.
    const SCase cases[] = {
        {"before all", u"A"_qs, -1, {u"A"_qs, u"B"_qs, u"F"_qs}},
        {"after all", u"G"_qs, -1, {u"B"_qs, u"F"_qs, u"G"_qs}},
        {"lower case, same place", u"e"_qs, -1, {u"B"_qs, u"e"_qs, u"F"_qs}},
        {"lower case, moves", u"a"_qs, -1, {u"a"_qs, u"B"_qs, u"F"_qs}},
        {"not ASCII", u"\u00c4rger"_qs, -1, {u"B"_qs, u"F"_qs, u"\u00c4rger"_qs}},
        {"description only", u"D"_qs, -1, {u"B"_qs, u"D"_qs, u"F"_qs}},
        {"position", u"D"_qs, 0, {u"B"_qs, u"F"_qs, u"D"_qs}},
    };
    for (const SCase& c : cases) {
        const uint32_t parent = AddCategory(u"Parent"_qs);
        const uint32_t b = AddCategory(u"B"_qs, {}, 0, parent);
        const uint32_t d = AddCategory(u"D"_qs, {}, 0, parent);
        AddCategory(u"Inner"_qs, {}, 0, b);
        AddCategory(u"F"_qs, {}, 0, parent);
        Load();
        // Loading may leave items open, so everything is closed first and then just the path to B
        // and B itself are opened. B's state can then be compared after the move.
        m_tree->collapseAll();
        Item(CGroupTree::AllImages)->setExpanded(true);
        Item(parent)->setExpanded(true);
        Item(b)->setExpanded(true);
        m_tree->SelectCategory(d);
        CTQGroup group = Category(d);
        group.Name() = c.name;
        group.SortSequence() = c.position;
        group.Description() = u"changed"_qs;
        ASSERT_EQ(m_engine.SetGroup(group), TQErr::Ok) << c.change;
        EXPECT_EQ(ChildNames(Item(parent)), c.order) << c.change;
        // Moving an item means taking it out of its level and putting it back, which can lose the
        // selection or close a neighbour. These checks demand that neither happens.
        EXPECT_EQ(m_tree->GetSelectedCategory(), d) << c.change;
        EXPECT_TRUE(Item(d)->isSelected()) << c.change;
        EXPECT_TRUE(Item(b)->isExpanded()) << c.change;
        EXPECT_EQ(Text(d), c.name) << c.change;
        // Clears the level together with its children, so that the next row can build and load the
        // same names again.
        ASSERT_EQ(m_engine.RemoveGroup(parent), TQErr::Ok);
    }
}

// A rename in the tree orders the level by the new name; a rename back outside the tree
// must move the item again, though its name is the one it had when the tree was loaded.
TEST_F(GroupTreeTest, ACategoryRenamedBackOutsideTheTreeReturnsToItsPlace) {
    const uint32_t parent = AddCategory(u"Parent"_qs);
    AddCategory(u"B"_qs, {}, 0, parent);
    const uint32_t d = AddCategory(u"D"_qs, {}, 0, parent);
    AddCategory(u"F"_qs, {}, 0, parent);
    Load();
    ASSERT_TRUE(m_tree->EndLabelEdit(Item(d), u"Z"_qs));
    // The order after a rename in the tree is restored only when pending events run. The rename
    // through the engine further down moves the item during the notification, with no such step
    // before its check.
    QApplication::processEvents();
    EXPECT_EQ(ChildNames(Item(parent)), (QStringList{u"B"_qs, u"F"_qs, u"Z"_qs}));
    CTQGroup group = Category(d);
    group.Name() = u"D"_qs;
    ASSERT_EQ(m_engine.SetGroup(group), TQErr::Ok);
    EXPECT_EQ(ChildNames(Item(parent)), (QStringList{u"B"_qs, u"D"_qs, u"F"_qs}));
}

// Names equal but for case keep the order of their parent's list.
TEST_F(GroupTreeTest, LoadingOrdersEachLevelWithoutRegardToCase) {
    const uint32_t parent = AddCategory(u"Parent"_qs);
    // The names are added out of order on purpose. "alpha" comes before "ALPHA" and must stay
    // there, as the two are equal without case. "alpha 1" goes before "Alpha2" because a space
    // sorts before a digit, and the accented name ends up last, behind "delta".
    for (const QString& name : {u"delta"_qs, u"\u00c9clair"_qs, u"Bravo"_qs, u"alpha"_qs, u"charlie"_qs, u"ALPHA"_qs,
                                u"Alpha2"_qs, u"alpha 1"_qs})
        AddCategory(name, {}, 0, parent);
    Load();
    EXPECT_EQ(ChildNames(Item(parent)), (QStringList{u"alpha"_qs, u"ALPHA"_qs, u"alpha 1"_qs, u"Alpha2"_qs,
                                                     u"Bravo"_qs, u"charlie"_qs, u"delta"_qs, u"\u00c9clair"_qs}));
}

TEST_F(GroupTreeTest, FiveQuickSelectionMovesShowOnlyTheLastCategoryOnce) {
    std::vector<uint32_t> oids;
    for (int i = 0; i < 5; ++i)
        oids.push_back(AddCategory(u"C%1"_qs.arg(i)));
    Load();
    m_host.calls.clear();
    for (uint32_t oid : oids)
        m_tree->SelectCategory(oid);
    // No events are handled between the selections, so the timer cannot fire by itself. The host
    // must not have been asked to show anything up to this point.
    EXPECT_TRUE(m_tree->IsSelectionTimerActive());
    EXPECT_TRUE(m_host.calls.filter(u"ShowCategory"_qs).isEmpty());
    // Calls the timer's handler directly instead of waiting. It has to stop the timer and show C4,
    // the last of the five, once.
    m_tree->OnSelectionTimer();
    EXPECT_FALSE(m_tree->IsSelectionTimerActive());
    EXPECT_EQ(m_host.calls.filter(u"ShowCategory"_qs), QStringList{u"ShowCategory %1"_qs.arg(oids.back())});
}

// The tree counts each category's set without listing its files: the counts are those of
// the engine's list of the category's files, for every kind of category.
TEST_F(GroupTreeTest, CountsAreTheSizesOfTheCategoriesFileLists) {
    // Together the categories cover the ways a count comes about: own files, none, files of a
    // child, own files with the child left out, and formulas. Parent has one file and gains its
    // child's for 2, while Own has a child too but stays at 1.
    const uint32_t two = AddCategory(u"Two"_qs, {m_files[0], m_files[1]});
    const uint32_t empty = AddCategory(u"Empty"_qs);
    const uint32_t parent = AddCategory(u"Parent"_qs, {m_files[0]});
    const uint32_t child = AddCategory(u"Child"_qs, {m_files[2]}, 0, parent);
    const uint32_t own = AddCategory(u"Own"_qs, {m_files[1]}, CTQGroup::GroupOwnFilesOnly);
    AddCategory(u"OwnChild"_qs, {m_files[2]}, 0, own);
    auto withFormula = [this](const QString& name, const QString& formula) {
        const uint32_t oid = AddCategory(name);
        CTQGroup group = Category(oid);
        EXPECT_EQ(group.SetExpression(&m_engine.Catalog(), formula).Code, TQErr::Ok);
        EXPECT_EQ(m_engine.SetGroup(group), TQErr::Ok);
        return oid;
    };
    // With Two holding the first two files and Child the third, Either gives 2 + 1 = 3. Without
    // takes Two's files from all three and leaves 1, and None names an empty category and gives 0.
    const uint32_t either = withFormula(u"Either"_qs, u"\"Two\" OR \"Parent.Child\""_qs);
    const uint32_t without = withFormula(u"Without"_qs, u"\"@All\" NOT \"Two\""_qs);
    const uint32_t none = withFormula(u"None"_qs, u"\"Empty\""_qs);
    // The setting is written before the new tree is created, so that the tree starts with counts
    // and needs no command to show them.
    CTQProfile::WriteInt(u"Settings\\GroupTree"_qs, u"ShowSums"_qs, 1);
    m_tree = std::make_unique<CGroupTree>(m_host);
    // The fixture's first tree is gone now. The relay has to point to its replacement before the
    // engine changes again, or it would notify a deleted object.
    m_relay.tree = m_tree.get();
    m_tree->resize(320, 480);
    Load();
    Repaint();
    const struct {
        uint32_t oid;
        uint32_t count;
    } cases[] = {
        {CGroupTree::AllImages, 3}, {two, 2}, {empty, 0}, {parent, 2}, {child, 1}, {own, 1},
        {either, 3}, {without, 1}, {none, 0},
    };
    for (const auto& c : cases) {
        const CTQGroup group = Category(c.oid);
        std::vector<uint32_t> listed;
        // This form of Calculate lists the files, whereas the tree counts a set. Comparing both
        // with the same number shows that the two ways agree.
        group.Calculate(&m_engine.Catalog(), listed);
        EXPECT_EQ(listed.size(), c.count) << group.Name().toStdString();
        EXPECT_EQ(Text(c.oid), u"%1 (%2)"_qs.arg(group.Name()).arg(c.count)) << group.Name().toStdString();
    }
}

TEST_F(GroupTreeTest, CountsAreEvaluatedOncePerChangeAndNotByRepaintsOrHovering) {
    const uint32_t one = AddCategory(u"One"_qs, {m_files[0]});
    const uint32_t other = AddCategory(u"Other"_qs);
    CTQProfile::WriteInt(u"Settings\\GroupTree"_qs, u"ShowSums"_qs, 1);
    m_tree = std::make_unique<CGroupTree>(m_host);
    m_relay.tree = m_tree.get();
    // Counts the evaluations of each category and still returns the real result, so the numbers
    // shown remain correct. It is installed before Load so that the very first evaluation is
    // counted too.
    m_tree->SetEvaluator([this](const CTQGroup& group, CBitVector& files) {
        ++m_evaluations[group.Oid()];
        return group.Calculate(&m_engine.Catalog(), files);
    });
    m_tree->resize(320, 480);
    Load();
    for (int i = 0; i < 10; ++i)
        Repaint();
    EXPECT_EQ(m_evaluations[one], 1);
    // Other has no files, so its count is 0. It must still be evaluated just once: a remembered
    // zero is a result, not a sign that the count is missing.
    EXPECT_EQ(m_evaluations[other], 1);
    EXPECT_EQ(Text(one), u"One (1)"_qs);
    // Moves the mouse down the whole viewport in steps of four pixels with no button held, which
    // is hovering. Neither this nor the repaint after it may evaluate again.
    for (int y = 0; y < m_tree->viewport()->height(); y += 4) {
        QMouseEvent move(QEvent::MouseMove, QPointF(30, y), m_tree->viewport()->mapToGlobal(QPointF(30, y)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_tree->viewport(), &move);
    }
    Repaint();
    EXPECT_EQ(m_evaluations[one], 1);
    CTQGroup group = Category(one);
    group.Images().Set(m_files[1]);
    ASSERT_EQ(m_engine.SetGroup(group), TQErr::Ok);
    Repaint();
    Repaint();
    // The change discards the old count, and the first repaint at the latest works out the new
    // one. The total is 2 and not 3 because the second repaint uses the remembered value.
    EXPECT_EQ(m_evaluations[one], 2);
    EXPECT_EQ(Text(one), u"One (2)"_qs);
}

TEST_F(GroupTreeTest, TheFocusLoadsTheTreesKeysAndShowsTheSelectedCategory) {
    const uint32_t plain = AddCategory(u"Plain"_qs);
    Load();
    m_tree->SelectCategory(plain);
    m_host.calls.clear();
    // The events are sent straight to the tree, so the test does not depend on a window that the
    // system really activates.
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(m_tree.get(), &in);
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(m_tree.get(), &out);
    // The list fixes the order as well: gaining the focus shows the category and then loads the
    // key table, and losing it clears the table.
    EXPECT_EQ(m_host.calls, (QStringList{u"ShowCategoryInView %1"_qs.arg(plain),
                                         u"SetAccelTable %1"_qs.arg(CategoryTreeAccelTable),
                                         u"ClearAccelTable"_qs}));
    const auto table = CTQResources::Accelerators(CategoryTreeAccelTable);
    ASSERT_TRUE(table.has_value());
    // Looks up the Insert key in the table the tree has just asked for and runs whatever command
    // stands there. This ties the key to adding a category without pressing it.
    const auto insert = std::find_if(table->begin(), table->end(), [](const CTQResources::SAccel& key) {
        return key.key == QKeyCombination(Qt::Key_Insert);
    });
    ASSERT_NE(insert, table->end());
    m_tree->RunCommand(insert->command);
    EXPECT_NE(OidNamed(u"New Category"_qs), 0u);
}

TEST_F(GroupTreeTest, NamesWithMarkupLongNamesAndLineBreaksShowAsTheyAre) {
    CTQGroup markup;
    markup.Name() = u"<a href=\"x\">y</a>"_qs;
    markup.Description() = u"<b>&amp;"_qs;
    ASSERT_EQ(m_engine.AddGroup(markup), TQErr::Ok);
    const uint32_t longName = AddCategory(QString(4096, u'L'));
    CTQGroup lines;
    lines.Name() = u"one\ntwo\r\nthree"_qs;
    ASSERT_EQ(m_engine.AddGroup(lines), TQErr::Ok);
    Load();
    // The item shows plain text, so the name appears with its markup unchanged. The tip is built
    // as HTML, where the same name has to be escaped to be read as text.
    EXPECT_EQ(Text(markup.Oid()), markup.Name());
    const QString tip = m_tree->ToolTipText(markup.Oid());
    EXPECT_FALSE(tip.contains(u"<a href"_qs));
    EXPECT_TRUE(tip.contains(u"<b>&lt;a href=&quot;x&quot;&gt;y&lt;/a&gt;</b>"_qs)) << tip.toStdString();
    // The description already contains an entity. Its ampersand is escaped like any other, so
    // "&amp;" is written as "&amp;amp;" and the reader sees what was typed.
    EXPECT_TRUE(tip.contains(u"&lt;b&gt;&amp;amp;"_qs)) << tip.toStdString();
    // A name of 4096 characters is kept whole in the item's text and not shortened.
    EXPECT_EQ(Text(longName).size(), 4096);
    // Draws the tree once with all three names in it, including the one with line breaks, which
    // has no check of its own.
    EXPECT_FALSE(m_tree->grab().isNull());
}

TEST_F(GroupTreeTest, ANewNameIsRefusedWhenAThousandAndOneAreTaken) {
    const uint32_t parent = AddCategory(u"Full"_qs);
    AddCategory(u"New Category"_qs, {}, 0, parent);
    // The bare name and the suffixes 1 to 1000 make 1001 taken names, after which the search gives
    // up and returns false.
    for (int i = 1; i <= 1000; ++i)
        AddCategory(u"New Category%1"_qs.arg(i), {}, 0, parent);
    Load();
    QString name;
    EXPECT_FALSE(m_tree->MakeNewCategoryName(name, parent));
    const size_t before = Category(parent).Children().size();
    m_tree->SelectCategory(parent);
    m_tree->RunCommand(CGroupTree::IdAddChild);
    // An editor might open only later, so pending events are handled before the test concludes
    // that none did.
    QApplication::processEvents();
    EXPECT_EQ(Category(parent).Children().size(), before);
    EXPECT_FALSE(m_tree->IsEditingLabel());
}

TEST_F(GroupTreeTest, TheTipTellsTheCountsAndWhetherACategoryIsSystemOrSealed) {
    const uint32_t two = AddCategory(u"Two"_qs, {m_files[0], m_files[1]}, CTQGroup::GroupSealed);
    Load();
    const QString tip = m_tree->ToolTipText(two);
    EXPECT_TRUE(tip.startsWith(u"<b>Two</b><br><font"_qs)) << tip.toStdString();
    EXPECT_TRUE(tip.contains(u"images&nbsp;</b></td><td>2</td>"_qs));
    EXPECT_TRUE(tip.contains(u"This is a <b>Sealed</b> category."_qs));
    EXPECT_TRUE(m_tree->ToolTipText(m_engine.Catalog().GetInteractiveGroup()).contains(u"<b>System</b>"_qs));
    // The tip asks for the text at the cursor: the item there, or nothing off the items.
    auto ask = [this](const QPoint& at) {
        CTQGUIHTMLWnd::SMsg msg;
        // The message carries its point in screen coordinates, while item rectangles are relative
        // to the viewport, so the position is converted first.
        msg.Point = CPoint::FromQPoint(m_tree->viewport()->mapToGlobal(at));
        // A message that nobody handles gives no value, which becomes -1 here. It can then not be
        // mistaken for 0, the tree's own answer when it has no tip.
        const intptr_t reply = KSWindowMessageEvent::Send(m_tree.get(), CTQGUIMessages::Tooltip(), 0,
                                                          reinterpret_cast<intptr_t>(&msg))
                                   .value_or(-1);
        return std::tuple(reply, msg.Text, msg.Value);
    };
    // On an item the tree answers 1 and fills in the same text ToolTipText returns, along with the
    // category's id as the value.
    EXPECT_EQ(ask(m_tree->visualItemRect(Item(two)).center()), std::tuple(intptr_t(1), tip, int32_t(two)));
    EXPECT_EQ(std::get<0>(ask(QPoint(5, m_tree->viewport()->height() - 5))), 0);
    // With tips switched off the text is empty, and the same point that gave 1 before is now
    // answered with 0.
    m_host.infoTips = false;
    EXPECT_TRUE(m_tree->ToolTipText(two).isEmpty());
    EXPECT_EQ(std::get<0>(ask(m_tree->visualItemRect(Item(two)).center())), 0);
}

TEST_F(GroupTreeTest, TheMenuSelectsTheClickedItemAndPutsTheScriptsAfterRunSelection) {
    const uint32_t plain = AddCategory(u"Plain"_qs);
    FakeScriptManager scripts;
    m_host.scripts = &scripts;
    Load();
    // A database that cannot change makes the commands that would modify it appear disabled, which
    // the list below marks with "off".
    m_host.canModify = false;
    const std::unique_ptr<QMenu> menu = m_tree->BuildContextMenu(m_tree->visualItemRect(Item(plain)).center());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(m_tree->GetSelectedCategory(), plain);
    QStringList entries;
    // Turns the menu into comparable strings. A separator becomes a dash, a submenu is named by
    // its text, and any other entry by its command number, followed by "off" when it is disabled.
    for (const QAction* action : menu->actions())
        entries << (action->isSeparator() ? u"-"_qs
                                          : u"%1%2"_qs.arg(action->menu() ? action->text() : QString::number(action->property("TQCtrlId").toUInt()))
                                                .arg(action->isEnabled() ? QString() : u" off"_qs));
    EXPECT_EQ(entries, (QStringList{u"32789 off"_qs, u"33094 off"_qs, u"-"_qs, u"34318"_qs, u"32918"_qs,
                                    u"Conte&xt Scripts"_qs, u"-"_qs, u"32803 off"_qs, u"32979 off"_qs,
                                    u"34120"_qs, u"32791 off"_qs, u"-"_qs, u"34312"_qs, u"-"_qs,
                                    u"32790 off"_qs, u"-"_qs, u"32969"_qs, u"-"_qs, u"35379 off"_qs,
                                    u"35405 off"_qs}));
    EXPECT_TRUE(m_host.calls.contains(u"coach 12973"_qs));
    // Empty space clears the selection.
    const std::unique_ptr<QMenu> empty = m_tree->BuildContextMenu(QPoint(5, m_tree->viewport()->height() - 5));
    EXPECT_EQ(m_tree->GetSelectedCategory(), 0u);
}

TEST_F(GroupTreeTest, TheSlideShowsFileIsShownInItsFolderAndOtherReportsAreIgnored) {
    Load();
    // Only the first row leads to a call, as it has both the expected wParam and a file the
    // database knows. The others fail for one reason each: a different wParam, no file, and an id
    // that does not exist.
    const struct {
        uintptr_t wParam;
        intptr_t file;
        QStringList calls;
    } cases[] = {
        {1, intptr_t(m_files[1]), {u"GotoFolder %1 %2"_qs.arg(m_folder).arg(m_files[1])}},
        {2, intptr_t(m_files[1]), {}},
        {1, 0, {}},
        {1, 999999, {}},
    };
    for (const auto& c : cases) {
        m_host.calls.clear();
        KSWindowMessageEvent::Send(m_tree.get(), CDBRepoTree::SlideShowMessage(), c.wParam, c.file);
        EXPECT_EQ(m_host.calls, c.calls) << c.wParam << " " << c.file;
    }
}

TEST_F(GroupTreeTest, ACategoryFromAFormulaGoesBelowTheSelectedOneAndNeverBelowInteractive) {
    const uint32_t parent = AddCategory(u"Parent"_qs);
    AddCategory(u"Target"_qs);
    Load();
    const QString formula = u"\"Target\""_qs;
    // Without a current item there is no place for the new category, so the request is refused
    // instead of falling back to the root.
    m_tree->setCurrentItem(nullptr);
    EXPECT_FALSE(m_tree->CreateCategoryFromExpression(formula));
    m_tree->SelectCategory(m_engine.Catalog().GetInteractiveGroup());
    EXPECT_FALSE(m_tree->CreateCategoryFromExpression(formula));
    m_tree->SelectCategory(parent);
    ASSERT_TRUE(m_tree->CreateCategoryFromExpression(formula));
    QApplication::processEvents();
    // The new category is selected as soon as it is made, which is how the test learns its id.
    const uint32_t made = m_tree->GetSelectedCategory();
    const CTQGroup group = Category(made);
    EXPECT_EQ(group.Name(), u"New Category"_qs);
    EXPECT_EQ(group.Parent(), parent);
    // The formula is read back as text from the stored category and must equal what was passed in,
    // quotation marks included.
    EXPECT_EQ(group.Expression(&m_engine.Catalog()), formula);
    EXPECT_EQ(Image(made), 1);
    EXPECT_TRUE(m_tree->IsEditingLabel());
}

TEST_F(GroupTreeTest, TheDynamicRefreshesAskFirstAndShowTheirTextsBeforeTheLongCall) {
    CTQGroup root;
    root.Name() = u"Keywords"_qs;
    root.FTITag() = u"dc:subject"_qs;
    ASSERT_EQ(m_engine.AddGroup(root), TQErr::Ok);
    Load();
    m_tree->SelectCategory(root.Oid());
    struct SCase {
        uint32_t id;
        QString text;
        QString caption;
    };
    // The first command uses a longer text for the status than for the wait caption, while the
    // second uses the same for both.
    const SCase cases[] = {
        {CGroupTree::IdRefreshDynamic, u"Updating dynamic category, generating child categories..."_qs,
         u"Updating dynamic category..."_qs},
        {CGroupTree::IdRefreshAllDynamic, u"Updating all dynamic categories in database..."_qs,
         u"Updating all dynamic categories in database..."_qs},
    };
    for (const SCase& c : cases) {
        m_boxes.clear();
        m_host.calls.clear();
        ASSERT_TRUE(m_tree->IsCommandEnabled(c.id));
        m_tree->RunCommand(c.id);
        // An ASSERT, because the next lines read the first box and would go past the end if no
        // question had been asked.
        ASSERT_FALSE(m_boxes.empty()) << c.id;
        EXPECT_EQ(m_boxes[0].text, LoadTavora4String(10005));
        EXPECT_EQ(m_boxes[0].style, MB_YESNO | MB_ICONQUESTION);
        // The status text must be recorded before the wait begins, so that the user can read it
        // while the long call is running.
        EXPECT_EQ(m_host.calls, (QStringList{u"status "_qs + c.text, u"wait "_qs + c.caption})) << c.id;
    }
    m_host.canModify = false;
    EXPECT_FALSE(m_tree->IsCommandEnabled(CGroupTree::IdRefreshDynamic));
    EXPECT_FALSE(m_tree->IsCommandEnabled(CGroupTree::IdRefreshAllDynamic));
}
