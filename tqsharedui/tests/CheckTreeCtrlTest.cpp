/*
 * Drives a check tree control and looks at the result in three ways: the states and keys of its
 * items, the notifications its parent records, and the pixels it paints. The tests add categories
 * or folders through the fixture, fill the tree from the engine and find items by their text.
 * CheckTreeClickTest starts from three filled categories and adds mouse and key input; the pixel
 * tests show the parent first and examine grabbed images. An item pointer is good only until its
 * item is deleted or the tree refilled, so items are looked up again after that.
 */
#include "CheckTreeDelegate.h"
#include "CheckTreeFixture.h"
#include "FakeVolumeProvider.h"
#include "TQException.h"

#include <QApplication>
#include <QImage>
#include <QTest>

namespace {

// Categories A, B and C at the top, each with one child.
class CheckTreeClickTest : public CheckTreeTest {
protected:
    void SetUp() override {
        CheckTreeTest::SetUp();
        std::vector<uint32_t> ids;
        for (const char16_t* name : {u"A", u"B", u"C"})
            ids.push_back(AddCategory(QString::fromUtf16(name)));
        ASSERT_EQ(m_tree->FillCategories(&m_engine, ids, false, false, false), TQErr::Ok);
        m_parent.show();
    }
    // Takes the icon's place from the delegate, so the click follows the drawn layout.
    // visualItemRect is in viewport coordinates, which is why Click sends its event to the
    // viewport and not to the tree.
    QPoint StateIconOf(QTreeWidgetItem* item) const {
        return CCheckTreeDelegate::StateImageRect(m_tree->visualItemRect(item)).center();
    }
    void Click(QPoint at) { QTest::mouseClick(m_tree->viewport(), Qt::LeftButton, {}, at); }
};

TEST_F(CheckTreeClickTest, AClickOnTheStateIconTogglesAndTellsTheParent) {
    struct Case {
        int32_t before;
        int32_t after;
        bool told;
    };
    // Each case sets the state of the same item before its click, so the cases do not build on one
    // another. A partial tick becomes a full one, and a fixed item neither changes nor reports the
    // click.
    for (const Case& c : {Case{CTS_UNCHECKED, CTS_CHECKED, true}, Case{CTS_PARTIAL, CTS_CHECKED, true},
                          Case{CTS_CHECKED, CTS_UNCHECKED, true}, Case{CTS_FIXED, CTS_FIXED, false}}) {
        QTreeWidgetItem* const item = Find(u"B"_qs);
        m_tree->SetCheckState(item, c.before);
        m_parent.received.clear();
        Click(StateIconOf(item));
        EXPECT_EQ(m_tree->GetCheckState(item), c.after) << c.before;
        EXPECT_EQ(m_parent.received, c.told ? std::vector<QTreeWidgetItem*>{item}
                                            : std::vector<QTreeWidgetItem*>{})
            << c.before;
    }
}

TEST_F(CheckTreeClickTest, AClickOnTheLabelChangesNoState) {
    QTreeWidgetItem* const item = Find(u"A"_qs);
    const QRect rect = m_tree->visualItemRect(item);
    Click(QPoint(rect.left() + 16 + 16 + 8, rect.center().y()));
    EXPECT_EQ(m_tree->GetCheckState(item), CTS_UNCHECKED);
    EXPECT_TRUE(m_parent.received.empty());
}

TEST_F(CheckTreeClickTest, TheParentVetoesAClickButNotTheSpaceBar) {
    // With this reply the parent refuses a change by mouse: it is told of the click, yet the item
    // stays unchecked.
    m_parent.reply = 1;
    QTreeWidgetItem* const item = Find(u"C"_qs);
    Click(StateIconOf(item));
    EXPECT_EQ(m_tree->GetCheckState(item), CTS_UNCHECKED);
    EXPECT_EQ(m_parent.received.size(), 1u);

    m_tree->setCurrentItem(item);
    // The reply is still 1, yet the space bar ticks the item. The parent is told again, which
    // makes two notifications, but its answer does not count here.
    QTest::keyClick(m_tree, Qt::Key_Space);
    EXPECT_EQ(m_tree->GetCheckState(item), CTS_CHECKED);
    EXPECT_EQ(m_parent.received.size(), 2u);
    EXPECT_TRUE(item->font(0).bold());
}

TEST_F(CheckTreeClickTest, FixedItemsAreSetAndReportedButNeverCleared) {
    QTreeWidgetItem* const a = Find(u"A"_qs);
    QTreeWidgetItem* const b = Find(u"B"_qs);
    m_tree->SetCheckState(a, CTS_FIXED);
    m_tree->SetCheckState(b, CTS_FIXED);
    // The key list overrides the fixed state of b but leaves a alone, which is fixed and not in
    // the list. The true argument also makes the ticked item current.
    m_tree->SetCheckedItems({m_tree->GetItemKey(b)}, true);
    EXPECT_EQ(m_tree->GetCheckState(a), CTS_FIXED);
    EXPECT_EQ(m_tree->GetCheckState(b), CTS_CHECKED);
    EXPECT_EQ(m_tree->currentItem(), b);

    // Once b is unchecked, a is the sole key reported: a fixed item counts as checked.
    m_tree->SetCheckState(b, CTS_UNCHECKED);
    std::vector<uint32_t> keys;
    m_tree->GetCheckedItems(keys);
    EXPECT_EQ(keys, std::vector<uint32_t>{m_tree->GetItemKey(a)});
    m_tree->setCurrentItem(a);
    QTest::keyClick(m_tree, Qt::Key_Space);
    EXPECT_EQ(m_tree->GetCheckState(a), CTS_FIXED);
}

// Adding checks by key touches only the items of the keys, also after the tree changed.
TEST_F(CheckTreeClickTest, CheckingKeysLeavesEveryOtherItemAsItIs) {
    QTreeWidgetItem* const a = Find(u"A"_qs);
    QTreeWidgetItem* const b = Find(u"B"_qs);
    QTreeWidgetItem* const c = Find(u"C"_qs);
    m_tree->SetCheckState(a, CTS_FIXED);
    m_tree->SetCheckState(b, CTS_PARTIAL);
    // One key is given twice and 0xABCDEF belongs to no item yet; neither may disturb the others.
    // Unlike SetCheckedItems, CheckItems only adds ticks, so b stays partial.
    m_tree->CheckItems({m_tree->GetItemKey(c), 0xABCDEFu, m_tree->GetItemKey(c)});
    EXPECT_EQ(m_tree->GetCheckState(a), CTS_FIXED);
    EXPECT_EQ(m_tree->GetCheckState(b), CTS_PARTIAL);
    EXPECT_EQ(m_tree->GetCheckState(c), CTS_CHECKED);
    EXPECT_TRUE(c->font(0).bold());

    // The key that matched nothing above now has an item, and the call must find it although the
    // earlier lookup missed. Deleting c afterwards has to leave the other keys findable.
    QTreeWidgetItem* const added = m_tree->InsertItem(u"D"_qs, 0, 0);
    m_tree->SetItemKey(added, 0xABCDEFu);
    m_tree->CheckItems({0xABCDEFu});
    EXPECT_EQ(m_tree->GetCheckState(added), CTS_CHECKED);
    m_tree->DeleteItem(c);
    m_tree->CheckItems({0xABCDEFu});
    EXPECT_EQ(m_tree->GetCheckState(added), CTS_CHECKED);
}

// Ticks by key, in id order or not, show what the same ticks one by one show, and a click
// after them toggles from the ticked state.
TEST_F(CheckTreeClickTest, TicksByKeyShowAndToggleAsSingleTicks) {
    QTreeWidgetItem* const a = Find(u"A"_qs);
    QTreeWidgetItem* const c = Find(u"C"_qs);
    const uint32_t keyA = m_tree->GetItemKey(a);
    const uint32_t keyC = m_tree->GetItemKey(c);
    ASSERT_LT(keyA, keyC);
    const QImage unticked = m_tree->grab().toImage();
    for (const std::vector<uint32_t>& keys : {std::vector<uint32_t>{keyA, keyC}, std::vector<uint32_t>{keyC, keyA}}) {
        m_tree->SetCheckState(a, CTS_CHECKED);
        m_tree->SetCheckState(c, CTS_CHECKED);
        const QImage single = m_tree->grab().toImage();
        EXPECT_NE(single, unticked);
        // Clears the ticks in between, so that the picture after CheckItems shows its own work and
        // not what the single ticks left behind.
        m_tree->SetCheckedItems({}, false);
        EXPECT_EQ(m_tree->grab().toImage(), unticked);
        m_tree->CheckItems(keys);
        EXPECT_EQ(m_tree->grab().toImage(), single) << keys.front();
        EXPECT_TRUE(a->font(0).bold());
        EXPECT_FALSE(Find(u"B"_qs)->font(0).bold());
    }
    m_parent.received.clear();
    // Shows that ticking by key left the item's own state up to date: a toggle from a stale
    // unchecked state would tick c instead of clearing it.
    Click(StateIconOf(c));
    EXPECT_EQ(m_tree->GetCheckState(c), CTS_UNCHECKED);
    EXPECT_FALSE(c->font(0).bold());
    EXPECT_EQ(m_parent.received, std::vector<QTreeWidgetItem*>{c});
    std::vector<uint32_t> checked;
    m_tree->GetCheckedItems(checked);
    EXPECT_EQ(checked, std::vector<uint32_t>{keyA});
}

// A refill starts every item unchecked, and ticks by key reach the items made after it.
TEST_F(CheckTreeClickTest, ARefilledTreeKeepsNoTicksOfTheItemsBefore) {
    std::vector<uint32_t> ids;
    for (const char16_t* name : {u"A", u"B", u"C"})
        ids.push_back(m_tree->GetItemKey(Find(QString::fromUtf16(name))));
    m_tree->CheckItems(ids);
    ASSERT_EQ(m_tree->FillCategories(&m_engine, ids, false, false, false), TQErr::Ok);
    std::vector<uint32_t> checked;
    m_tree->GetCheckedItems(checked);
    EXPECT_TRUE(checked.empty());
    EXPECT_FALSE(Find(u"A"_qs)->font(0).bold());

    // The new item takes over the key of the deleted A but stands last, so the tree reads B, C, D.
    // The checked keys come back in tree order, ids[1] before ids[0], not in the order they were
    // given.
    m_tree->DeleteItem(Find(u"A"_qs));
    QTreeWidgetItem* const added = m_tree->InsertItem(u"D"_qs, 0, 0);
    m_tree->SetItemKey(added, ids[0]);
    m_tree->CheckItems({ids[0], ids[1]});
    m_tree->GetCheckedItems(checked);
    EXPECT_EQ(checked, (std::vector<uint32_t>{ids[1], ids[0]}));
    EXPECT_TRUE(added->font(0).bold());
    EXPECT_EQ(m_tree->GetCheckState(Find(u"C"_qs)), CTS_UNCHECKED);
}

TEST_F(CheckTreeClickTest, WithoutCheckBoxesTheSelectedItemIsTheChoice) {
    m_tree->EnableCheckBoxes(false);
    // Starts with a stray value to show that GetCheckedItems replaces the vector's content, also
    // when there is nothing to report.
    std::vector<uint32_t> keys{99};
    m_tree->setCurrentItem(nullptr);
    m_tree->GetCheckedItems(keys);
    EXPECT_TRUE(keys.empty());
    m_tree->setCurrentItem(Find(u"C"_qs));
    m_tree->GetCheckedItems(keys);
    EXPECT_EQ(keys, std::vector<uint32_t>{m_tree->GetItemKey(Find(u"C"_qs))});
    m_tree->SetCheckState(Find(u"C"_qs), CTS_CHECKED);
    EXPECT_EQ(m_tree->GetCheckState(Find(u"C"_qs)), CTS_UNCHECKED);
}

TEST_F(CheckTreeTest, CategoriesOfFilesAreCheckedFullyOrPartly) {
    const uint32_t one = AddFile(u"one.jpg"_qs);
    const uint32_t two = AddFile(u"two.jpg"_qs);
    const uint32_t both = AddCategory(u"Both"_qs, 0, 0, {one, two});
    const uint32_t some = AddCategory(u"Some"_qs, 0, 0, {two});
    const uint32_t none = AddCategory(u"None"_qs);
    const uint32_t fixed = AddCategory(u"Fixed"_qs);
    ASSERT_EQ(m_tree->FillCategories(&m_engine, {both, some, none, fixed}, false, false, false), TQErr::Ok);
    m_tree->SetCheckState(Find(u"None"_qs), CTS_CHECKED);
    m_tree->SetCheckState(Find(u"Fixed"_qs), CTS_FIXED);

    // Of the two files, Both holds 2 and becomes checked, Some holds 1 and becomes partial, and
    // None holds 0 and loses the tick it was given above. Fixed holds 0 as well but keeps its
    // state.
    m_tree->CheckCategoriesOfFiles(&m_engine, {one, two}, true);
    EXPECT_EQ(m_tree->GetCheckState(Find(u"Both"_qs)), CTS_CHECKED);
    EXPECT_EQ(m_tree->GetCheckState(Find(u"Some"_qs)), CTS_PARTIAL);
    EXPECT_EQ(m_tree->GetCheckState(Find(u"None"_qs)), CTS_UNCHECKED);
    EXPECT_EQ(m_tree->GetCheckState(Find(u"Fixed"_qs)), CTS_FIXED);
    std::vector<uint32_t> keys;
    m_tree->GetCheckedItems(keys);
    // Partly checked categories are reported too, so Some is the third key.
    EXPECT_EQ(keys.size(), 3u);
    EXPECT_NE(std::find(keys.begin(), keys.end(), both), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), fixed), keys.end());
}

