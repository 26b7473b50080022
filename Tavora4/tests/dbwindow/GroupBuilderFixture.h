#pragma once

#include "TQCmdUI.h"
#include "TQGUIWinDefs.h"
#include "dbwindow/GroupBuilder.h"
#include "dbwindow/GroupBuilderGrid.h"
#include "dbwindow/GroupBuilderHost.h"
#include "GroupTreeFixture.h"
#include "OwnFormatPayload.h"
#include "document/TQOleDataSource.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTableView>
#include <memory>

// The builder's window: every report, key table and coach message recorded as a line, and
// the heights the tracker reported.
class RecordingGroupBuilderHost : public IGroupBuilderHost {
public:
    void OnBuilderMessage(uintptr_t wParam, intptr_t lParam) override {
        if (wParam == TrackedRect) {
            const auto* rect = reinterpret_cast<const CRect*>(lParam);
            heights.push_back(rect->bottom - rect->top);
            calls << u"tracked %1 %2 %3 %4"_qs.arg(rect->left).arg(rect->top).arg(rect->right).arg(rect->bottom);
        } else {
            calls << u"state %1"_qs.arg(lParam);
        }
    }
    void SetAccelTable(uint32_t id) override { calls << u"SetAccelTable %1"_qs.arg(id); }
    void ClearAccelTable() override { calls << u"ClearAccelTable"_qs; }
    void ShowCoachMessage(uint32_t id) override { calls << u"coach %1"_qs.arg(id); }

    QStringList calls;
    std::vector<int> heights;
};

// The category tree's database with the tree and below it the builder in one window, bound
// to the open database; drops are drag events on the grid's viewport
// carrying the program's payload.
class GroupBuilderTest : public GroupTreeTest {
protected:
    void SetUp() override {
        GroupTreeTest::SetUp();
        if (HasFatalFailure())
            return;
        Load();
        m_window = std::make_unique<QWidget>();
        m_window->resize(BuilderWidth, 700);
        // The tree above the builder in one window, as the category window holds them.
        m_tree->setParent(m_window.get());
        m_tree->setGeometry(0, 0, BuilderWidth, 100);
        m_builder = std::make_unique<CGroupBuilder>(m_tree.get(), &m_engine, m_builderHost);
        ASSERT_TRUE(m_builder->Create(WS_CHILD | WS_VISIBLE, CRect{0, 100, BuilderWidth, 100 + BuilderHeight},
                                      m_window.get(), CGroupBuilder::ControlId));
        m_window->show();
        m_interactive = m_engine.Catalog().GetInteractiveGroup();
    }
    void TearDown() override {
        m_builder.reset();
        m_tree->setParent(nullptr);
        m_window.reset();
        GroupTreeTest::TearDown();
    }

    CGroupBuilderGrid& Grid() { return m_builder->Grid(); }
    QTableView& View() { return static_cast<QTableView&>(*Grid().View()); }
    QPoint CellCentre(int row, int col) { return View().visualRect(View().model()->index(row - 1, col)).center(); }

    // The own-format block of a payload of this database.
    QByteArray Block(int32_t kind, const std::vector<uint32_t>& oids) {
        return OwnFormatPayload::Block(m_engine, kind, oids);
    }
    // Enters, moves and drops the block on the cell; the action the grid answered the drop.
    Qt::DropAction DropBlock(const QByteArray& block, int row, int col) {
        const std::unique_ptr<QMimeData> data = OwnFormatPayload::Data(block);
        const QPoint point = CellCentre(row, col);
        QWidget* viewport = View().viewport();
        QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(point, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport, &move);
        m_overAction = move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
        QDropEvent drop(QPointF(point), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport, &drop);
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }
    Qt::DropAction DropCategory(uint32_t category, int row, int col) {
        return DropBlock(Block(STransferItems::KindCategories, {category}), row, col);
    }
    // The files of the category as the category engine evaluates it.
    std::vector<uint32_t> FilesOf(uint32_t category) {
        std::vector<uint32_t> files;
        EXPECT_EQ(Category(category).Calculate(&m_engine.Catalog(), files), TQErr::Ok);
        return files;
    }
    bool Run(uint32_t id) { return m_builder->OnCmdMsg(id, CN_COMMAND, nullptr); }
    bool Enabled(uint32_t id) {
        CCmdUI ui;
        ui.m_nID = id;
        m_builder->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui);
        return ui.IsEnabled();
    }
    QString BoxText() { return m_builder->ExpressionBox().toPlainText(); }
    // The texts of the grid's body, row by row, "|" between the columns.
    QStringList BodyRows() {
        QStringList rows;
        for (int32_t row = Grid().FixedRows(); row < Grid().Rows(); ++row)
            rows << u"%1|%2|%3"_qs.arg(Grid().TextMatrix(row, 0), Grid().TextMatrix(row, 1), Grid().TextMatrix(row, 2));
        return rows;
    }

    static constexpr int BuilderWidth = 300;
    static constexpr int BuilderHeight = 400;
    RecordingGroupBuilderHost m_builderHost;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<CGroupBuilder> m_builder;
    uint32_t m_interactive = 0;
    Qt::DropAction m_overAction = Qt::IgnoreAction;
};
