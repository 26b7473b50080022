/*
 * Edits one stored template through a CSelDefWnd and judges the outcome from the bytes the engine
 * holds, the change notifications and the text on the page. SetUp stores the template, creates the
 * window inside a host widget and drains the pending notifications, so a test sees only what it
 * causes itself. A test then calls SetSelector, may type into the pattern control, and ends with
 * Save or Reset. The window and the test share m_engine, which lets a test read or remove the
 * template behind the window's back.
 */
#include "BasicPagesFixture.h"

#include "SelFileName.h"
#include "TQGUIWinDefs.h"
#include "builder/SelDefWnd.h"

#include <algorithm>

// The in-place template editor: it loads a stored template, writes it back only when the
// edits changed it, never writes values the shown page refuses, drops edits on reset,
// shows an empty selector for a missing template and keeps the master filling it.
class SelDefWndTest : public BasicPagesTest {
protected:
    void SetUp() override {
        BasicPagesTest::SetUp();
        // An ASSERT that fails in the base SetUp leaves only that function, so without this check
        // the rest would run on a half-made fixture.
        if (HasFatalFailure())
            return;
        SSelFileName names;
        names.Reset();
        names.Mode = 2;
        names.Pattern = u"a.*"_qs;
        m_template.Properties().Name = u"Names"_qs;
        m_template.SetFeature(FileName, FeatureOf(names));
        // The member itself is added, not a copy, because the tests later load the template by
        // m_template.Oid().
        ASSERT_EQ(m_engine.AddSelectionTemplate(m_template), TQErr::Ok);
        m_host = std::make_unique<QWidget>();
        m_host->resize(900, 600);
        m_window = std::make_unique<CSelDefWnd>();
        m_window->SetEngine(&m_engine);
        ASSERT_TRUE(m_window->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), m_host.get(), 7));
        m_host->show();
        QApplication::processEvents();
        // Discards the notifications caused by adding the template; otherwise TemplateNotified
        // could report the setup as a write.
        Taken();
    }
    void TearDown() override {
        // The window goes before its host: a Qt parent deletes its children, and the unique_ptr
        // would then delete the window a second time.
        m_window.reset();
        m_host.reset();
        BasicPagesTest::TearDown();
    }
    // Looks the page up on each call, since one test replaces the whole window and a kept
    // reference would dangle. A missing page throws, which ends the test as failed.
    CPPSelFileName& Names() {
        for (CPPSelBase* page : m_window->Master().Pages())
            if (auto* found = dynamic_cast<CPPSelFileName*>(page))
                return *found;
        throw std::logic_error("page not made");
    }
    QLineEdit& Pattern() { return Control<QLineEdit>(Names(), CPPSelFileName::PatternId); }
    // Joins the feature bytes and the name, so that a write altering either one shows up in a
    // comparison. It reads from the engine and not from the window. EXPECT is used because ASSERT
    // cannot stand in a function that returns a value.
    QByteArray TemplateBytes() {
        CTQSelector stored;
        EXPECT_EQ(m_engine.GetSelectionTemplate(m_template.Oid(), stored), TQErr::Ok);
        return FeatureBytes(stored, FileName) + stored.Properties().Name.toUtf8();
    }
    // Uses up the pending changes, so a second call reports only what happened after the first.
    bool TemplateNotified() {
        const Changes changes = Taken();
        return std::any_of(changes.begin(), changes.end(),
                           [](const SChange& c) { return std::get<0>(c) == CTQWinEngine::CBTemplateChanged; });
    }

    CTQSelector m_template;
    std::unique_ptr<CSelDefWnd> m_window;
};

TEST_F(SelDefWndTest, TheMasterFillsTheWindowAndRefitsWithIt) {
    CSelDefMaster& master = m_window->Master();
    EXPECT_EQ(master.windowTitle(), u"SDM"_qs);
    EXPECT_EQ(CTQWnd::GetDlgCtrlID(&master), CSelDefWnd::MasterId);
    EXPECT_EQ(master.geometry(), QRect(0, 0, 900, 600));
    ASSERT_EQ(m_window->SetSelector(m_template.Oid()), TQErr::Ok);
    const int wide = master.SplitterPosition();
    m_window->resize(1400, 700);
    QApplication::processEvents();
    EXPECT_EQ(master.geometry(), QRect(0, 0, 1400, 700));
    // The width grows by 1400 - 900 = 500 and the splitter position takes all of it, not a
    // proportional share.
    EXPECT_EQ(master.SplitterPosition(), wide + 500);
    EXPECT_FALSE(m_window->grab().toImage().isNull());
}

