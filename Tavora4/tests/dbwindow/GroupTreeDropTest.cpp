// Categories and files dropped on the category tree.
#include "ByteMutations.h"
#include "GroupTreeDropFixture.h"
#include "dialogs/DlgGroupMoveCopy.h"

#include <QScrollBar>
#include <QtEndian>

namespace {

constexpr uint32_t OfferAll = 31;
constexpr uint32_t OfferThree = 7;

class CategoryDropTest : public GroupTreeDropTest {
protected:
    // Animals with Dogs (and its Puppies) and Cats, Pets beside it.
    void MakeAnimals() {
        animals = AddCategory(u"Animals"_qs);
        dogs = AddCategory(u"Dogs"_qs, {m_files[0]}, 0, animals);
        cats = AddCategory(u"Cats"_qs, {}, 0, animals);
        puppies = AddCategory(u"Puppies"_qs, {}, 0, dogs);
        pets = AddCategory(u"Pets"_qs);
        Load();
    }

public:
    uint32_t animals = 0, dogs = 0, cats = 0, puppies = 0, pets = 0;
};

} // namespace

// Where a dragged category may go: never into its own sub-tree (a beep), neither onto its
// parent nor a direct child (no dialog at all); a sibling offers all five operations,
// anywhere else three. A cancelled dialog takes nothing.
TEST_F(CategoryDropTest, WhereACategoryMayBeDroppedAndWhatIsOffered) {
    MakeAnimals();
    const struct {
        const char* name;
        uint32_t CategoryDropTest::*source;
        uint32_t CategoryDropTest::*target;
        int beeps;
        QString offered;
    } cases[] = {
        {"onto its own grandchild", &CategoryDropTest::animals, &CategoryDropTest::puppies, 1, QString()},
        {"onto its parent", &CategoryDropTest::dogs, &CategoryDropTest::animals, 0, QString()},
        {"onto a direct child", &CategoryDropTest::animals, &CategoryDropTest::dogs, 0, QString()},
        {"onto a sibling", &CategoryDropTest::dogs, &CategoryDropTest::cats, 0, u"operation %1"_qs.arg(OfferAll)},
        {"elsewhere", &CategoryDropTest::dogs, &CategoryDropTest::pets, 0, u"operation %1"_qs.arg(OfferThree)},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        m_host.calls.clear();
        m_beeps = 0;
        const Qt::DropAction taken = DragCategory(this->*cs.source, this->*cs.target);
        EXPECT_EQ(m_beeps, cs.beeps);
        EXPECT_EQ(m_host.calls.filter(u"operation"_qs).join(u","_qs), cs.offered);
        EXPECT_EQ(taken, Qt::IgnoreAction);
        EXPECT_EQ(Category(animals).Children(), (std::vector<uint32_t>{dogs, cats}));
        EXPECT_TRUE(Category(pets).Children().empty());
        EXPECT_EQ(m_tree->GetDropHilite(), 0u);
        EXPECT_EQ(m_tree->GetDraggedCategory(), 0u);
    }
}

