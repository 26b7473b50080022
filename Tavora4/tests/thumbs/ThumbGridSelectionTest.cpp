#include "ShellTestEnvironment.h"
#include "TQGUIHTMLWnd.h"
#include "TQGUIMessages.h"
#include "ThumbGridFixture.h"

#include <QPointer>

namespace {

constexpr int kNormal = TIS_NORMAL;
constexpr int kSelected = TIS_SELECTED;
constexpr int kFocused = TIS_SELECTED | TIS_FOCUSED;
constexpr uint32_t kFocus = CThumbControlWnd::TCN_FOCUSCHANGED;
constexpr uint32_t kState = CThumbControlWnd::TCN_STATECHANGED;

std::vector<int> Selected(const CThumbControlWnd& grid) {
    std::vector<int> indices;
    grid.GetSelectedIndices(indices);
    return indices;
}

std::vector<int> Range(int from, int to) {
    std::vector<int> r;
    for (int i = from; i <= to; ++i)
        r.push_back(i);
    return r;
}

TEST_F(ThumbGridTest, FirstFocusMarksItemZeroWithoutSelectingIt) {
    Fill(10);
    m_grid.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Messages(), (std::vector<SGridMessage>{{kFocus, It(0)}}));
    EXPECT_EQ(State(0), TIS_NORMAL | TIS_FOCUSED);
    EXPECT_EQ(m_grid.GetFocusIndex(), 0);
    EXPECT_TRUE(Selected(m_grid).empty());
}

TEST_F(ThumbGridTest, KeyWithoutFocusIndexOnlySelectsItemZero) {
    Show();
    Focus();
    for (int i = 0; i < 10; ++i)
        m_grid.AddItem(std::make_unique<CPlainItem>(i));
    m_grid.RecalcLayout(false);
    Key(Qt::Key_Down);
    EXPECT_EQ(m_grid.GetFocusIndex(), 0);
    EXPECT_EQ(State(0), kFocused);
    for (const SGridMessage& m : Messages())
        EXPECT_NE(m.first, CThumbControlWnd::TCN_KEYDOWN);
}

struct SKeyCase {
    int from;
    Qt::Key key;
    int to;
};

// Twenty items in three columns, three rows visible.
TEST_F(ThumbGridTest, KeysMoveTheFocusWithinTheList) {
    Fill(20);
    Focus();
    ASSERT_EQ(m_grid.GetColumnCount(), 3);
    const SKeyCase cases[] = {
        {6, Qt::Key_A, 6},      {18, Qt::Key_Down, 19}, {4, Qt::Key_Down, 7},    {1, Qt::Key_Up, 0},
        {10, Qt::Key_Up, 7},    {14, Qt::Key_PageDown, 19}, {2, Qt::Key_PageDown, 11},
        {5, Qt::Key_PageUp, 0}, {15, Qt::Key_PageUp, 6}, {0, Qt::Key_Left, 0},
        {19, Qt::Key_Right, 19}, {7, Qt::Key_Home, 0},   {3, Qt::Key_End, 19},
    };
    for (const SKeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " key " << c.key);
        m_grid.ClearItemStates();
        m_grid.SetItemSelected(c.from, true);
        m_grid.SetFocusItem(c.from, true);
        Messages().clear();
        Key(c.key);
        EXPECT_EQ(m_grid.GetFocusIndex(), c.to);
        EXPECT_EQ(Selected(m_grid), std::vector<int>{c.to});
        EXPECT_EQ(State(c.to), kFocused);
        EXPECT_TRUE(c.from == c.to || m_grid.IsItemVisible(c.to));
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ(Messages().back().first, CThumbControlWnd::TCN_KEYDOWN);
    }
}

TEST_F(ThumbGridTest, ShiftKeysGrowAndShrinkOneRange) {
    Fill(20);
    Focus();
    Click(4);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Selected(m_grid), Range(4, 7));
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Selected(m_grid), Range(4, 10));
    Key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(Selected(m_grid), Range(4, 7));
    Key(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(Selected(m_grid), Range(0, 7)) << "back beyond the first end extends to it";
    EXPECT_EQ(State(0), kFocused);
}

