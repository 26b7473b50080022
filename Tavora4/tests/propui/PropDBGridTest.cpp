/*
 * Checks the grid by itself, with callbacks in place of a database. SetUp supplies the cell texts
 * and the size, and the tests then compare what the grid asks for, reports and hands over to be
 * stored. Grid numbers include a fixed row 0 and column 0, which the Qt model exposes as headers,
 * so 101 by 4 in the grid is 100 by 3 in the model.
 */
#include "GuiTestApplication.h"
#include "propui/PropDBGrid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

namespace {

// A grid of 100 rows and 3 columns whose texts name their cell; it records what it was
// asked for.
class PropDBGridTest : public testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestApplication(); }
    void SetUp() override {
        m_grid.resize(400, 300);
        m_grid.SetCellText([this](int row, int column) {
            m_asked.insert({row, column});
            return QStringLiteral("%1:%2").arg(row).arg(column);
        });
        m_grid.SetColumnCount(4);
        m_grid.SetRowCount(101);
        m_grid.show();
    }
    CPropDBGrid m_grid;
    std::set<std::pair<int, int>> m_asked;
};

TEST_F(PropDBGridTest, TheFixedRowAndColumnAreTheHeadersAndOnlyShownCellsAreAsked) {
    EXPECT_EQ(m_grid.model()->rowCount(), 100);
    EXPECT_EQ(m_grid.model()->columnCount(), 3);
    EXPECT_EQ(m_grid.model()->headerData(0, Qt::Horizontal).toString(), u"0:1"_qs);
    EXPECT_EQ(m_grid.model()->headerData(4, Qt::Vertical).toString(), u"5:0"_qs);
    EXPECT_EQ(m_grid.model()->index(0, 0).data().toString(), u"1:1"_qs);
    // Forgets the requests made so far, so that only those of the repaint by grab() count. At 300
    // pixels high the grid shows far fewer than 30 rows, so a higher row would mean that hidden
    // cells were asked for.
    m_asked.clear();
    m_grid.viewport()->grab();
    EXPECT_FALSE(m_asked.empty());
    for (const auto& [row, column] : m_asked)
        EXPECT_LT(row, 30) << row;
    // Valid rows are 0 to 100. Were row 101 passed to the callback, the text would be "101:1".
    EXPECT_EQ(m_grid.GetCellText(101, 1), QString());
}

TEST_F(PropDBGridTest, AnEditableCellTellsOfItsEditorAndStoresWhatWasTyped) {
    std::vector<std::pair<int, int>> created;
    std::vector<QString> stored;
    m_grid.SetEditable(true);
    m_grid.SetEditorCreated([&](QWidget* editor, int row, int column) {
        EXPECT_NE(editor, nullptr);
        created.emplace_back(row, column);
    });
    m_grid.SetCellEdit([&](int row, int column, const QString& text) {
        stored.push_back(QStringLiteral("%1:%2=%3").arg(row).arg(column).arg(text));
        return true;
    });
    // Model cell (2, 1) is grid cell (3, 2), the pair that both callbacks must receive.
    m_grid.edit(m_grid.model()->index(2, 1));
    ASSERT_EQ(created, (std::vector<std::pair<int, int>>{{3, 2}}));
    auto* editor = m_grid.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(u"typed"_qs);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits a moment later.
    QCoreApplication::processEvents();
    EXPECT_EQ(stored, std::vector<QString>{u"3:2=typed"_qs});
    // Read-only again: no editor opens.
    m_grid.SetEditable(false);
    m_grid.edit(m_grid.model()->index(4, 1));
    EXPECT_EQ(created.size(), 1u);
}

TEST_F(PropDBGridTest, ClicksOnTheHeadersChooseNothingAndRowsChooseTheirNumber) {
    std::vector<int> chosen;
    m_grid.SetRowChosen([&](int row) { chosen.push_back(row); });
    QTest::mouseClick(m_grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(m_grid.verticalHeader()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(chosen.empty());
    // The click chooses row 4 and Down moves on to row 5.
    QTest::mouseClick(m_grid.viewport(), Qt::LeftButton, {}, m_grid.CellRect(4, 3).center());
    QTest::keyClick(&m_grid, Qt::Key_Down);
    // A key that does not move to another row chooses nothing.
    QTest::keyClick(&m_grid, Qt::Key_Right);
    EXPECT_EQ(chosen, (std::vector<int>{4, 5}));
}

} // namespace
