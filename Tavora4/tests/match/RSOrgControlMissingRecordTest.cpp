#include "match/RSOrgCommandsFixture.h"

#include "match/RSOrgListModel.h"
#include "match/RSOrgControlCommands.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTest>

namespace {

// Lines whose records are gone: the list's lines are put back over the records after
// "own-3.jpg" was removed (its key now names no record), and one more line carries a key
// beyond every record.
class RSOrgControlMissingRecordTest : public RSOrgCommandsFixture {
protected:
    static constexpr int Removed = 2;
    static constexpr int Beyond = 6;

    void SetUp() override {
        RSOrgCommandsFixture::SetUp();
        if (HasFatalFailure())
            return;
        Notify(22, FileId(u"own-3.jpg"_qs));
        ASSERT_EQ(m_org->GetCount(), 5);
        auto* model = dynamic_cast<CRSOrgListModel*>(m_org->GetListView().model());
        ASSERT_NE(model, nullptr);
        model->Reset({0, 1, 2, 3, 4, 5, 99}, model->Height());
        Settle();
        m_processors.runs.clear();
        m_commands.clear();
    }

    QRect LineRect(int row) {
        QListView& view = m_org->GetListView();
        view.scrollTo(view.model()->index(row, 0));
        QCoreApplication::processEvents();
        return view.visualRect(view.model()->index(row, 0));
    }
};

} // namespace

// Such a line draws nothing: the cards around it are drawn, its own place keeps the list's
// ground, and drawing it into a picture leaves the picture as it was.
TEST_F(RSOrgControlMissingRecordTest, ALineWithoutItsRecordDrawsNothing) {
    const QColor ground = m_org->GetListView().palette().color(QPalette::Base);
    for (const int row : {Removed, Beyond}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(m_org->GetItem(row), nullptr);
        QImage picture(200, 120, QImage::Format_ARGB32);
        picture.fill(Qt::magenta);
        const int paints = m_org->PaintCount();
        {
            QPainter painter(&picture);
            m_org->DrawItem(painter, row, picture.rect(), true);
        }
        EXPECT_EQ(m_org->PaintCount(), paints);
        QImage untouched(picture.size(), picture.format());
        untouched.fill(Qt::magenta);
        EXPECT_EQ(picture, untouched);

        const QRect line = LineRect(row);
        ASSERT_FALSE(line.isEmpty());
        const QImage shown = m_org->GetListView().viewport()->grab().toImage();
        int off = 0;
        for (int y = line.top() + 2; y < line.bottom() - 1; y += 3)
            for (int x = line.left() + 2; x < std::min(line.right(), shown.width() - 1) - 1; x += 3)
                off += QColor(shown.pixel(x, y)) != ground;
        EXPECT_EQ(off, 0);
    }
    // The neighbour above the removed record's line is a card.
    const QRect card = LineRect(Removed - 1);
    const QImage shown = m_org->GetListView().viewport()->grab().toImage();
    EXPECT_NE(QColor(shown.pixel(card.left() + 1, card.center().y())), ground);
}

// Selected, such a line offers no command: the menu stays closed, updates show every command
// disabled, the commands, the Delete key, a click on the name and the rename do nothing.
TEST_F(RSOrgControlMissingRecordTest, ALineWithoutItsRecordOffersNoCommand) {
    const uint32_t commands[] = {CRSOrgControlCommands::RunSelection, CRSOrgControlCommands::Delete,
                                 CRSOrgControlCommands::Rename, CRSOrgControlCommands::CopyName,
                                 CRSOrgControlCommands::ImportExport, CRSOrgControlCommands::QuickCopyFirst};
    for (const int row : {Removed, Beyond}) {
        SCOPED_TRACE(row);
        RightClick(row);
        EXPECT_EQ(m_menusShown, 0);
        Select(row);
        ASSERT_EQ(m_org->GetCurSel(), row);
        for (const uint32_t id : commands) {
            EXPECT_EQ(Update(id), std::make_pair(false, false)) << id;
            EXPECT_FALSE(Run(id)) << id;
        }
        QTest::keyClick(&m_org->GetListView(), Qt::Key_Delete);
        const QRect line = LineRect(row);
        QTest::mouseClick(m_org->GetListView().viewport(), Qt::LeftButton, {},
                          m_org->GetNameRect(CRect::FromQRect(line)).ToQRect().center());
        EXPECT_EQ(m_org->GetEditor(), nullptr);
        EXPECT_FALSE(m_org->BeginRename(row));
        EXPECT_EQ(m_org->GetEditor(), nullptr);
        EXPECT_FALSE(m_org->LoadThumbnail(row));
    }
    EXPECT_TRUE(m_processors.runs.empty());
    EXPECT_TRUE(m_shown.empty());
    EXPECT_TRUE(m_started.empty());
    EXPECT_TRUE(m_dialogs.empty());
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData() && QGuiApplication::clipboard()->mimeData()->hasText());
}