// A copy of A with A1 and A2 below B: each copy carries the files, colour, shortcut, sort
// sequence, formula and manual file order of its source.
TEST_F(CategoryDropTest, ACopyCarriesTheSubTreeWithItsFieldsAndManualOrder) {
    const uint32_t other = AddCategory(u"Other"_qs, {m_files[2]});
    const uint32_t a = AddCategory(u"A"_qs, {m_files[0], m_files[1]});
    const uint32_t a1 = AddCategory(u"A1"_qs, {m_files[1]}, 0, a);
    const uint32_t a2 = AddCategory(u"A2"_qs, {}, 0, a);
    const uint32_t b = AddCategory(u"B"_qs);
    for (const uint32_t oid : {a, a1, a2}) {
        CTQGroup group = Category(oid);
        group.Color() = 0x123456 + oid;
        group.Shortcut() = u"s%1"_qs.arg(oid);
        group.SortSequence() = int32_t(oid % 7);
        if (oid == a1)
            group.SetExpression(&m_engine.Catalog(), u"\"Other\""_qs);
        ASSERT_EQ(m_engine.SetGroup(group), TQErr::Ok);
        ASSERT_EQ(m_engine.UpdateSortArray(CTQEngine::StoreSort2, oid, {m_files[2], m_files[0], oid}), TQErr::Ok);
    }
    (void)other;
    Load();
    m_host.operation = CDlgGroupMoveCopy::OpCopy;
    EXPECT_EQ(DragCategory(a, b), Qt::MoveAction);
    const uint32_t copy = ChildNamed(b, u"A"_qs);
    ASSERT_NE(copy, 0u);
    const struct {
        uint32_t source;
        uint32_t copied;
    } pairs[] = {{a, copy}, {a1, ChildNamed(copy, u"A1"_qs)}, {a2, ChildNamed(copy, u"A2"_qs)}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(Category(pair.source).Name().toStdString());
        ASSERT_NE(pair.copied, 0u);
        const CTQGroup from = Category(pair.source);
        const CTQGroup to = Category(pair.copied);
        EXPECT_NE(pair.copied, pair.source);
        EXPECT_EQ(to.Images(), from.Images());
        EXPECT_EQ(to.Color(), from.Color());
        EXPECT_EQ(to.Shortcut(), from.Shortcut());
        EXPECT_EQ(to.SortSequence(), from.SortSequence());
        EXPECT_EQ(to.Expression(&m_engine.Catalog()), from.Expression(&m_engine.Catalog()));
        std::vector<uint32_t> order;
        EXPECT_EQ(m_engine.GetSortArray(CTQEngine::StoreSort2, pair.copied, order), TQErr::Ok);
        EXPECT_EQ(order, (std::vector<uint32_t>{m_files[2], m_files[0], pair.source}));
    }
    EXPECT_EQ(Category(a).Children(), (std::vector<uint32_t>{a1, a2}));
    EXPECT_EQ(ItemParent(copy), b);
    EXPECT_EQ(m_tree->GetSelectedCategory(), copy);
}

// A reference to Animals.Dogs dropped on Pets: "Dogs" below Pets naming the source.
TEST_F(CategoryDropTest, AReferenceIsANewCategoryWhoseFormulaNamesTheSource) {
    MakeAnimals();
    m_host.operation = CDlgGroupMoveCopy::OpReference;
    EXPECT_EQ(DragCategory(dogs, pets), Qt::MoveAction);
    const uint32_t reference = ChildNamed(pets, u"Dogs"_qs);
    ASSERT_NE(reference, 0u);
    EXPECT_EQ(Category(reference).Expression(&m_engine.Catalog()), u"\"Animals.Dogs\""_qs);
    EXPECT_TRUE(Category(reference).Images().Count() == 0);
    EXPECT_EQ(Category(animals).Children(), (std::vector<uint32_t>{dogs, cats}));
    EXPECT_EQ(ItemParent(reference), pets);
}

// A top-level category's old item goes at once; a child follows its parents'
// notifications. Either way the tree shows it below its new parent, once.
TEST_F(CategoryDropTest, AMovedCategoryShowsBelowItsNewParentOnce) {
    MakeAnimals();
    m_host.operation = CDlgGroupMoveCopy::OpMove;
    const struct {
        const char* name;
        uint32_t CategoryDropTest::*source;
        uint32_t CategoryDropTest::*target;
        uint32_t CategoryDropTest::*oldParent;
    } cases[] = {
        {"a top-level category", &CategoryDropTest::pets, &CategoryDropTest::dogs, nullptr},
        {"a child category", &CategoryDropTest::cats, &CategoryDropTest::pets, &CategoryDropTest::animals},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        const uint32_t source = this->*cs.source;
        const uint32_t target = this->*cs.target;
        EXPECT_EQ(DragCategory(source, target), Qt::MoveAction);
        EXPECT_EQ(Category(source).Parent(), target);
        const std::vector<uint32_t> children = Category(target).Children();
        EXPECT_EQ(std::count(children.begin(), children.end(), source), 1);
        EXPECT_EQ(ItemParent(source), target);
        if (cs.oldParent) {
            const std::vector<uint32_t> left = Category(this->*cs.oldParent).Children();
            EXPECT_EQ(std::count(left.begin(), left.end(), source), 0);
        }
        int shown = 0;
        for (QTreeWidgetItemIterator it(m_tree.get()); *it; ++it)
            shown += m_tree->OidOf(*it) == source ? 1 : 0;
        EXPECT_EQ(shown, 1);
    }
}

