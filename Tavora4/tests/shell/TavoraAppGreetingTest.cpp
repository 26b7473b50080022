/*
 * Drives the start greeting, command 26, against scripted dialogs and checks which of them appear.
 * The fixture hands a fake greeting to the application but keeps a pointer to it, so a test sets
 * switches and answers there, posts the command and reads the counters afterwards. The stored
 * FirstRun value, the two switches and SetGreetingWanted decide between welcome, tip and nothing.
 */
#include "ShellAppFixture.h"

#include "TQCmdUI.h"
#include "shell/StartupGreeting.h"

#include <deque>

namespace {

// Welcome and tip dialogs that answer from a script and count how often they show.
class FakeGreeting : public CStartupGreeting {
public:
    bool ShouldShowWelcome() override { return welcomeOn; }
    int ShowWelcome(QWidget*) override {
        ++welcomes;
        // The call is counted before this check, so a welcome beyond the end of the script still
        // shows up in the counter.
        if (choices.empty())
            return Nothing;
        const int choice = choices.front();
        choices.pop_front();
        return choice;
    }
    bool ShowTipsAtStart() override { return tipsOn; }
    void ShowTipOfTheDay(QWidget*) override { ++tips; }

    bool welcomeOn = true;
    bool tipsOn = true;
    std::deque<int> choices;
    int welcomes = 0;
    int tips = 0;
};

class TavoraAppGreetingTest : public ShellAppFixture {
protected:
    TavoraAppGreetingTest() {
        m_env.Set("PATH", m_env.Home() + u"/bin"_qs);
        auto greeting = std::make_unique<FakeGreeting>();
        // The pointer is taken before the move empties the unique_ptr. The application owns the
        // greeting from then on, so m_greeting must not be used once another one is set.
        m_greeting = greeting.get();
        m_app->SetStartupGreeting(std::move(greeting));
    }
    void Greet() {
        // PostCommand only queues the command; nothing has happened until processEvents delivers
        // it. A failing ASSERT leaves this helper alone, and the calling test goes on.
        ASSERT_TRUE(CTQGUIMessages::PostCommand(26));
        QCoreApplication::processEvents();
    }
    static void SetFirstRun(int value) {
        CTQProfile::WriteInt(u"Settings"_qs, u"FirstRun"_qs, value);
    }

    FakeGreeting* m_greeting = nullptr;
};

TEST_F(TavoraAppGreetingTest, AStartWithAFileShowsNothing) {
    m_app->SetGreetingWanted(false);
    Greet();
    EXPECT_EQ(m_greeting->welcomes + m_greeting->tips, 0);
}

TEST_F(TavoraAppGreetingTest, AFirstRunShowsTheWelcomeAndActsOnTheChoice) {
    AddTemplates();
    m_greeting->choices = {0};
    Greet();
    EXPECT_EQ(m_greeting->welcomes, 1);
    EXPECT_EQ(m_database->GetDocumentCount(), 1u);

    // One answer is used up per Greet: 1 leads to the box about the reader, 2 to nothing visible.
    // With the first run that makes 1 + 2 = 3 welcomes.
    m_greeting->choices = {1, 2};
    Greet();
    Greet();
    ASSERT_EQ(m_env.Boxes().size(), 1u);
    EXPECT_TRUE(m_env.Boxes()[0].startsWith(u"Cannot find Adobe Acrobat Reader!\n"_qs));
    EXPECT_EQ(m_greeting->welcomes, 3);
    EXPECT_EQ(m_greeting->tips, 0);
}

TEST_F(TavoraAppGreetingTest, RescanWithoutADatabaseExplainsAndWelcomesAgain) {
    AddTemplates();
    // A single Greet uses both answers: 3 fails for want of a database and brings the welcome
    // back, then 2 ends it.
    m_greeting->choices = {3, 2};
    Greet();
    EXPECT_EQ(m_greeting->welcomes, 2);
    ASSERT_EQ(m_env.Boxes().size(), 1u);
    EXPECT_TRUE(m_env.Boxes()[0].startsWith(u"This command requires an open database.\n"_qs));

    RecordingView* view = ViewOf(OpenDatabase());
    // With a view that takes 32881, the same answer 3 ends in one command and adds no box.
    view->handled = {32881};
    m_greeting->choices = {3};
    Greet();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->commands, 1);
    EXPECT_EQ(m_env.Boxes().size(), 1u);
}

TEST_F(TavoraAppGreetingTest, LaterRunsShowTheTipWhenItsSwitchIsOn) {
    SetFirstRun(3);
    m_greeting->welcomeOn = false;
    Greet();
    EXPECT_EQ(m_greeting->tips, 1);
    m_greeting->tipsOn = false;
    Greet();
    EXPECT_EQ(m_greeting->tips, 1);
    EXPECT_EQ(m_greeting->welcomes, 0);
    // A first run with the welcome switched off shows neither.
    SetFirstRun(0);
    m_greeting->tipsOn = true;
    Greet();
    // The sum is still the one tip from the start of the test, so this Greet added nothing.
    EXPECT_EQ(m_greeting->tips + m_greeting->welcomes, 1);
    // The tip command shows it whatever its switch says.
    m_greeting->tipsOn = false;
    ASSERT_TRUE(CTQGUIMessages::PostCommand(27));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_greeting->tips, 2);
}

TEST_F(TavoraAppGreetingTest, WithoutTheDialogsTheTipCommandIsDisabled) {
    m_app->SetStartupGreeting(nullptr);
    CCmdUI ui;
    ui.m_nID = 27;
    ui.DoUpdate(m_main.get(), true);
    EXPECT_FALSE(ui.IsEnabled());
    ui.m_nID = 26;
    ui.DoUpdate(m_main.get(), true);
    EXPECT_TRUE(ui.IsEnabled());
    Greet();
}

} // namespace