TEST_F(ThumbGridTest, ShiftClicksSelectFromOneAnchor) {
    Fill(20);
    Click(5, Qt::ShiftModifier);
    EXPECT_EQ(Selected(m_grid), Range(0, 5)) << "without a focus item the anchor is item 0";
    Click(3);
    Click(7, Qt::ShiftModifier);
    EXPECT_EQ(Selected(m_grid), Range(3, 7));
    EXPECT_EQ(State(7), kFocused);
    EXPECT_EQ(m_grid.GetFocusIndex(), 3);
    Click(1, Qt::ShiftModifier);
    EXPECT_EQ(Selected(m_grid), Range(1, 3));
    EXPECT_EQ(State(1), kFocused);
}

TEST_F(ThumbGridTest, CtrlClickOnASelectedItemDeselectsItAndKeepsTheFocusMark) {
    Fill(20);
    Click(3);
    Click(6, Qt::ControlModifier);
    Messages().clear();
    Click(3, Qt::ControlModifier);
    EXPECT_EQ(Selected(m_grid), std::vector<int>{6});
    EXPECT_EQ(State(3), TIS_NORMAL | TIS_FOCUSED);
    EXPECT_EQ(m_grid.GetFocusIndex(), 3);
    EXPECT_EQ(Messages(), (std::vector<SGridMessage>{{kState, It(6)}, {kFocus, It(3)}}));
}

TEST_F(ThumbGridTest, PlainClickInASelectionReducesItOnRelease) {
    Fill(20);
    Click(2);
    Click(6, Qt::ShiftModifier);
    QTest::mousePress(m_grid.viewport(), Qt::LeftButton, Qt::NoModifier, Centre(4));
    EXPECT_EQ(Selected(m_grid), Range(2, 6)) << "kept for a drag while the button is down";
    QTest::mouseRelease(m_grid.viewport(), Qt::LeftButton, Qt::NoModifier, Centre(4));
    EXPECT_EQ(Selected(m_grid), std::vector<int>{4});
    EXPECT_EQ(State(4), kFocused);
}

TEST_F(ThumbGridTest, DraggingASelectedItemStartsADragOnceTheCursorLeavesItsPixel) {
    Fill(20);
    Click(2);
    QTest::mousePress(m_grid.viewport(), Qt::LeftButton, Qt::NoModifier, Centre(2));
    QTest::mouseMove(m_grid.viewport(), Centre(2) + QPoint(1, 1));
    EXPECT_EQ(m_grid.drags, 0);
    QTest::mouseMove(m_grid.viewport(), Centre(2) + QPoint(2, 0));
    EXPECT_EQ(m_grid.drags, 1);
    QTest::mouseRelease(m_grid.viewport(), Qt::LeftButton, Qt::NoModifier, Centre(2) + QPoint(2, 0));
}

// The gap left of the first column is empty space for the band.
void Band(CThumbControlWnd& grid, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers) {
    QTest::mousePress(grid.viewport(), Qt::LeftButton, modifiers, from);
    QTest::mouseMove(grid.viewport(), (from + to) / 2);
    QTest::mouseMove(grid.viewport(), to);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, modifiers, to);
}

