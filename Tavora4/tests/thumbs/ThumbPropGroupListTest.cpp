/*
 * Fills the categories list with sets of file OIDs and checks its rows, colours, selection, keys,
 * menu and scroll width. Rows are compared as text, with "~" before a category that holds only
 * some of the files. Keys and menu picks make the list post messages, which the recording frame
 * and main window keep; the fixture's helpers deliver posted events before they return, so a test
 * can check the result at once. Some tests replace the engine's answer through the list's read
 * hook.
 */
#include "ThumbPropGroupListFixture.h"

#include "CheckTreeCtrl.h"
#include "QStringPrinter.h"
#include "SQLiteTransaction.h"

#include <QImage>
#include <QScrollBar>
#include <QTest>

namespace {

// The fixture adds three files, and this OID belongs to none of them.
constexpr uint32_t UnknownFile = 999;

} // namespace

TEST_F(ThumbPropGroupListTest, ListsTheCategoriesTheFilesAreAssignedToByHand) {
    const QString hint = u"Double-click to edit..."_qs;
    struct Case {
        const char* what;
        std::vector<uint32_t> files;
        std::vector<QString> rows;
    };
    // File 1 is in A and B, file 2 in A only. For both files A is therefore complete and B
    // partial. An unknown OID still counts as a file asked for: next to file 2 it makes A partial,
    // since A does not hold it.
    const std::vector<Case> cases = {
        {"two files: A holds both, B one; tree order, not OID order",
         {m_files[0], m_files[1]},
         {u"A"_qs, u"~B"_qs}},
        {"the files in the other order", {m_files[1], m_files[0]}, {u"A"_qs, u"~B"_qs}},
        {"one file in both", {m_files[0]}, {u"A"_qs, u"B"_qs}},
        {"one file in A only", {m_files[1]}, {u"A"_qs}},
        {"a file only in a formula category", {m_files[2]}, {hint}},
        {"no files", {}, {hint}},
        {"an unknown file beside a known one", {UnknownFile, m_files[1]}, {u"~A"_qs}},
        {"an unknown file alone", {UnknownFile}, {hint}},
    };
    for (const Case& c : cases) {
        m_list->Fill(c.files);
        EXPECT_EQ(Rows(), c.rows) << c.what;
        // The OIDs are checked as well as the texts: Driven holds files 1 and 2 and Loose holds
        // file 3, but neither is assigned by hand.
        for (int row = 0; row < m_list->count(); ++row) {
            const uint32_t oid = m_list->GetCategory(row);
            EXPECT_NE(oid, m_driven) << c.what;
            EXPECT_NE(oid, m_loose) << c.what;
        }
    }
    // The hint row carries no category.
    m_list->Fill({m_files[2]});
    bool partial = true;
    EXPECT_FALSE(m_list->IsPartial(0, partial));
    EXPECT_EQ(m_list->GetCategory(0), 0u);
    // A row past the end is answered like the hint row, with false.
    EXPECT_FALSE(m_list->IsPartial(5, partial));
}

TEST_F(ThumbPropGroupListTest, NeverListsTheSuperCategoryEvenWhenTheEngineNamesIt) {
    // The hook runs after the real read, so groups already holds the engine's answer and the root
    // is put in front of it.
    m_list->read = [](const std::vector<uint32_t>&, std::vector<uint32_t>& groups) {
        groups.insert(groups.begin(), CCheckTreeCtrl::RootCategory);
        return TQErr::Ok;
    };
    m_list->Fill({m_files[0], m_files[1]});
    EXPECT_EQ(Rows(), (std::vector<QString>{u"A"_qs, u"~B"_qs}));
    // With the root dropped nothing is left to list, and the hint has to appear as it does for an
    // empty answer.
    m_list->Fill({m_files[2]});
    EXPECT_EQ(Rows(), std::vector<QString>{u"Double-click to edit..."_qs});
}