// A category that cannot be read ends the check; the tree draws again and no cursor
// is left behind.
class ThrowingCheckTree : public CCheckTreeCtrl {
public:
    using CCheckTreeCtrl::CCheckTreeCtrl;

protected:
    uint32_t CountCategoryFiles(CTQWinEngine*, uint32_t, const CBitVector&) override {
        TQ_THROW(TQErr::NotFound, 0);
    }
};

TEST_F(CheckTreeTest, AFailedCategoryReadLeavesTheTreeDrawing) {
    const uint32_t file = AddFile(u"one.jpg"_qs);
    const uint32_t category = AddCategory(u"Holds"_qs, 0, 0, {file});
    ThrowingCheckTree tree(&m_parent);
    ASSERT_EQ(tree.FillCategories(&m_engine, {category}, false, false, false), TQErr::Ok);
    // The exception does not come out of this call. What counts is the state after it: updates on,
    // no override cursor, and the category as unchecked as before.
    tree.CheckCategoriesOfFiles(&m_engine, {file}, true);
    EXPECT_TRUE(tree.updatesEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(tree.GetCheckState(tree.topLevelItem(0)), CTS_UNCHECKED);
}

TEST_F(CheckTreeTest, EqualPositionsSortByNameWithoutRegardToCase) {
    // The positions order first (-5), gamma (1) and then the three at 2. Among those, a comparison
    // by character code would give Alpha, Delta, beta, because capitals come before small letters;
    // without regard to case beta precedes Delta.
    std::vector<uint32_t> ids{AddCategory(u"beta"_qs, 0, 2), AddCategory(u"Alpha"_qs, 0, 2),
                              AddCategory(u"gamma"_qs, 0, 1), AddCategory(u"Delta"_qs, 0, 2),
                              AddCategory(u"first"_qs, 0, -5)};
    ASSERT_EQ(m_tree->FillCategories(&m_engine, ids, false, false, false), TQErr::Ok);
    EXPECT_EQ(Texts(), (QStringList{u"first"_qs, u"gamma"_qs, u"Alpha"_qs, u"beta"_qs, u"Delta"_qs}));
    EXPECT_EQ(m_tree->currentItem(), m_tree->topLevelItem(0));
}

TEST_F(CheckTreeTest, TheRootCategoryHoldsTheOthersFixed) {
    const uint32_t top = AddCategory(u"Top"_qs);
    const uint32_t child = AddCategory(u"Child"_qs, top);
    ASSERT_EQ(m_tree->FillCategories(&m_engine, {CCheckTreeCtrl::RootCategory, top, child}, true, true, true),
              TQErr::Ok);
    ASSERT_EQ(m_tree->topLevelItemCount(), 1);
    QTreeWidgetItem* const root = m_tree->topLevelItem(0);
    EXPECT_EQ(m_tree->GetItemKey(root), CCheckTreeCtrl::RootCategory);
    EXPECT_EQ(m_tree->GetCheckState(root), CTS_FIXED);
    EXPECT_EQ(Texts(root), QStringList{u"Top"_qs});
    EXPECT_EQ(Texts(root->child(0)), QStringList{u"Child"_qs});
    EXPECT_TRUE(root->isExpanded());
    std::vector<uint32_t> keys;
    // An empty list clears the ticks but not the root, which is fixed and therefore remains the
    // one key reported.
    m_tree->SetCheckedItems({}, false);
    m_tree->GetCheckedItems(keys);
    EXPECT_EQ(keys, std::vector<uint32_t>{CCheckTreeCtrl::RootCategory});
}

TEST_F(CheckTreeTest, UpdatingACategoryMovesItToItsPlace) {
    const uint32_t a = AddCategory(u"a"_qs, 0, 1);
    const uint32_t b = AddCategory(u"b"_qs, 0, 2);
    ASSERT_EQ(m_tree->FillCategories(&m_engine, {a, b}, false, false, false), TQErr::Ok);
    CTQGroup group;
    ASSERT_EQ(m_engine.GetGroup(a, group), TQErr::Ok);
    group.SortSequence() = 3;
    group.Name() = u"z"_qs;
    ASSERT_EQ(m_engine.SetGroup(group), TQErr::Ok);
    // UpdateCategory takes the new name and position from the engine. Position 3 puts the item
    // behind b at 2, so the order turns from a, b into b, z.
    ASSERT_NE(m_tree->UpdateCategory(&m_engine, a), nullptr);
    EXPECT_EQ(Texts(), (QStringList{u"b"_qs, u"z"_qs}));
    // RemoveItem finds the item by key when no item is given, and returns the item that is current
    // afterwards.
    QTreeWidgetItem* const current = m_tree->RemoveItem(nullptr, b);
    EXPECT_EQ(current, m_tree->currentItem());
    EXPECT_EQ(Texts(), QStringList{u"z"_qs});
}

TEST_F(CheckTreeTest, ARemovedCategoryTakesTheItemsBelowItOutOfTheCache) {
    const uint32_t top = AddCategory(u"Top"_qs);
    const uint32_t child = AddCategory(u"Child"_qs, top);
    AddCategory(u"Grandchild"_qs, child);
    ASSERT_EQ(m_tree->FillCategories(&m_engine, {top, child}, false, false, true), TQErr::Ok);
    // Child and Grandchild leave the tree along with Top, while the catalog keeps all three. A
    // leftover cache entry for Child would lead the next call to a deleted item.
    m_tree->RemoveItem(nullptr, top);
    // The child's parent item is gone: it comes back at the top, with its own child.
    QTreeWidgetItem* const item = m_tree->UpdateCategory(&m_engine, child);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Texts(), QStringList{u"Child"_qs});
    EXPECT_EQ(Texts(item), QStringList{u"Grandchild"_qs});
}