// Reordering puts the source before or after its sibling.
TEST_F(CategoryDropTest, AboveAndBelowReorderAmongSiblings) {
    MakeAnimals();
    m_host.operation = CDlgGroupMoveCopy::OpAbove;
    EXPECT_EQ(DragCategory(cats, dogs), Qt::MoveAction);
    EXPECT_EQ(Category(animals).Children(), (std::vector<uint32_t>{cats, dogs}));
    m_host.operation = CDlgGroupMoveCopy::OpBelow;
    EXPECT_EQ(DragCategory(cats, dogs), Qt::MoveAction);
    EXPECT_EQ(Category(animals).Children(), (std::vector<uint32_t>{dogs, cats}));
}

// A child of a data-driven category can be dragged, but its drop only explains why not.
TEST_F(CategoryDropTest, ADataDrivenChildIsDraggedAndItsDropExplainsTheRefusal) {
    const uint32_t years = AddCategory(u"Years"_qs);
    CTQGroup root = Category(years);
    root.FTITag() = u"Year"_qs;
    ASSERT_EQ(m_engine.SetGroup(root), TQErr::Ok);
    CTQGroup child;
    child.Name() = u"2024"_qs;
    child.Parent() = years;
    child.Flags() = CTQGroup::GroupSystem;
    child.FTITag() = u"Year"_qs;
    child.FTIPattern() = u"2024"_qs;
    ASSERT_EQ(m_engine.AddGroup(child), TQErr::Ok);
    const uint32_t pets = AddCategory(u"Pets"_qs);
    Load();
    m_tree->SelectCategory(child.Oid());
    EXPECT_NE(m_tree->MakeDragSource(), nullptr);
    m_host.operation = CDlgGroupMoveCopy::OpMove;
    EXPECT_EQ(DragCategory(child.Oid(), pets), Qt::IgnoreAction);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_TRUE(m_boxes[0].text.startsWith(u"Child categories of data-driven categories"_qs));
    EXPECT_EQ(m_beeps, 1);
    EXPECT_EQ(Category(child.Oid()).Parent(), years);
    EXPECT_TRUE(m_host.calls.filter(u"operation"_qs).isEmpty());
}

// The tree's drag refuses what cannot move with a beep: no category, the root, the
// interactive and system categories.
TEST_F(CategoryDropTest, TheDragRefusesTheRootAndSystemCategories) {
    const uint32_t plain = AddCategory(u"Plain"_qs);
    const uint32_t system = AddCategory(u"System"_qs, {}, CTQGroup::GroupSystem);
    Load();
    const struct {
        const char* name;
        uint32_t selected;
        bool drags;
    } cases[] = {
        {"a plain category", plain, true},
        {"the root", CGroupTree::AllImages, false},
        {"a system category", system, false},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        m_beeps = 0;
        m_tree->SelectCategory(cs.selected);
        const std::unique_ptr<CTQOleDataSource> source = m_tree->MakeDragSource();
        EXPECT_EQ(source != nullptr, cs.drags);
        EXPECT_EQ(m_beeps, cs.drags ? 0 : 1);
        if (source) {
            EXPECT_EQ(source->GetPayload().ContainerOids, (std::vector<uint32_t>{plain}));
        }
    }
}

