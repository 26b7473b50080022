/*
 * Drives the master window by mouse, key and direct calls and checks that tree, caption and shown
 * page agree afterwards. Tests call Make first, then find tree items by page title and pages
 * through m_pages. Message boxes collect in m_boxes, which the refusal test reads as its sign that
 * the user was told. Input is followed by processEvents where the outcome may arrive through
 * queued events.
 */
#include "SelBuilderFixture.h"

#include <QTest>

// What every criterion page does the same way: refusing to be left, swallowing Enter
// and Escape, being disabled while switched off, and the switches of the caption and tree.
class CriterionPageTest : public MasterTest {
protected:
    // The File Size page shown with a refused range in it.
    CTestSelPage& ShowRefusingPage() {
        // The tree comes first because EnablePage names no page and acts on the one the container
        // shows. The range is refused because its lower end, 500, lies above its upper end, 100.
        m_master->Tree().setCurrentItem(Item(*m_master, TitleOf(FileSize)));
        CTestSelPage& page = *m_pages[FileSize];
        m_master->Container().EnablePage(true);
        page.Edit(CTestSelPage::LowerId).setText(u"500"_qs);
        page.Edit(CTestSelPage::UpperId).setText(u"100"_qs);
        return page;
    }
};

// Tries four ways of leaving the page; after each, tree, container and error control must still
// point at File Size.
TEST_F(CriterionPageTest, ARefusingPageKeepsTheTreeSelectionByMouseKeyAndProgram) {
    Make();
    CSelDefTree& tree = m_master->Tree();
    QTreeWidgetItem* sizeItem = Item(*m_master, TitleOf(FileSize));
    QTreeWidgetItem* categories = Item(*m_master, TitleOf(Categories));
    // The moves capture by reference, so tree and categories must outlive the table. "select"
    // differs from "program": setSelected changes the selection without asking for a new current
    // item.
    const std::vector<std::pair<const char*, std::function<void()>>> moves{
        {"program", [&] { tree.setCurrentItem(categories); }},
        {"select", [&] { categories->setSelected(true); }},
        {"mouse", [&] {
             // visualItemRect answers in viewport coordinates, so the click has to go to the
             // viewport and not to the tree widget.
             const QRect at = tree.visualItemRect(categories);
             QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at.center());
         }},
        {"key", [&] {
             tree.setFocus();
             // Up from File Size aims at Result Set Options, the item above it in the same group.
             QTest::keyClick(&tree, Qt::Key_Up);
         }},
    };
    for (const auto& [name, move] : moves) {
        SCOPED_TRACE(name);
        CTestSelPage& page = ShowRefusingPage();
        // Counted anew in each round, since the boxes of earlier rounds stay in the list. The
        // check below asks for more boxes than this, not for a fixed number.
        const size_t boxes = m_boxes.size();
        move();
        QApplication::processEvents();
        EXPECT_EQ(tree.currentItem(), sizeItem);
        // Qt keeps the current item and the selection apart, so one could be restored while the
        // other has moved on; both are checked.
        EXPECT_EQ(tree.selectedItems(), QList<QTreeWidgetItem*>{sizeItem});
        EXPECT_EQ(m_master->Container().CurrentPage(), &page);
        EXPECT_GT(m_boxes.size(), boxes);
        EXPECT_EQ(page.ErrorControl(), &page.Edit(CTestSelPage::LowerId));
        // 5 to 100 is a range in order again; the next round breaks it anew.
        page.Edit(CTestSelPage::LowerId).setText(u"5"_qs);
    }
}

TEST_F(CriterionPageTest, AClickIntoTheRefusingPageFocusesTheFailingControl) {
    Make();
    m_host->activateWindow();
    CTestSelPage& page = ShowRefusingPage();
    m_master->Tree().setCurrentItem(Item(*m_master, TitleOf(Categories)));
    QApplication::processEvents();
    // Focus is parked in the tree so that the last check can pass only if the click brings it back
    // to the lower edit.
    m_master->Tree().setFocus();
    QTest::mouseClick(&page, Qt::LeftButton, {}, QPoint(280, 150));
    QApplication::processEvents();
    EXPECT_EQ(m_host->focusWidget(), &page.Edit(CTestSelPage::LowerId));
}

TEST_F(CriterionPageTest, EnterAndEscapeInAPageChangeNothing) {
    Make();
    m_master->Tree().setCurrentItem(Item(*m_master, TitleOf(FileSize)));
    m_master->Container().EnablePage(true);
    CTestSelPage& page = *m_pages[FileSize];
    page.Edit(CTestSelPage::TextId).setText(u"typed"_qs);
    // Return and Enter are separate keys in Qt, the second one on the number pad, so both are
    // tried.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        // The event is built by hand because its accepted flag is read after sending. Qt offers an
        // ignored key press to the parent widgets in turn, so an accepted one was taken on the
        // way.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&page.Edit(CTestSelPage::TextId), &press);
        EXPECT_TRUE(press.isAccepted());
        EXPECT_TRUE(page.isVisible());
        EXPECT_EQ(page.Edit(CTestSelPage::TextId).text(), u"typed"_qs);
        EXPECT_EQ(m_master->Container().CurrentPage(), &page);
    }
}