// The pixels of a grab in the rectangle that are exactly the colour.
int CountPixels(const QImage& image, const QRect& rect, QRgb colour) {
    int count = 0;
    // The bottom and right of a QRect are the last row and column inside it, hence the <=. Parts
    // of the rectangle beyond the picture are skipped by valid.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += image.valid(x, y) && image.pixel(x, y) == colour ? 1 : 0;
    return count;
}

TEST_F(CheckTreeTest, TheRootCategoryShowsNoMarker) {
    const uint32_t top = AddCategory(u"Top"_qs);
    ASSERT_EQ(m_tree->FillCategories(&m_engine, {CCheckTreeCtrl::RootCategory, top}, true, false, false),
              TQErr::Ok);
    m_parent.show();
    // A ticked child under a collapsed item gives an ordinary category its green marker, so a
    // count of zero shows that the root is exempt.
    m_tree->SetCheckedItems({top}, false);
    QTreeWidgetItem* const root = m_tree->topLevelItem(0);
    ASSERT_FALSE(root->isExpanded());
    const QImage image = m_tree->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(CountPixels(image, m_tree->visualItemRect(root), qRgb(0, 255, 0)), 0);
}

TEST_F(CheckTreeTest, ItemsAreFoundAndSelectedByKey) {
    QTreeWidgetItem* const first = m_tree->InsertItem(u"first"_qs, 0, 0);
    QTreeWidgetItem* const last = m_tree->InsertItem(u"last"_qs, 0, 0);
    QTreeWidgetItem* const middle = m_tree->InsertItem(u"middle"_qs, 0, 0, nullptr, first);
    QTreeWidgetItem* const child = m_tree->InsertItem(u"child"_qs, 0, 0, middle);
    EXPECT_EQ(Texts(), (QStringList{u"first"_qs, u"middle"_qs, u"last"_qs}));
    // Keys need not be unique: 7 is on first and on child, and in tree order (first, middle,
    // child, last) child comes later.
    m_tree->SetItemKey(first, 7);
    m_tree->SetItemKey(child, 7);
    m_tree->SetItemKey(last, 9);
    m_tree->setCurrentItem(nullptr);
    QTreeWidgetItem* selected = first;
    EXPECT_EQ(m_tree->GetSelectedKey(&selected), 0u);
    EXPECT_EQ(selected, nullptr);
    // Every item of the key is selected in turn; the last in tree order stays.
    m_tree->SelectItemByKey(7);
    EXPECT_EQ(m_tree->GetSelectedKey(&selected), 7u);
    EXPECT_EQ(selected, child);
    m_tree->SetCheckedItems({9}, false);
    std::vector<uint32_t> keys;
    m_tree->GetCheckedItems(keys);
    EXPECT_EQ(keys, std::vector<uint32_t>{9});
    EXPECT_EQ(m_tree->currentItem(), child);
    m_tree->DeleteItem(middle);
    EXPECT_EQ(Texts(), (QStringList{u"first"_qs, u"last"_qs}));
    EXPECT_EQ(m_tree->GetItemKey(nullptr), 0u);
}

