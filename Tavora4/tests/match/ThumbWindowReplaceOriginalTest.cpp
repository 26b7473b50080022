#include "RSContainerFixture.h"

#include "TQMessageBox.h"
#include "thumbs/ThumbWindow.h"

#include <QFile>
#include <deque>

// The matches pane's thumbnail window replacing the current original of a result set by
// its focused match; message boxes are answered by the test.
class ThumbWindowReplaceOriginalTest : public RSContainerFixture {
protected:
    void SetUp() override {
        RSContainerFixture::SetUp();
        m_previousBox = TQMessageBox::SetHandler([this](const QString&, uint32_t, uint32_t help) {
            helps.push_back(help);
            if (answers.empty())
                return IDOK;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    void TearDown() override {
        TQMessageBox::SetHandler(m_previousBox);
        RSContainerFixture::TearDown();
    }
    bool Enabled() {
        CCmdUI ui;
        ui.m_nID = CThumbWindow::ReplaceOriginalCommand;
        Thumbs().OnCmdMsg(ui.m_nID, CN_UPDATE_COMMAND_UI, &ui);
        return ui.IsEnabled();
    }
    QByteArray Bytes(const QString& name) {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::vector<uint32_t> helps;
    std::deque<int> answers;
    TQMessageBox::Handler m_previousBox;
};

TEST_F(ThumbWindowReplaceOriginalTest, TheFocusedMatchTakesTheOriginalsPlaceAndCancelLeavesBoth) {
    CResultWnd* window = OpenWith(ThreeOriginals());
    ASSERT_NE(window, nullptr);
    window->SelectOriginal(1, false);
    QCoreApplication::processEvents();
    Thumbs().FocusFile(Photo(3), true);
    ASSERT_TRUE(Enabled());
    const QByteArray match = Bytes(Name(3));
    ASSERT_FALSE(match.isEmpty());

    answers = {IDCANCEL};
    EXPECT_TRUE(Thumbs().OnCmdMsg(CThumbWindow::ReplaceOriginalCommand, CN_COMMAND, nullptr));
    EXPECT_EQ(helps, std::vector<uint32_t>{6052});
    EXPECT_TRUE(QFile::exists(Path(Name(3))));

    helps.clear();
    answers = {IDYES};
    EXPECT_TRUE(Thumbs().OnCmdMsg(CThumbWindow::ReplaceOriginalCommand, CN_COMMAND, nullptr));
    EXPECT_EQ(helps, (std::vector<uint32_t>{6052, 6053}));
    EXPECT_FALSE(QFile::exists(Path(Name(3))));
    EXPECT_EQ(Bytes(Name(0)), match) << "the match now stands under the original's name";
}

TEST_F(ThumbWindowReplaceOriginalTest, OnlyAMatchPaneWithAReplaceableOriginalOffersTheCommand) {
    CResultWnd* window = OpenWith(NoOriginals());
    ASSERT_NE(window, nullptr);
    window->SelectOriginal(1, false);
    QCoreApplication::processEvents();
    Thumbs().FocusFile(Photo(12), true);
    EXPECT_FALSE(Enabled()) << "a set without originals has nothing to replace";
    EXPECT_TRUE(Thumbs().OnCmdMsg(CThumbWindow::ReplaceOriginalCommand, CN_COMMAND, nullptr));
    EXPECT_TRUE(helps.empty());
    EXPECT_TRUE(QFile::exists(Path(Name(12))));
}