TEST_F(SelDefWndTest, AnUnchangedTemplateIsNotWritten) {
    ASSERT_EQ(m_window->SetSelector(m_template.Oid()), TQErr::Ok);
    EXPECT_EQ(m_window->GetSelector(), m_template.Oid());
    EXPECT_EQ(Pattern().text(), u"a.*"_qs);
    const QByteArray before = TemplateBytes();
    EXPECT_EQ(m_window->Save(), TQErr::Ok);
    // Equal bytes alone would not rule out a write of the same content; the absent notification
    // does.
    EXPECT_FALSE(TemplateNotified());
    EXPECT_EQ(TemplateBytes(), before);
}

TEST_F(SelDefWndTest, EditsAreWrittenOnSaveAndDroppedOnReset) {
    ASSERT_EQ(m_window->SetSelector(m_template.Oid()), TQErr::Ok);
    Type(Pattern(), u"b.*"_qs);
    ASSERT_EQ(m_window->Reset(), TQErr::Ok);
    EXPECT_EQ(Pattern().text(), u"a.*"_qs);
    EXPECT_TRUE(Names().IsActive());

    // Typed again because the Reset above threw the first edit away.
    Type(Pattern(), u"b.*"_qs);
    EXPECT_EQ(m_window->Save(), TQErr::Ok);
    EXPECT_TRUE(TemplateNotified());
    CTQSelector stored;
    ASSERT_EQ(m_engine.GetSelectionTemplate(m_template.Oid(), stored), TQErr::Ok);
    // Save has to carry the stored name along with the edited criteria.
    EXPECT_EQ(stored.Properties().Name, u"Names"_qs);
    CTQSelector edited;
    ASSERT_EQ(m_window->Master().StoreSelector(edited), TQErr::Ok);
    // The expected bytes come from the master's own store, so the test needs no copy of the
    // feature's layout.
    EXPECT_EQ(FeatureBytes(stored, FileName), FeatureBytes(edited, FileName));
    // Reset now has to bring back the saved text and not the one first loaded.
    ASSERT_EQ(m_window->Reset(), TQErr::Ok);
    EXPECT_EQ(Pattern().text(), u"b.*"_qs);
}

TEST_F(SelDefWndTest, AMissingTemplateShowsAnEmptySelectorAndSavesNothing) {
    CTQSelector none;
    // Takes the engine's own code for an unknown template. Save before any SetSelector must give
    // the same code.
    const uint32_t missing = m_engine.GetSelectionTemplate(0, none);
    ASSERT_NE(missing, TQErr::Ok);
    EXPECT_EQ(m_window->Save(), missing);

    // Loads the template while it still exists, so that the page holds values which the failing
    // load below has to clear.
    ASSERT_EQ(m_window->SetSelector(m_template.Oid()), TQErr::Ok);
    ASSERT_EQ(m_engine.RemoveSelectionTemplate(m_template.Oid()), TQErr::Ok);
    // Drops any change the removal caused, leaving the check below to see only what Save does.
    Taken();
    EXPECT_NE(m_window->SetSelector(m_template.Oid()), TQErr::Ok);
    EXPECT_FALSE(Names().IsActive());
    EXPECT_TRUE(Pattern().text().isEmpty());
    EXPECT_NE(m_window->Save(), TQErr::Ok);
    EXPECT_FALSE(TemplateNotified());
    // An empty list shows that Save did not create the removed template anew.
    std::vector<uint32_t> ids;
    ASSERT_EQ(m_engine.GetSelectionTemplates(ids), TQErr::Ok);
    EXPECT_TRUE(ids.empty());
}

TEST_F(SelDefWndTest, ARefusedShownPageIsNotSaved) {
    ASSERT_EQ(m_window->SetSelector(m_template.Oid()), TQErr::Ok);
    // The refusal under test is that of the page on screen, so the test would prove nothing with
    // another page current.
    ASSERT_EQ(m_window->Master().Container().CurrentPage(), &Names());
    const QByteArray before = TemplateBytes();
    // The bracket is never closed, which makes the pattern malformed.
    Type(Pattern(), u"[a-"_qs);
    EXPECT_EQ(m_window->Save(), TQErr::Error);
    EXPECT_EQ(m_boxes.size(), 1u);
    EXPECT_FALSE(TemplateNotified());
    EXPECT_EQ(TemplateBytes(), before);
}