TEST_F(CheckTreeTest, ACollapsedCategoryWithACheckedGrandchildShowsTheGreenMarker) {
    const uint32_t top = AddCategory(u"Top"_qs);
    const uint32_t middle = AddCategory(u"Middle"_qs, top);
    const uint32_t low = AddCategory(u"Low"_qs, middle);
    const uint32_t plain = AddCategory(u"Plain"_qs);
    static_cast<void>(AddCategory(u"Under plain"_qs, plain));
    ASSERT_EQ(m_tree->FillCategories(&m_engine, {top, middle, low, plain}, false, false, false), TQErr::Ok);
    m_parent.show();
    // Low is two levels below Top, so the collapsed Top has to look past its direct child Middle,
    // which is not ticked itself.
    m_tree->SetCheckedItems({low}, false);
    const QImage image = m_tree->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb green = qRgb(0, 255, 0);
    const QRect topRow = m_tree->visualItemRect(Find(u"Top"_qs));
    const QRect plainRow = m_tree->visualItemRect(Find(u"Plain"_qs));
    // Inside a 6 × 7 frame of black: 4 × 5 green pixels.
    EXPECT_EQ(CountPixels(image, topRow, green), 20);
    EXPECT_EQ(CountPixels(image, plainRow, green), 0);
    m_tree->SetCheckedItems({}, false);
    const QImage cleared = m_tree->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(CountPixels(cleared, topRow, green), 0);
}