// Failures: a move whose target cannot be saved leaves the source where it was with the
// old child lists; an engine error shows its text once, selects the root and shows no
// category; a failing child copy does not stop its siblings.
TEST_F(CategoryDropTest, FailedOperationsLeaveTheRecordsAsTheyWere) {
    MakeAnimals();
    m_host.operation = CDlgGroupMoveCopy::OpMove;
    m_failSet = pets;
    EXPECT_EQ(DragCategory(cats, pets), Qt::MoveAction);
    EXPECT_EQ(Category(cats).Parent(), animals);
    EXPECT_EQ(Category(animals).Children(), (std::vector<uint32_t>{dogs, cats}));
    EXPECT_TRUE(Category(pets).Children().empty());
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, CTQWinEngine::GetErrorMessage(TQErr::Unknown));
    EXPECT_EQ(m_tree->currentItem(), m_tree->RootItem());
    EXPECT_TRUE(m_host.calls.contains(u"ShowCategory 0"_qs));

    m_failSet = 0;
    m_failAdd = u"Cats"_qs;
    m_boxes.clear();
    m_host.operation = CDlgGroupMoveCopy::OpCopy;
    EXPECT_EQ(DragCategory(animals, pets), Qt::MoveAction);
    const uint32_t copy = ChildNamed(pets, u"Animals"_qs);
    ASSERT_NE(copy, 0u);
    EXPECT_NE(ChildNamed(copy, u"Dogs"_qs), 0u);
    EXPECT_NE(ChildNamed(ChildNamed(copy, u"Dogs"_qs), u"Puppies"_qs), 0u);
    EXPECT_EQ(ChildNamed(copy, u"Cats"_qs), 0u);
    EXPECT_EQ(m_boxes.size(), 1u);
}

namespace {

class FileDropTest : public GroupTreeDropTest {
protected:
    void SetUp() override {
        GroupTreeDropTest::SetUp();
        if (HasFatalFailure())
            return;
        source = AddCategory(u"Source"_qs, {m_files[0], m_files[1]});
        target = AddCategory(u"Target"_qs);
        Load();
        m_host.filesCategory = source;
        m_host.filesWindow = &m_thumbs;
        m_thumbItem.setParent(&m_thumbs);
        m_tree->SelectCategory(source);
    }
    // The category holds exactly these files.
    void Assign(uint32_t category, std::initializer_list<uint32_t> files) {
        CTQGroup group = Category(category);
        group.Images() = CBitVector();
        for (const uint32_t file : files)
            group.Images().Set(file);
        ASSERT_EQ(m_engine.SetGroup(group), TQErr::Ok);
    }

public:
    uint32_t source = 0, target = 0;
    QObject m_thumbs;
    QObject m_thumbItem;
    QObject m_folderThumbs;
};

} // namespace

// Control copies; a move takes the files out of the category whose thumbnails they came
// from, and only when one of them was assigned there.
TEST_F(FileDropTest, ControlCopiesAndAMoveLeavesTheShownCategory) {
    const struct {
        const char* name;
        std::vector<uint32_t> files;
        Qt::KeyboardModifiers keys;
        size_t leftInSource;
    } cases[] = {
        {"Control", {0, 1}, Qt::ControlModifier, 2},
        {"a move of assigned files", {0, 1}, Qt::NoModifier, 0},
        {"a move of files not assigned", {2}, Qt::NoModifier, 2},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        ASSERT_NO_FATAL_FAILURE(Assign(source, {m_files[0], m_files[1]}));
        ASSERT_NO_FATAL_FAILURE(Assign(target, {}));
        std::vector<uint32_t> files;
        for (const size_t i : cs.files)
            files.push_back(m_files[i]);
        m_source = &m_thumbItem;
        m_host.calls.clear();
        const auto data = Payload(STransferItems::KindFiles, files);
        EXPECT_NE(DropOn(*data, target, cs.keys), Qt::IgnoreAction);
        EXPECT_EQ(Held(source, {m_files[0], m_files[1]}), cs.leftInSource);
        EXPECT_EQ(Held(target, files), files.size());
        EXPECT_TRUE(m_host.calls.contains(u"coach 12989"_qs));
    }
}