TEST_F(SelDefWndTest, ATemplateWithEveryPageIsNotWrittenUnchanged) {
    // The makers have to be in the table before the new window builds its pages; the window from
    // SetUp keeps the pages it already has.
    for (const auto& [key, maker] : m_libraryMakers)
        CSelPageTable::SetMaker(key, maker);
    m_window = std::make_unique<CSelDefWnd>();
    m_window->SetEngine(&m_engine);
    ASSERT_TRUE(m_window->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), m_host.get(), 7));
    CSelDefMaster& master = m_window->Master();
    ASSERT_EQ(master.LoadSelector(CTQSelector()), TQErr::Ok);
    for (CPPSelBase* page : master.Pages())
        page->SetActive(true);
    CTQSelector every;
    // The first store fills the placeholders of refused patterns.
    master.StoreSelector(every);
    // Only this second store must succeed, so the result of the first is not checked.
    ASSERT_EQ(master.StoreSelector(every), TQErr::Ok);
    // Without this check a key missing from both selectors could pass the comparison below as
    // equal.
    for (const SSelPageEntry& entry : CSelPageTable::Fixed())
        ASSERT_TRUE(every.HasSelectorForKey(QString::fromUtf16(entry.key)));
    every.Properties().Name = u"Every page"_qs;
    ASSERT_EQ(m_engine.AddSelectionTemplate(every), TQErr::Ok);
    ASSERT_EQ(m_window->SetSelector(every.Oid()), TQErr::Ok);
    Taken();
    CTQSelector reloaded;
    // Stores the loaded pages before Save, so that a page which changes its bytes on a round trip
    // is named by its key.
    ASSERT_EQ(master.StoreSelector(reloaded), TQErr::Ok);
    for (const SSelPageEntry& entry : CSelPageTable::Fixed()) {
        const QString key = QString::fromUtf16(entry.key);
        EXPECT_EQ(FeatureBytes(reloaded, key).toHex(), FeatureBytes(every, key).toHex()) << key.toStdString();
    }
    EXPECT_EQ(m_window->Save(), TQErr::Ok);
    EXPECT_FALSE(TemplateNotified());
}

// Loading a template, again or another one, leaves exactly the chosen page on screen, with
// the state and values of the template loaded.
TEST_F(SelDefWndTest, EachLoadShowsOnlyTheChosenPage) {
    SSelFileFormat format;
    format.Reset();
    CTQSelector formats;
    formats.Properties().Name = u"Formats"_qs;
    formats.SetFeature(FileFormat, FeatureOf(format));
    CTQSelector none;
    none.Properties().Name = u"None"_qs;
    ASSERT_EQ(m_engine.AddSelectionTemplate(formats), TQErr::Ok);
    ASSERT_EQ(m_engine.AddSelectionTemplate(none), TQErr::Ok);
    // The rows run in order on one window and build on each other: the last expects File Name only
    // because the row before it left that page shown.
    const struct {
        const char* what;
        uint32_t oid;
        QString shownKey;
        bool enabled;
        QString pattern;
    } cases[] = {
        {"names", m_template.Oid(), FileName, true, u"a.*"_qs},
        {"names again", m_template.Oid(), FileName, true, u"a.*"_qs},
        {"formats", formats.Oid(), FileFormat, true, u""_qs},
        {"names after formats", m_template.Oid(), FileName, true, u"a.*"_qs},
        {"no criteria keeps the item", none.Oid(), FileName, false, u""_qs},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(m_window->SetSelector(c.oid), TQErr::Ok) << c.what;
        CSelDefMaster& master = m_window->Master();
        CPPSelBase* shown = master.Container().CurrentPage();
        ASSERT_NE(shown, nullptr) << c.what;
        EXPECT_EQ(shown->GetKey(), c.shownKey) << c.what;
        EXPECT_EQ(shown->isEnabled(), c.enabled) << c.what;
        for (CPPSelBase* page : master.Pages())
            EXPECT_EQ(page->isVisible(), page == shown) << c.what << " " << page->GetKey().toStdString();
        EXPECT_EQ(Pattern().text(), c.pattern) << c.what;
        // The expected pattern doubles as the expected state: an empty one, as in the formats row,
        // means the name criterion is inactive.
        EXPECT_EQ(Names().IsActive(), !c.pattern.isEmpty()) << c.what;
    }
}