TEST_F(CriterionPageTest, EnableAndDoubleClickSwitchBoldCheckAndEnabling) {
    Make();
    CSelDefTree& tree = m_master->Tree();
    QTreeWidgetItem* item = Item(*m_master, TitleOf(FileSize));
    tree.setCurrentItem(item);
    CTestSelPage& page = *m_pages[FileSize];
    for (QWidget* child : page.findChildren<QWidget*>())
        EXPECT_FALSE(child->isEnabled());
    // Compares four views of one state: the page's flag, the bold tree item, the caption's box and
    // the enabling of every descendant widget.
    const auto expectState = [&](bool on) {
        EXPECT_EQ(page.IsActive(), on);
        EXPECT_EQ(CSelDefTree::IsBold(item), on);
        EXPECT_EQ(m_master->Caption().Check().isChecked(), on);
        for (QWidget* child : page.findChildren<QWidget*>())
            EXPECT_EQ(child->isEnabled(), on);
    };
    const std::vector<std::pair<const char*, std::function<void()>>> switches{
        {"enable box", [&] { QTest::mouseClick(&m_master->Caption().Check(), Qt::LeftButton); }},
        {"double click", [&] {
             // The view takes a double click only after a press on the same item.
             const QPoint at = tree.visualItemRect(item).center();
             QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at);
         }},
    };
    // Tracks the expected state across both switches. The page starts off, the box turns it on and
    // the double click turns it off, and the second round repeats this from the state the first
    // one left.
    bool on = false;
    for (int round = 0; round < 2; ++round) {
        for (const auto& [name, flip] : switches) {
            SCOPED_TRACE(name);
            flip();
            QApplication::processEvents();
            on = !on;
            expectState(on);
        }
    }
}

TEST_F(CriterionPageTest, TheCaptionShowsTheTitleAndTheBoxOnlyForAPage) {
    Make();
    CSelCaption& caption = m_master->Caption();
    m_master->Tree().setCurrentItem(Item(*m_master, TitleOf(FileSize)));
    QApplication::processEvents();
    EXPECT_TRUE(caption.Check().isVisible());
    EXPECT_EQ(caption.Check().text(), u"Enable"_qs);
    const QImage withPage = caption.grab().toImage();
    // A group heading has no page of its own, so the box goes away and the caption shows the
    // group's name.
    m_master->Tree().setCurrentItem(m_master->GroupItem(ESelGroup::BasicSelectors));
    QApplication::processEvents();
    EXPECT_FALSE(caption.Check().isVisible());
    EXPECT_EQ(caption.CaptionText(), u"Basic Selectors"_qs);
    const QImage group = caption.grab().toImage();
    // The background is the shadow colour; the box's corner is painted only with a page.
    const QColor shadow = caption.palette().color(QPalette::Dark);
    EXPECT_EQ(group.pixelColor(group.width() - 3, group.height() / 2).rgb(), shadow.rgb());
    EXPECT_NE(withPage, group);
    // The title is drawn in the highlight colour near the left edge.
    bool titleDrawn = false;
    // The scan stops at the first pixel that differs from the background; it does not ask which
    // colour that pixel has.
    for (int x = 8; x < 60 && !titleDrawn; ++x)
        for (int y = 2; y < group.height() - 2 && !titleDrawn; ++y)
            titleDrawn = group.pixelColor(x, y).rgb() != shadow.rgb();
    EXPECT_TRUE(titleDrawn);
}

TEST_F(CriterionPageTest, TheTreeHasItsFiveGroupsAndOnlyThePagesThatExist) {
    Make();
    CSelDefTree& tree = m_master->Tree();
    QStringList groups;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        groups << tree.topLevelItem(i)->text(0);
    EXPECT_EQ(groups, (QStringList{u"Pre-Selectors"_qs, u"Basic Selectors"_qs, u"Image Selectors"_qs,
                                   u"User-defined Properties"_qs, u"Plug-In Selectors"_qs}));
    EXPECT_EQ(tree.topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(tree.topLevelItem(1)->child(0)->text(0), u"Result Set Options"_qs);
    EXPECT_EQ(tree.topLevelItem(1)->child(1)->text(0), u"File Size"_qs);
    // Image Selectors has no pages here, yet its heading stays in the tree.
    EXPECT_EQ(tree.topLevelItem(2)->childCount(), 0);
    EXPECT_FALSE(tree.topLevelItem(0)->icon(0).isNull());
    // Categories, the first fixed page present, is shown at start.
    EXPECT_EQ(tree.currentItem(), Item(*m_master, TitleOf(Categories)));
}