TEST_F(ThumbGridTest, RubberBandTakesItemsWhollyInsideAndFocusesTheLast) {
    Fill(20);
    Click(9);
    Messages().clear();
    Band(m_grid, {2, 2}, {202, 170}, Qt::NoModifier);
    EXPECT_EQ(Selected(m_grid), (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(State(4), kFocused);
    EXPECT_EQ(State(0), kSelected);
    EXPECT_EQ(m_grid.GetFocusIndex(), 4);
    const std::vector<SGridMessage> tail(Messages().end() - 5, Messages().end());
    EXPECT_EQ(tail, (std::vector<SGridMessage>{
                        {kState, It(0)}, {kState, It(1)}, {kState, It(3)}, {kState, It(4)}, {kFocus, It(4)}}));
    Band(m_grid, {2, 2}, {302, 86}, Qt::ControlModifier);
    EXPECT_EQ(Selected(m_grid), (std::vector<int>{0, 1, 2, 3, 4})) << "Ctrl adds to the selection";
    EXPECT_EQ(m_grid.GetFocusIndex(), 2);
}

TEST_F(ThumbGridTest, EmptyRubberBandWithoutCtrlClearsTheSelectionAndKeepsTheFocusIndex) {
    Fill(20);
    Click(2);
    Click(5, Qt::ControlModifier);
    Band(m_grid, {2, 2}, {3, 90}, Qt::NoModifier);
    EXPECT_TRUE(Selected(m_grid).empty());
    EXPECT_EQ(m_grid.GetFocusIndex(), 5);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(State(i), kNormal) << i;
}

struct SSequenceCase {
    const char* name;
    std::function<void()> act;
    std::vector<std::pair<uint32_t, int>> expected; // code and item index (-1: lParam 0)
};

// Item 1 is selected and focused before each operation.
TEST_F(ThumbGridTest, SelectionOperationsSendTheirMessagesInOrder) {
    const uint32_t key = CThumbControlWnd::TCN_KEYDOWN;
    const SSequenceCase cases[] = {
        {"click another item", [this] { Click(5); }, {{kState, 1}, {kFocus, -1}, {kState, 5}, {kFocus, 5}}},
        {"clear states", [this] { m_grid.ClearItemStates(); }, {{kState, 1}, {kFocus, -1}}},
        {"clear focus marks", [this] { m_grid.ClearFocusMarks(); }, {{kState, 1}}},
        {"invert", [this] { m_grid.InvertSelection(); },
         {{kState, 0}, {kState, 1}, {kState, 2}, {kState, 3}, {kState, 4}, {kState, 5}}},
        {"select a selected item", [this] { m_grid.SetItemSelected(1, true); }, {}},
        {"focus a marked item", [this] { m_grid.SetFocusItem(1, true); }, {}},
        {"key right", [this] { Key(Qt::Key_Right); },
         {{kState, 1}, {kFocus, -1}, {kState, 2}, {kFocus, 2}, {key, -1}}},
        {"first selected item again", [this] { Click(1); }, {}},
    };
    Fill(6);
    for (const SSequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Focus();
        m_grid.ClearItemStates();
        m_grid.SetItemSelected(1, true);
        m_grid.SetFocusItem(1, true);
        Messages().clear();
        c.act();
        std::vector<SGridMessage> expected;
        for (const auto& [code, index] : c.expected)
            expected.emplace_back(code, code == key ? intptr_t(VK_RIGHT) : index < 0 ? 0 : It(index));
        EXPECT_EQ(Messages(), expected);
    }
}

TEST_F(ThumbGridTest, KeysReachTheParentWithTheirVirtualKeys) {
    Fill(6);
    Focus();
    Key(Qt::Key_Return);
    Key(Qt::Key_Delete);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Messages(), (std::vector<SGridMessage>{{CThumbControlWnd::TCN_KEYDOWN, 13},
                                                    {CThumbControlWnd::TCN_KEYDOWN, 46},
                                                    {CThumbControlWnd::TCN_TAB, 0},
                                                    {CThumbControlWnd::TCN_KEYDOWN, 9}}));
    EXPECT_TRUE(m_grid.hasFocus()) << "Tab stays with the grid";
}

TEST_F(ThumbGridTest, DoubleClicksTellCtrlAndShift) {
    Fill(6);
    const std::pair<Qt::KeyboardModifiers, uint32_t> cases[] = {
        {Qt::NoModifier, CThumbControlWnd::TCN_DBLCLK},
        {Qt::ControlModifier | Qt::ShiftModifier, CThumbControlWnd::TCN_DBLCLK_CTRL},
        {Qt::ControlModifier, CThumbControlWnd::TCN_DBLCLK_CTRL},
        {Qt::ShiftModifier, CThumbControlWnd::TCN_DBLCLK_SHIFT},
    };
    for (const auto& [modifiers, code] : cases) {
        Messages().clear();
        QTest::mouseDClick(m_grid.viewport(), Qt::LeftButton, modifiers, Centre(2));
        std::vector<uint32_t> clicks;
        for (const SGridMessage& m : Messages())
            if (m.first >= CThumbControlWnd::TCN_DBLCLK && m.first <= CThumbControlWnd::TCN_DBLCLK_SHIFT)
                clicks.push_back(m.first);
        EXPECT_EQ(clicks, std::vector<uint32_t>{code});
    }
    Messages().clear();
    QTest::mouseDClick(m_grid.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    for (const SGridMessage& m : Messages())
        EXPECT_NE(m.first, CThumbControlWnd::TCN_DBLCLK) << "empty space";
}

TEST_F(ThumbGridTest, RightPressOnAnUnselectedItemSelectsItAndOpensOneContextMenu) {
    Fill(20);
    Click(1);
    Click(2, Qt::ControlModifier);
    QTest::mouseClick(m_grid.viewport(), Qt::RightButton, Qt::NoModifier, Centre(5));
    QApplication::processEvents();
    EXPECT_EQ(Selected(m_grid), std::vector<int>{5});
    EXPECT_EQ(State(5), kFocused);
    EXPECT_EQ(m_grid.menus, std::vector<QPoint>{m_grid.viewport()->mapToGlobal(Centre(5))});
    QTest::mouseClick(m_grid.viewport(), Qt::RightButton, Qt::NoModifier, Centre(5));
    EXPECT_EQ(Selected(m_grid), std::vector<int>{5}) << "a selected item keeps the selection";
}

TEST_F(ThumbGridTest, ToolTipLinkSelectsTheItemOfTheTip) {
    Fill(20);
    Click(1);
    CTQGUIHTMLWnd::SMsg record;
    record.ID = 4;
    const auto answer = KSWindowMessageEvent::Send(QPointer<QObject>(&m_grid), CTQGUIMessages::Tooltip(), 1,
                                                   reinterpret_cast<intptr_t>(&record));
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(Selected(m_grid), std::vector<int>{4});
    EXPECT_EQ(m_grid.GetFocusIndex(), 4);
    record.ID = 20;
    EXPECT_EQ(KSWindowMessageEvent::Send(QPointer<QObject>(&m_grid), CTQGUIMessages::Tooltip(), 1,
                                         reinterpret_cast<intptr_t>(&record)),
              0);
    record.Point = CPoint::FromQPoint(m_grid.viewport()->mapToGlobal(Centre(7)));
    EXPECT_EQ(KSWindowMessageEvent::Send(QPointer<QObject>(&m_grid), CTQGUIMessages::Tooltip(), 0,
                                         reinterpret_cast<intptr_t>(&record)),
              1);
    EXPECT_EQ(record.ID, 7u);
    EXPECT_TRUE(record.Text.isEmpty()) << "the base grid has no tips";
    record.Point = CPoint::FromQPoint(m_grid.viewport()->mapToGlobal(QPoint(2, 2)));
    EXPECT_EQ(KSWindowMessageEvent::Send(QPointer<QObject>(&m_grid), CTQGUIMessages::Tooltip(), 0,
                                         reinterpret_cast<intptr_t>(&record)),
              0);
    EXPECT_EQ(KSWindowMessageEvent::Send(QPointer<QObject>(&m_grid), CTQGUIMessages::Tooltip(), 2,
                                         reinterpret_cast<intptr_t>(&record)),
              0);
}

TEST_F(ThumbGridTest, DeletingTheLastFocusItemMarksTheNewLastOne) {
    Fill(10);
    m_grid.SetFocusItem(9, true);
    const intptr_t nine = It(9);
    Messages().clear();
    EXPECT_TRUE(m_grid.DeleteItem(9));
    EXPECT_EQ(Messages(), (std::vector<SGridMessage>{{CThumbControlWnd::TCN_DELETING, nine},
                                                    {CThumbControlWnd::TCN_DELETED, 9},
                                                    {kFocus, It(8)}}));
    EXPECT_EQ(m_grid.GetFocusIndex(), 8);
}

TEST_F(ThumbGridTest, DeletingTheOnlyItemLeavesNoFocusItem) {
    Fill(1);
    Focus();
    EXPECT_TRUE(m_grid.DeleteItem(0));
    EXPECT_EQ(m_grid.GetItemCount(), 0);
    EXPECT_EQ(m_grid.GetFocusIndex(), -1);
    Key(Qt::Key_Down);
}

TEST_F(ThumbGridTest, DeletingSeveralItemsReportsThemFromTheHighestIndexDown) {
    Fill(12);
    const intptr_t three = It(3), seven = It(7), nine = It(9), four = It(4);
    Messages().clear();
    EXPECT_TRUE(m_grid.DeleteItems({9, 3, 7, 3, 40}));
    EXPECT_EQ(Messages(), (std::vector<SGridMessage>{
                              {CThumbControlWnd::TCN_DELETING, nine}, {CThumbControlWnd::TCN_DELETED, 9},
                              {CThumbControlWnd::TCN_DELETING, seven}, {CThumbControlWnd::TCN_DELETED, 7},
                              {CThumbControlWnd::TCN_DELETING, three}, {CThumbControlWnd::TCN_DELETED, 3},
                              {kFocus, four}}));
    std::vector<int> left;
    for (int i = 0; i < m_grid.GetItemCount(); ++i)
        left.push_back(Item(i)->m_index);
    EXPECT_EQ(left, (std::vector<int>{0, 1, 2, 4, 5, 6, 8, 10, 11}));
}

TEST_F(ThumbGridTest, AThrowingHookIsLoggedAndTheGridGoesOn) {
    Fill(6);
    Item(2)->throws = true;
    Click(2);
    EXPECT_EQ(Selected(m_grid), std::vector<int>{2}) << "without an application log";
    ShellTestEnvironment environment;
    Click(2);
    EXPECT_EQ(Selected(m_grid), std::vector<int>{2});
    Click(3);
    EXPECT_EQ(Selected(m_grid), std::vector<int>{3});
    EXPECT_EQ(environment.CountInLog(u"item hook failed"_qs), 1);
    EXPECT_EQ(environment.CountInLog(u"ThumbControlWnd"_qs), 1);
}

TEST_F(ThumbGridTest, HooksSeeThePointRelativeToTheItem) {
    Fill(6);
    QTest::mouseClick(m_grid.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(110, 95));
    EXPECT_EQ(Item(4)->lastPoint, (CPoint{6, 7}));
}

} // namespace

namespace {

// The window system follows a right press with a menu event of its own (QTest does not):
// after a press on an item, which gave its menu already, it is dropped; off the items it
// is the menu.
TEST_F(ThumbGridTest, TheWindowSystemsMenuEventCountsOnlyOffTheItems) {
    Fill(20);
    Click(1);
    const auto press = [this](QPoint at) {
        QTest::mouseClick(m_grid.viewport(), Qt::RightButton, Qt::NoModifier, at);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, m_grid.viewport()->mapToGlobal(at));
        QApplication::sendEvent(m_grid.viewport(), &menu);
    };
    press(Centre(5));
    EXPECT_EQ(m_grid.menus.size(), 1u);
    press(QPoint(2, 2));
    EXPECT_EQ(m_grid.menus.size(), 2u);
    EXPECT_EQ(Selected(m_grid), std::vector<int>{5}) << "a right press off the items keeps the selection";
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(10, 10), m_grid.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(&m_grid, &key);
    EXPECT_EQ(m_grid.menus.size(), 3u) << "the menu key";
}

} // namespace