TEST_F(CheckTreeTest, AColourCodedCategoryIsDrawnOnItsColour) {
    struct Case {
        const char16_t* name;
        QRgb colour;
        QRgb text;
    };
    std::vector<uint32_t> ids;
    const Case cases[] = {{u"Dark", qRgb(20, 40, 160), qRgb(255, 255, 255)},
                          {u"Light", qRgb(250, 240, 120), qRgb(0, 0, 0)}};
    // The size of ids is read before the push, so the categories get the positions 0 and 1. The
    // colour is rebuilt channel by channel because a COLORREF orders its bytes unlike a QRgb.
    for (const Case& c : cases)
        ids.push_back(AddCategory(QString::fromUtf16(c.name), 0, int32_t(ids.size()), {}, 0x1,
                                  RGB(qRed(c.colour), qGreen(c.colour), qBlue(c.colour))));
    ASSERT_EQ(m_tree->FillCategories(&m_engine, ids, false, false, false), TQErr::Ok);
    // A current, selected or focused row could be painted in highlight colours over the category's
    // own.
    m_tree->setCurrentItem(nullptr);
    m_tree->clearSelection();
    m_parent.show();
    m_tree->clearFocus();
    const QImage image = m_tree->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const Case& c : cases) {
        const QRect row = m_tree->visualItemRect(Find(QString::fromUtf16(c.name)));
        // The background must fill a good many pixels; for the text one exact pixel is enough, as
        // smoothed letter edges mix the two colours.
        EXPECT_GT(CountPixels(image, row, c.colour), 40) << QString::fromUtf16(c.name).toStdString();
        EXPECT_GT(CountPixels(image, row, c.text), 0) << QString::fromUtf16(c.name).toStdString();
    }
}