TEST_F(ThumbPropGroupListTest, DrawsAPartialCategoryInGrey) {
    m_list->Fill({m_files[0], m_files[1]});
    // Lets the shown window finish its layout, so that the row rectangles match the grabbed
    // picture.
    QApplication::processEvents();
    const QImage image = m_list->viewport()->grab().toImage();
    const QColor grey = m_list->palette().color(QPalette::Disabled, QPalette::WindowText);
    const QColor text = m_list->palette().color(QPalette::Active, QPalette::Text);
    // If the palette had the same colour for both, the counts below would prove nothing.
    ASSERT_NE(grey, text);
    // Counts exact matches only. Smoothed glyph edges have mixed colours, so the tests ask for
    // more than zero pixels and not for a fixed number. The rectangle is clipped because pixels
    // outside the image have no valid colour.
    auto count = [&image](const QRect& rect, const QColor& colour) {
        int found = 0;
        const QRect inside = rect.intersected(image.rect());
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                found += image.pixelColor(x, y) == colour ? 1 : 0;
        return found;
    };
    // Row 0 is A, which holds both files, and row 1 is B, which holds one.
    const QRect a = m_list->visualItemRect(m_list->item(0));
    const QRect b = m_list->visualItemRect(m_list->item(1));
    ASSERT_FALSE(a.isEmpty());
    EXPECT_GT(count(a, text), 0);
    EXPECT_EQ(count(a, grey), 0);
    EXPECT_GT(count(b, grey), 0);
    EXPECT_EQ(count(b, text), 0);
    // A selected partial category stays grey on the selection colour.
    m_list->setCurrentRow(1);
    const QImage selected = m_list->viewport()->grab().toImage();
    const QColor highlight = m_list->palette().color(QPalette::Active, QPalette::Highlight);
    // Sampled at the right end of the row, well past the one-letter text, where only the
    // background is drawn.
    EXPECT_EQ(selected.pixelColor(b.right() - 1, b.center().y()), highlight);
    int greyOnSelection = 0;
    // The text starts at the left, so the first 20 columns are enough to find it.
    for (int x = b.left(); x < b.left() + 20; ++x)
        for (int y = b.top(); y <= b.bottom(); ++y)
            greyOnSelection += selected.pixelColor(x, y) == grey ? 1 : 0;
    EXPECT_GT(greyOnSelection, 0);
}

TEST_F(ThumbPropGroupListTest, ShowsTheHintTextOnAFileWithoutAssignments) {
    m_list->Fill({m_files[2]});
    QApplication::processEvents();
    const QImage image = m_list->viewport()->grab().toImage();
    const QColor text = m_list->palette().color(QPalette::Active, QPalette::Text);
    const QRect row = m_list->visualItemRect(m_list->item(0));
    int found = 0;
    // The hint is drawn in the normal text colour, not in the grey of partial rows; its first 60
    // columns are searched.
    for (int x = 0; x < 60; ++x)
        for (int y = row.top(); y <= row.bottom(); ++y)
            found += image.pixelColor(x, y) == text ? 1 : 0;
    EXPECT_GT(found, 0);
}

TEST_F(ThumbPropGroupListTest, TheHintRowBeepsOnDeleteAndOffersNoCategoryCommands) {
    m_list->Fill({m_files[2]});
    m_list->setCurrentRow(0);
    Key(Qt::Key_Delete);
    EXPECT_EQ(m_beeps, 1);
    EXPECT_TRUE(m_frame.received.empty());
    Menu();
    // at() throws for a command that was not offered, so these checks also prove that the menu
    // shows both commands, disabled.
    EXPECT_FALSE(m_list->offered.at(CThumbPropGroupListBox::UnassignCommand));
    EXPECT_FALSE(m_list->offered.at(CThumbPropGroupListBox::GotoCategoryCommand));
    EXPECT_TRUE(m_list->offered.count(CThumbPropGroupListBox::EditCategoriesCommand));
    // Delete without a selected row does nothing.
    m_list->Fill({m_files[0]});
    m_list->clearSelection();
    Key(Qt::Key_Delete);
    // Still the one beep from the hint row.
    EXPECT_EQ(m_beeps, 1);
    EXPECT_TRUE(m_frame.received.empty());
}

TEST_F(ThumbPropGroupListTest, ARefillWithFewerRowsSelectsTheLastRow) {
    m_list->Fill({m_files[0]});
    m_list->setCurrentRow(1);
    // File 1 gave the rows A and B with B current; file 2 gives A alone, so row 1 no longer exists
    // and the selection moves to row 0.
    m_list->Fill({m_files[1]});
    ASSERT_EQ(m_list->count(), 1);
    EXPECT_EQ(m_list->currentRow(), 0);
    EXPECT_TRUE(m_list->item(0)->isSelected());
    // A refill with as many rows keeps the row; without a selection none is made.
    m_list->Fill({m_files[0]});
    m_list->setCurrentRow(1);
    // Two rows again, though B is now partial: the row number decides, not the state of the
    // category.
    m_list->Fill({m_files[0], m_files[1]});
    EXPECT_EQ(m_list->currentRow(), 1);
    m_list->setCurrentRow(-1);
    m_list->Fill({m_files[0]});
    EXPECT_TRUE(m_list->selectedItems().isEmpty());
}

