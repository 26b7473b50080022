/*
 * Tests how the template pane drives its editor, with a fake editor in place of the selection
 * builder's. The fake counts saves and resets, lists the ids it is told to load and returns result
 * codes chosen by the test. The fixture installs its maker before the view exists, so the pane
 * creates the fake by itself. The tests then show templates, leave them, send engine hints and
 * commands, and compare the fake's records and the message boxes with what they expect.
 */
#include "DBViewFixture.h"
#include "TQCmdUI.h"
#include "TQSelector.h"

namespace {

// The editor of the selection builder as the pane sees it: it records what it is asked
// and answers with the codes the test sets.
class FakeSelDefEditor : public ISelDefEditor {
public:
    FakeSelDefEditor() { Last() = this; }
    ~FakeSelDefEditor() override {
        if (Last() == this)
            Last() = nullptr;
    }
    QWidget* Window() override { return &window; }
    void SetEngine(CTQWinEngine* e) override { engine = e; }
    uint32_t SetSelector(uint32_t s) override {
        selector = s;
        // The list keeps repeated loads of one id apart, which the selector field alone could not
        // show.
        loads.push_back(s);
        return TQErr::Ok;
    }
    uint32_t GetSelector() const override { return selector; }
    uint32_t Save() override {
        ++saves;
        return saveCode;
    }
    uint32_t Reset() override {
        ++resets;
        return resetCode;
    }
    static FakeSelDefEditor*& Last() {
        static FakeSelDefEditor* last = nullptr;
        return last;
    }

    // A member by value that becomes a child of the pane. The editor must be destroyed before the
    // pane deletes its children, or Qt would delete an object that is not on the heap.
    QWidget window;
    CTQWinEngine* engine = nullptr;
    uint32_t selector = 0;
    std::vector<uint32_t> loads;
    int saves = 0;
    int resets = 0;
    uint32_t saveCode = TQErr::Ok;
    uint32_t resetCode = TQErr::Ok;
};

// Every pane made while the test runs gets the fake editor.
struct FakeEditorsFirst {
    FakeEditorsFirst() {
        previous = CDBSelTemplWnd::SetEditorMaker([] { return std::make_unique<FakeSelDefEditor>(); });
    }
    ~FakeEditorsFirst() { CDBSelTemplWnd::SetEditorMaker(previous); }
    CDBSelTemplWnd::EditorMaker previous;
};

// The order of the bases matters: FakeEditorsFirst is constructed before DBViewTest and destroyed
// after it. With the order reversed, a pane made in DBViewTest's constructor would get the usual
// editor and the check in SetUp would fail.
class DBSelTemplWndTest : private FakeEditorsFirst, public DBViewTest {
protected:
    void SetUp() override {
        CatalogPictures();
        m_folder = FolderOf(m_trip);
        m_template = AddTemplate(u"Sunsets"_qs);
        m_other = AddTemplate(u"Portraits"_qs);
        ASSERT_NE(Editor(), nullptr);
    }
    uint32_t AddTemplate(const QString& name) {
        CTQSelector selector;
        selector.Properties().Name = name;
        EXPECT_EQ(Engine().AddSelectionTemplate(selector), TQErr::Ok);
        return selector.Oid();
    }
    // Null if the pane holds some other editor or none.
    FakeSelDefEditor* Editor() { return dynamic_cast<FakeSelDefEditor*>(View().SelTemplPane().GetEditor()); }
    // Asks for the command's state without running it: first whether it was handled, then whether
    // it is enabled.
    std::pair<bool, bool> Update(uint32_t id) {
        CCmdUI ui;
        ui.m_nID = id;
        const bool handled = View().OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui);
        return {handled, ui.IsEnabled()};
    }

    uint32_t m_folder = 0;
    uint32_t m_template = 0;
    uint32_t m_other = 0;
};

TEST_F(DBSelTemplWndTest, ATemplateShowsInTheEditorUnderItsName) {
    View().ShowSelectionTemplate(m_template, false);
    EXPECT_EQ(View().GetViewContent(), CDBView::TemplateContent);
    EXPECT_TRUE(View().SelTemplPane().isVisible());
    EXPECT_EQ(Editor()->window.objectName(), u"SelTemplMaster"_qs);
    EXPECT_EQ(Editor()->window.parentWidget(), &View().SelTemplPane());
    // The editor's window has to fill the pane completely.
    EXPECT_EQ(Editor()->window.size(), View().SelTemplPane().size());
    EXPECT_EQ(Editor()->engine, &Engine());
    EXPECT_EQ(Editor()->selector, m_template);
    EXPECT_EQ(View().Caption().GetTitle(), u"Sunsets"_qs);
    EXPECT_EQ(View().Caption().GetKind(), int32_t(CDBCaption::KindSelection));
}

