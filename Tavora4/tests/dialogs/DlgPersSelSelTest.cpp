/*
 * Checks the popup that lists the persistent selections: where it is placed, what it lists, how an
 * entry is picked and when it gives up. The fixture replaces the screens by a single one of fixed
 * size, so the expected positions don't depend on the machine. Tests store their selections first,
 * then build and open the popup. A pick closes it with IDOK and leaves the id in GetSelection(),
 * which is 0 until then.
 */
#include "MultiMonitor.h"
#include "SelectionDialogFixture.h"
#include "dialogs/DlgPersSelSel.h"

#include <QTreeWidget>

namespace {

class DlgPersSelSelTest : public SelectionDialogFixture {
protected:
    DlgPersSelSelTest() {
        CMultiMonitor::SetScreenSource([] {
            // The work area ends at 1040 while the screen ends at 1080, so a popup placed by the
            // full screen would fail the geometry checks.
            return std::vector<SMonitorScreen>{{u"main"_qs, QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)}};
        });
    }
    // The screen source is static and would outlive the test, so it is reset to an empty function.
    ~DlgPersSelSelTest() override { CMultiMonitor::SetScreenSource({}); }
    static QStringList Names(QTreeWidget* tree) {
        QStringList names;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            names << tree->topLevelItem(i)->text(0);
        return names;
    }
    static void Open(CDlgPersSelSel& popup) {
        popup.show();
        QCoreApplication::processEvents();
    }
    // 200 wide and 300 high, well inside the work area, so the popup needs no moving in the tests
    // that use it.
    const CRect m_anchor{100, 100, 300, 400};
};

TEST_F(DlgPersSelSelTest, ThePlacementKeepsThePopupInsideTheWorkArea) {
    const CRect work{0, 0, 1920, 1040};
    const struct {
        CRect anchor;
        CRect placed;
    } cases[] = {
        {{100, 100, 300, 400}, {100, 100, 300, 400}},
        // Below the bottom: above, by its own height.
        {{100, 900, 300, 1200}, {100, 600, 300, 900}},
        // Right of the right edge: the edges meet.
        {{1800, 100, 2000, 400}, {1720, 100, 1920, 400}},
        // The bottom-right corner: both.
        {{1800, 900, 2000, 1200}, {1720, 600, 1920, 900}},
    };
    // Too low moves the popup by its whole height, not just to the edge: 900 to 1200 passes 1040,
    // so 300 is taken off and it lies at 600 to 900. Too far right moves it by the excess alone:
    // 2000 is 80 past 1920, so 1800 becomes 1720.
    for (const auto& c : cases)
        EXPECT_EQ(CDlgPersSelSel::PlaceInWorkArea(c.anchor, work), c.placed);
    // The popup itself, anchored at the bottom-right corner of the screen.
    AddPersistentSelection(u"Beach"_qs);
    CDlgPersSelSel popup(CRect{1800, 1000, 2000, 1300}, m_engine);
    Open(popup);
    // CRect holds edges but QRect takes width and height: 1800 becomes 1720 and 1000 becomes 700,
    // with the size still 200 by 300.
    EXPECT_EQ(popup.geometry(), QRect(1720, 700, 200, 300));
    EXPECT_TRUE(QRect(0, 0, 1920, 1040).contains(popup.geometry()));
    EXPECT_EQ(popup.Tree()->geometry(), popup.rect());
}