TEST_F(ThumbPropGroupListTest, AReadOnlyListOnlyBeepsAndDisablesItsCommands) {
    m_list->SetReadOnly(true);
    m_list->Fill({m_files[0]});
    m_list->setCurrentRow(0);
    Key(Qt::Key_Delete);
    Key(Qt::Key_Insert);
    // One beep for Delete and one for Insert.
    EXPECT_EQ(m_beeps, 2);
    EXPECT_TRUE(m_frame.received.empty());
    EXPECT_TRUE(m_main.received.empty());
    // The menu hook returns its pick even if the command is disabled, so the list itself has to
    // ignore it.
    Menu(CThumbPropGroupListBox::UnassignCommand);
    EXPECT_FALSE(m_list->offered.at(CThumbPropGroupListBox::UnassignCommand));
    EXPECT_FALSE(m_list->offered.at(CThumbPropGroupListBox::GotoCategoryCommand));
    EXPECT_TRUE(m_frame.received.empty());
}

TEST_F(ThumbPropGroupListTest, PostsItsRequestsWithTheCategoryToTheHost) {
    m_list->Fill({m_files[0], m_files[1]});
    Select(u"A"_qs);
    Key(Qt::Key_Delete);
    Select(u"B"_qs);
    Menu(CThumbPropGroupListBox::GotoCategoryCommand);
    EXPECT_TRUE(m_list->offered.at(CThumbPropGroupListBox::UnassignCommand));
    EXPECT_TRUE(m_list->offered.at(CThumbPropGroupListBox::GotoCategoryCommand));
    Menu(CThumbPropGroupListBox::UnassignCommand);
    using Message = std::pair<uintptr_t, intptr_t>;
    // The first number is the request, the second the category's OID. Delete and the menu's
    // unassign command both post 6, going to a category posts 9, and the order is that of the
    // actions above.
    EXPECT_EQ(m_frame.received, (std::vector<Message>{{6, intptr_t(m_a)}, {9, intptr_t(m_b)}, {6, intptr_t(m_b)}}));
    EXPECT_EQ(m_beeps, 0);
    // Insert and the menu's first command go to the main window.
    Key(Qt::Key_Insert);
    Menu(CThumbPropGroupListBox::EditCategoriesCommand);
    EXPECT_EQ(m_main.received, (std::vector<Message>{{32794, 0}, {32794, 0}}));
    // The two edit requests did not reach the property window's host as well.
    EXPECT_EQ(m_frame.received.size(), 3u);
}

TEST_F(ThumbPropGroupListTest, FindsNoHostOutsideAPropertyWindow) {
    // This list has no parent, so the search for a property window finds none. Delete on a real
    // category then neither posts nor beeps.
    TestGroupList alone;
    alone.AttachEngine(&m_engine);
    alone.Fill({m_files[0]});
    alone.setCurrentRow(0);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(&alone, &press);
    Deliver();
    EXPECT_TRUE(m_frame.received.empty());
    EXPECT_EQ(m_beeps, 0);
}

TEST_F(ThumbPropGroupListTest, AsksTheFrameForThePropertyWindowKeysWhileFocused) {
    // The focus events are sent directly, so the test does not depend on the window system making
    // the window active.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(m_list, &in);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(m_list, &out);
    // Gaining focus asks for table 733; losing it clears the table, recorded as 0.
    EXPECT_EQ(m_frame.tables, (std::vector<uint32_t>{733, 0}));
}

TEST_F(ThumbPropGroupListTest, AFailedReadIsLoggedAndLeavesTheListEmpty) {
    // Puts rows in the list first, so that a count of zero shows they were removed.
    m_list->Fill({m_files[0]});
    m_list->read = [](const std::vector<uint32_t>&, std::vector<uint32_t>& groups) {
        groups.clear();
        return 10020u;
    };
    for (const std::vector<uint32_t>& files : {std::vector<uint32_t>{m_files[0]}, std::vector<uint32_t>{m_files[0], m_files[1]}}) {
        m_list->Fill(files);
        // Not even the hint row is shown: after a failed read it is unknown whether the files have
        // categories.
        EXPECT_EQ(m_list->count(), 0);
    }
    const QString log = LogText();
    EXPECT_TRUE(log.contains(u"ThumbPropWnd"_qs)) << log.toStdString();
    EXPECT_TRUE(log.contains(u"10020"_qs)) << log.toStdString();
}