// Files leave the selected category only when they were dragged from its own thumbnails;
// from a folder's, from all images or from another program they are assigned as a copy.
TEST_F(FileDropTest, AMoveTakesFilesOnlyOutOfTheCategoryTheyWereDraggedFrom) {
    const struct {
        const char* name;
        QObject FileDropTest::*from;
        bool allImagesSelected;
        size_t leftInSource;
    } cases[] = {
        {"a folder's thumbnails", &FileDropTest::m_folderThumbs, false, 2},
        {"the category's own thumbnails", &FileDropTest::m_thumbItem, false, 0},
        {"the all-images thumbnails", &FileDropTest::m_thumbItem, true, 2},
        {"another program", nullptr, false, 2},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        ASSERT_NO_FATAL_FAILURE(Assign(source, {m_files[0], m_files[1]}));
        ASSERT_NO_FATAL_FAILURE(Assign(target, {}));
        m_tree->SelectCategory(cs.allImagesSelected ? CGroupTree::AllImages : source);
        m_host.filesCategory = cs.allImagesSelected ? CGroupTree::AllImages : source;
        m_source = cs.from ? &(this->*cs.from) : nullptr;
        const auto data = Payload(STransferItems::KindFiles, {m_files[0], m_files[1]});
        EXPECT_EQ(DropOn(*data, target), Qt::MoveAction);
        EXPECT_EQ(Held(source, {m_files[0], m_files[1]}), cs.leftInSource);
        EXPECT_EQ(Held(target, {m_files[0], m_files[1]}), 2u);
    }
}

// A formula category asks first; any answer but Yes changes nothing.
TEST_F(FileDropTest, AFormulaCategoryAsksAndNoChangesNothing) {
    CTQGroup formula = Category(target);
    formula.SetExpression(&m_engine.Catalog(), u"\"Source\""_qs);
    ASSERT_EQ(m_engine.SetGroup(formula), TQErr::Ok);
    m_source = &m_thumbItem;
    const auto data = Payload(STransferItems::KindFiles, {m_files[0]});
    EXPECT_EQ(DropOn(*data, target), Qt::IgnoreAction);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, LoadTavora4String(CGroupTreeDropTarget::FormulaQuestion));
    EXPECT_EQ(Held(source, {m_files[0]}), 1u);
    EXPECT_EQ(Held(target, {m_files[0]}), 0u);
    EXPECT_FALSE(m_host.calls.contains(u"coach 12989"_qs));
}

// Ten thousand files write each category once: the target, and the source of a move.
TEST_F(FileDropTest, ADropOfManyFilesWritesEachCategoryOnce) {
    std::vector<uint32_t> files;
    for (uint32_t i = 0; i < 10000; ++i)
        files.push_back(m_files[0] + 100 + i);
    files.push_back(m_files[0]);
    const auto copy = Payload(STransferItems::KindFiles, files);
    EXPECT_EQ(DropOn(*copy, target, Qt::ControlModifier), Qt::CopyAction);
    EXPECT_EQ(Writes(target), 1);
    EXPECT_EQ(Writes(source), 0);
    m_writes.clear();
    m_source = &m_thumbItem;
    const auto move = Payload(STransferItems::KindFiles, files);
    ASSERT_NO_FATAL_FAILURE(Assign(target, {}));
    EXPECT_EQ(DropOn(*move, target), Qt::MoveAction);
    EXPECT_EQ(Writes(target), 1);
    EXPECT_EQ(Writes(source), 1);
    EXPECT_EQ(Held(target, files), files.size());
    EXPECT_EQ(Held(source, {m_files[0]}), 0u);
}

// A million file OIDs in one payload are assigned in one pass.
TEST_F(FileDropTest, AMillionFileOidsAreAssignedInOnePass) {
    std::vector<uint32_t> files(1000000);
    for (uint32_t i = 0; i < files.size(); ++i)
        files[i] = m_files[0] + 10 + i;
    const auto data = Payload(STransferItems::KindFiles, files);
    EXPECT_EQ(DropOn(*data, target, Qt::ControlModifier), Qt::CopyAction);
    EXPECT_EQ(Writes(target), 1);
    EXPECT_EQ(Category(target).Images().Count(), files.size());
}

