// The main frame gives the documents the real selection builder: the document's builder
// service opens the modal builder over the document's engine, and what ends it decides
// the result.
#include "DialogBase.h"
#include "MainFrameFixture.h"
#include "NewWinDatabase.h"
#include "TQResultCodes.h"
#include "TQSelector.h"
#include "TQWnd.h"
#include "TQWinEngine.h"
#include "TempFolder.h"
#include "document/TavoraDoc.h"
#include "res/Tavora4Strings.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <utility>

namespace {

class MainFrameSelectionBuilderTest : public MainFrameFixture {
protected:
    MainFrameSelectionBuilderTest() : m_previous(std::exchange(CTavoraDoc::Services().RunSelectionBuilder, {})) {}
    ~MainFrameSelectionBuilderTest() override {
        m_engine.Close();
        CTavoraDoc::Services().RunSelectionBuilder = m_previous;
    }
    // Ends the builder once it shows: accepted or not; notes its title.
    void EndBuilder(bool accept) {
        QTimer::singleShot(0, [this, accept] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            m_shown = dialog->windowTitle();
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
    }

    decltype(STavoraDocServices::RunSelectionBuilder) m_previous;
    TempFolder m_dir;
    CTQWinEngine m_engine;
    QString m_shown;
};

TEST_F(MainFrameSelectionBuilderTest, TheDocumentsBuilderIsTheRealOneAndItsEndingDecides) {
    ASSERT_FALSE(CTavoraDoc::Services().RunSelectionBuilder);
    Frame();
    const auto& builder = CTavoraDoc::Services().RunSelectionBuilder;
    ASSERT_TRUE(builder);
    OpenNewWinDatabase(m_dir.Path(u"db.tqd4"), m_engine);
    ASSERT_FALSE(HasFatalFailure());
    const struct {
        bool accept;
        uint32_t result;
    } cases[] = {{false, TQErr::Error}, {true, TQErr::Ok}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.accept);
        m_shown.clear();
        CTQSelector selector;
        QString startPage;
        EndBuilder(c.accept);
        EXPECT_EQ(builder(m_engine, selector, startPage, {}, false), c.result);
        EXPECT_EQ(m_shown, u"Selection Builder"_qs);
    }
}

// With the builder and the catalog core in the program, their strings stay theirs: a
// program dialog's Start button (id 1, the core's "@All") and a list with the builder's
// id 14400 get no tips, while a control with one of the program's own tips keeps it.
TEST(ProgramDialogTips, ComeFromTheProgramsStringsOnly) {
    RegisterTavora4Strings();
    CDialogBase dialog(0, nullptr);
    QPushButton start(&dialog);
    QPushButton list(&dialog);
    QPushButton own(&dialog);
    CTQWnd::SetDlgCtrlID(&start, 1);
    CTQWnd::SetDlgCtrlID(&list, 14400);
    CTQWnd::SetDlgCtrlID(&own, 14405);
    dialog.OnInitDialog();
    EXPECT_EQ(start.toolTip(), QString());
    EXPECT_EQ(list.toolTip(), QString());
    EXPECT_FALSE(own.toolTip().isEmpty());
}

} // namespace