class CheckTreeFolderTest : public CheckTreeTest {
protected:
    uint32_t AddFolder(const QString& uri, uint32_t parent, bool offline = false) {
        CTQFolder folder(CTQURI(uri, true), 0, parent);
        folder.MayBeOffline() = offline;
        folder.MediaID() = u"CARD"_qs;
        // The serial is stored as decimal text, 439041101; the tree shows it as two hexadecimal
        // halves, 1A2B-3C4D.
        folder.MediaSerial() = QString::number(0x1A2B3C4D);
        EXPECT_EQ(Core().AddFolder(folder), TQErr::Ok);
        return folder.Oid();
    }
};

TEST_F(CheckTreeFolderTest, RootFoldersShowTheirMountPoint) {
    const uint32_t card = AddFolder(u"/media/u/CARD/Photos/"_qs, 0, true);
    // The subfolders are added as zoo, Birds, ants and expected as ants, Birds, zoo; sorting by
    // character code would put Birds first.
    AddFolder(u"/media/u/CARD/Photos/zoo/"_qs, card);
    AddFolder(u"/media/u/CARD/Photos/Birds/"_qs, card);
    AddFolder(u"/media/u/CARD/Photos/ants/"_qs, card);
    const auto volumes = FakeVolumeProvider::Scoped(FakeVolumeProvider::DiskAndCard());
    ASSERT_EQ(m_tree->FillFolders(&m_engine, {card, m_folder}, true), TQErr::Ok);
    // The label of the card's folder joins its name, mount point, medium and serial, while the
    // other root shows only its name and mount point.
    EXPECT_EQ(Texts(), (QStringList{u"Photos (/media/u/CARD) [CARD : 1A2B-3C4D]"_qs, u"photos (/)"_qs}));
    EXPECT_EQ(Texts(m_tree->topLevelItem(0)), (QStringList{u"ants"_qs, u"Birds"_qs, u"zoo"_qs}));
    EXPECT_EQ(m_tree->GetItemKey(m_tree->topLevelItem(1)), m_folder);
    EXPECT_TRUE(m_tree->updatesEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