// Payloads the tree cannot take show no drop and change nothing: another database's,
// of folders, cut short; no damaged block crashes the target or leaves a half drop.
TEST_F(FileDropTest, ForeignDamagedAndFolderPayloadsChangeNothing) {
    m_source = &m_thumbItem;
    const QByteArray valid = Block(STransferItems::KindFiles, {m_files[0], m_files[1]});
    QByteArray foreign = valid;
    foreign[10] = char(foreign[10] ^ 0x5A);
    QByteArray folders = valid;
    qToLittleEndian(int32_t(STransferItems::KindFolders), folders.data() + 2);
    const struct {
        const char* name;
        QByteArray block;
    } cases[] = {
        {"another database", foreign},
        {"folders", folders},
        {"cut short", valid.left(valid.size() - 3)},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        const auto data = Wrap(cs.block);
        EXPECT_EQ(Enter(*data, At(target)), Qt::IgnoreAction);
        EXPECT_EQ(DropOn(*data, target), Qt::IgnoreAction);
        EXPECT_EQ(Held(source, {m_files[0], m_files[1]}), 2u);
        EXPECT_EQ(Held(target, {m_files[0], m_files[1]}), 0u);
    }
    for (const QByteArray& block : ByteMutations(valid, {STransferItems::HeaderSize}, 151, 60)) {
        const auto data = Wrap(block);
        DropOn(*data, target, Qt::ControlModifier);
    }
    EXPECT_EQ(Held(source, {m_files[0], m_files[1]}), 2u);
}

// Resting on a collapsed category for more than half a second opens it, 400 ms does not;
// the top ten pixels scroll up a line.
TEST_F(CategoryDropTest, HoveringOpensACollapsedCategoryAndTheTopEdgeScrolls) {
    MakeAnimals();
    m_tree->collapseAll();
    m_tree->RootItem()->setExpanded(true);
    const auto data = Payload(STransferItems::KindFiles, {m_files[0]});
    const struct {
        const char* name;
        int waitedMs;
        bool opened;
    } cases[] = {{"600 ms", 600, true}, {"400 ms", 400, false}};
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        m_tree->FindCategoryItem(animals)->setExpanded(false);
        const QPoint point = At(animals);
        Enter(*data, point);
        Over(*data, point);
        m_now += std::chrono::milliseconds(cs.waitedMs);
        Over(*data, point);
        EXPECT_EQ(m_tree->FindCategoryItem(animals)->isExpanded(), cs.opened);
        DragEvents::Leave(Viewport());
        m_now += std::chrono::seconds(5);
    }
    m_tree->expandAll();
    m_tree->resize(200, 60);
    QCoreApplication::processEvents();
    QScrollBar* bar = m_tree->verticalScrollBar();
    bar->setValue(bar->maximum());
    const int before = bar->value();
    ASSERT_GT(before, 0);
    Enter(*data, QPoint(30, 5));
    Over(*data, QPoint(30, 5));
    EXPECT_EQ(bar->value(), before - bar->singleStep());
}

// The category under a drag shows the drop highlight, painted as a selection, until the
// drag leaves.
TEST_F(FileDropTest, TheCategoryUnderTheDragShowsTheDropHighlight) {
    const auto data = Payload(STransferItems::KindFiles, {m_files[0]});
    const QPoint point = At(target);
    const QRect cell = m_tree->visualItemRect(m_tree->ItemOf(target));
    const QPoint probe(cell.right() - 3, cell.center().y());
    const auto shown = [this, probe] { return Viewport()->grab().toImage().pixelColor(probe); };
    const QColor plain = shown();
    Enter(*data, point);
    EXPECT_EQ(Over(*data, point), Qt::MoveAction);
    EXPECT_EQ(m_tree->GetDropHilite(), target);
    EXPECT_NE(shown(), plain);
    DragEvents::Leave(Viewport());
    EXPECT_EQ(m_tree->GetDropHilite(), 0u);
    EXPECT_EQ(shown(), plain);
}