TEST_F(DBSelTemplWndTest, LeavingTheTemplateSavesItOnlyWhileTheEngineListsIt) {
    const struct {
        const char* what;
        bool deleted;
        uint32_t saveCode;
        int saves;
        size_t boxes;
    } cases[] = {
        {"listed", false, TQErr::Ok, 1, 0},
        {"deleted meanwhile", true, TQErr::Ok, 0, 0},
        {"save fails", false, 10005, 1, 1},
    };
    for (const auto& c : cases) {
        // The deleted case uses a template of its own, so m_template is still there for the case
        // after it.
        const uint32_t shown = c.deleted ? AddTemplate(u"Gone"_qs) : m_template;
        View().ShowSelectionTemplate(shown, true);
        FakeSelDefEditor& editor = *Editor();
        // The cases share one editor, and showing a template may already have left another one, so
        // the count starts after the showing.
        editor.saves = 0;
        editor.saveCode = c.saveCode;
        m_boxes.clear();
        if (c.deleted) {
            // Removed while it is shown: the pane must notice on leaving that the engine no longer
            // lists it and skip the save, hence 0 saves and no box.
            ASSERT_EQ(Engine().RemoveSelectionTemplate(shown), TQErr::Ok);
        }
        View().ShowFolder(m_folder, true, false);
        EXPECT_EQ(View().GetViewContent(), ITavoraDBView::FolderContent) << c.what;
        EXPECT_EQ(editor.saves, c.saves) << c.what;
        // ASSERT, because the next check reads m_boxes[0].
        ASSERT_EQ(m_boxes.size(), c.boxes) << c.what;
        if (c.boxes) {
            EXPECT_EQ(m_boxes[0], CTQWinEngine::GetErrorMessage(c.saveCode)) << c.what;
        }
        // Put back so that leaving the template later does not bring up another error box.
        editor.saveCode = TQErr::Ok;
    }
}

TEST_F(DBSelTemplWndTest, OnlyAChangeOfTheShownTemplateReloadsTheEditor) {
    View().ShowSelectionTemplate(m_template, false);
    FakeSelDefEditor& editor = *Editor();
    // Showing the template has already loaded it once; only loads caused by the hints should
    // count.
    editor.loads.clear();
    EngineHint(CTQWinEngine::CBTemplateChanged, m_other);
    // The right id with the wrong kind of notification must not reload, just as the right kind
    // with the other id must not.
    EngineHint(CTQWinEngine::CBTemplateAdded, m_template);
    EXPECT_TRUE(editor.loads.empty());
    EngineHint(CTQWinEngine::CBTemplateChanged, m_template);
    EXPECT_EQ(editor.loads, std::vector<uint32_t>{m_template});
}

TEST_F(DBSelTemplWndTest, RestoreSelectionShowsTheErrorOfAFailingReset) {
    // Without a template in the view nobody handles the command.
    EXPECT_FALSE(Update(CDBSelTemplWnd::RestoreCommand).first);
    View().ShowSelectionTemplate(m_template, false);
    EXPECT_EQ(Update(CDBSelTemplWnd::RestoreCommand), std::make_pair(true, true));
    const struct {
        uint32_t code;
        size_t boxes;
    } cases[] = {{TQErr::Ok, 0}, {10005, 1}};
    for (const auto& c : cases) {
        m_boxes.clear();
        Editor()->resetCode = c.code;
        EXPECT_TRUE(View().OnCmdMsg(CDBSelTemplWnd::RestoreCommand, CN_COMMAND, nullptr));
        ASSERT_EQ(m_boxes.size(), c.boxes) << c.code;
        if (c.boxes) {
            EXPECT_EQ(m_boxes[0], CTQWinEngine::GetErrorMessage(c.code));
        }
    }
    // One reset for each of the two cases; the state queries through Update must not trigger any.
    EXPECT_EQ(Editor()->resets, 2);
}

} // namespace