TEST_F(DlgPersSelSelTest, ListsTheSelectionsInTheirOrderAndStaysOpenWhileFilled) {
    const uint32_t beach = AddPersistentSelection(u"Beach"_qs);
    const uint32_t alps = AddPersistentSelection(u"Alps"_qs);
    CDlgPersSelSel popup(m_anchor, m_engine);
    Open(popup);
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.result(), 0);
    EXPECT_EQ(popup.GetSelection(), 0u);
    QTreeWidget* tree = popup.Tree();
    // The order is that of storing, not of the alphabet, or Alps would come first.
    EXPECT_EQ(Names(tree), (QStringList{u"Beach"_qs, u"Alps"_qs}));
    // The id travels in the user role of column 0; the names alone would not identify a selection.
    EXPECT_EQ(tree->topLevelItem(0)->data(0, Qt::UserRole).toUInt(), beach);
    EXPECT_EQ(tree->topLevelItem(1)->data(0, Qt::UserRole).toUInt(), alps);
    EXPECT_FALSE(tree->topLevelItem(0)->icon(0).isNull());
    EXPECT_EQ(tree->property("TQCtrlId").toUInt(), 1211u);
    // The names are on the screen.
    EXPECT_NE(popup.grab().toImage(), QImage());
}

TEST_F(DlgPersSelSelTest, AClickADoubleClickOrAKeyPicksTheSelection) {
    const uint32_t beach = AddPersistentSelection(u"Beach"_qs);
    const uint32_t alps = AddPersistentSelection(u"Alps"_qs);
    enum EWay { Click, DoubleClick, Key };
    const struct {
        EWay way;
        uint32_t picked;
    } cases[] = {{Click, alps}, {DoubleClick, beach}, {Key, alps}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        CDlgPersSelSel popup(m_anchor, m_engine);
        Open(popup);
        QTreeWidget* tree = popup.Tree();
        QTreeWidgetItem* item = tree->topLevelItem(c.picked == beach ? 0 : 1);
        // visualItemRect() gives viewport coordinates, so the clicks below go to the viewport and
        // not to the tree. The item has a place only once the popup is open.
        const QPoint at = tree->visualItemRect(item).center();
        switch (c.way) {
        case Click:
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            break;
        case DoubleClick:
            // QTest sends a whole click before the second press, so the popup may already have
            // ended by then. The result must be the same as for one pick.
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            break;
        case Key:
            // NoUpdate makes Beach current without selecting it, so nothing is picked yet. The
            // Down key then moves on to Alps, and that selection is the pick.
            tree->setCurrentItem(tree->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
            QTest::keyClick(tree, Qt::Key_Down);
            break;
        }
        EXPECT_EQ(popup.result(), IDOK);
        EXPECT_FALSE(popup.isVisible());
        EXPECT_EQ(popup.GetSelection(), c.picked);
    }
}

TEST_F(DlgPersSelSelTest, WithoutSelectionsThePopupOpensEmpty) {
    // No selections is not an error: the popup stays open, unlike with a list that can't be read.
    CDlgPersSelSel popup(m_anchor, m_engine);
    Open(popup);
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.Tree()->topLevelItemCount(), 0);
}

TEST_F(DlgPersSelSelTest, AnUnreadableListOrLastSelectionCancels) {
    const uint32_t beach = AddPersistentSelection(u"Beach"_qs);
    const uint32_t alps = AddPersistentSelection(u"Alps"_qs);
    // The position of the unreadable selection decides. With Alps, the last one, the popup
    // cancels; with Beach, the first one, it skips the entry and opens with Alps alone.
    const struct {
        bool list;
        std::set<uint32_t> unreadable;
        bool opens;
        QStringList names;
    } cases[] = {
        {true, {}, false, {}},
        {false, {alps}, false, {}},
        {false, {beach}, true, {u"Alps"_qs}},
    };
    for (const auto& c : cases) {
        auto access = Access();
        if (c.list)
            access->m_listFailures = 0;
        access->m_unreadable = c.unreadable;
        // The access moves into the popup, so its failures are set up before this line.
        CDlgPersSelSel popup(m_anchor, std::move(access));
        Open(popup);
        EXPECT_EQ(popup.isVisible(), c.opens);
        EXPECT_EQ(popup.result(), c.opens ? 0 : IDCANCEL);
        if (c.opens) {
            EXPECT_EQ(Names(popup.Tree()), c.names);
        }
    }
}

} // namespace