TEST_F(ThumbPropGroupListTest, FillsTenThousandCategoriesWithLongNames) {
    std::vector<CTQGroup> groups(10000);
    for (size_t i = 0; i < groups.size(); ++i) {
        groups[i].Name() = QString(1000, QChar(u'a' + int(i % 26))) + QString::number(i);
        // Even numbers hold file 1 and odd ones file 2, so each new category is partial when both
        // files are asked for.
        groups[i].Images().Set(m_files[i % 2]);
    }
    {
        // One transaction around all the inserts; otherwise SQLite would commit each of them
        // separately.
        CSQLiteTransaction transaction(m_engine.DB(), true);
        transaction.BeginTrans();
        for (CTQGroup& group : groups)
            ASSERT_EQ(m_engine.AddGroup(group), TQErr::Ok);
        transaction.Commit();
    }
    m_list->Fill({m_files[0], m_files[1]});
    // The 10000 new categories and A and B.
    ASSERT_EQ(m_list->count(), 10002);
    int grey = 0;
    for (int row = 0; row < m_list->count(); ++row) {
        bool partial = false;
        EXPECT_TRUE(m_list->IsPartial(row, partial));
        grey += partial ? 1 : 0;
    }
    // All the new ones and B; only A holds both files.
    EXPECT_EQ(grey, 10001);
    // A lower bound only, because names made of wider letters than "a" can set the extent.
    EXPECT_GE(m_list->HorizontalExtent(), m_list->fontMetrics().horizontalAdvance(groups.front().Name()));
    m_list->setCurrentRow(m_list->count() - 1);
    // Leaves the 5000 odd categories and A, so the current row 10001 is past the end and the last
    // row is selected.
    m_list->Fill({m_files[1]});
    EXPECT_EQ(m_list->currentRow(), m_list->count() - 1);
    EXPECT_GT(m_list->horizontalScrollBar()->maximum(), 0);
}

TEST_F(ThumbPropGroupListTest, TheScrollWidthFollowsTheFontOfTheList) {
    m_list->Fill({m_files[0]});
    const int small = m_list->HorizontalExtent();
    // The extent is the width of the widest row text with no margin added; here that is A, not B.
    EXPECT_EQ(small, m_list->fontMetrics().horizontalAdvance(u"A"_qs));
    QFont larger = m_list->font();
    larger.setPointSize(larger.pointSize() * 3);
    m_list->setFont(larger);
    // The category and its name are the same as before, so a width measured in the old font would
    // show up here.
    m_list->Fill({m_files[0]});
    EXPECT_EQ(m_list->HorizontalExtent(), m_list->fontMetrics().horizontalAdvance(u"A"_qs));
    EXPECT_GT(m_list->HorizontalExtent(), small);
}

TEST_F(ThumbPropGroupListTest, ListsNestedCategoriesByFullNameAndMeasuresARenamedOneAnew) {
    // Sub lies under B and holds file 1 only. Top lies under the super category and holds no file,
    // so it gets no row of its own and appears only as the first part of "Top.Below".
    const uint32_t sub = AddCategory(u"Sub"_qs, {m_files[0]}, 0, m_b);
    const uint32_t top = AddCategory(u"Top"_qs, {}, 0, AllGroupOid);
    const uint32_t below = AddCategory(u"Below"_qs, {m_files[0], m_files[1]}, 0, top);
    m_list->Fill({m_files[0], m_files[1]});
    // A name leaves out a parent super category, which still has its place in the order.
    EXPECT_EQ(Rows(), (std::vector<QString>{u"A"_qs, u"~B"_qs, u"~B.Sub"_qs, u"Top.Below"_qs}));
    // The OIDs show that the dotted names belong to the nested categories and not to their
    // parents.
    EXPECT_EQ(m_list->GetCategory(2), sub);
    EXPECT_EQ(m_list->GetCategory(3), below);
    // The same category under a longer name: the kept width of the old name must not serve.
    CTQGroup renamed = Category(m_a);
    renamed.Name() = u"A category with a much longer name than any other"_qs;
    ASSERT_EQ(m_engine.SetGroup(renamed), TQErr::Ok);
    m_list->Fill({m_files[0], m_files[1]});
    EXPECT_EQ(m_list->item(0)->text(), renamed.Name());
    // The new name is the widest row, so it alone sets the extent.
    EXPECT_EQ(m_list->HorizontalExtent(), m_list->fontMetrics().horizontalAdvance(renamed.Name()));
}
