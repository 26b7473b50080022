/*
 * Loads a test match plug-in into the engine and checks the page that the master makes for it,
 * from header texts and configure button to the bytes it stores. MakeWith sets the module's state,
 * loads the module and shows the page; LoadFeature then sends hand-built bytes through the master
 * and StoredBytes reads back the result. Test and plug-in share the module's state, so a test can
 * change the answers and read the call counts while the page exists. Wherever the plug-in list is
 * emptied, the master is destroyed first.
 */
#include "SimilarityPageFixture.h"

#include "TQMatchPlugIn.h"
#include "TestPlugInModule.h"
#include "pages/PPSelPropsPlugIn.h"

#include <QLabel>
#include <QPushButton>

// The page of a loaded match plug-in in the master: the header it shows, the configure
// button, the settings it loads, configures and stores, what asks for the originals, and
// damaged features.
class PlugInPageTest : public SimilarityPageTest {
protected:
    using P = CPPSelPropsPlugIn;
    static inline const QString Key = QStringLiteral("TQSELPlugInTestMatch");
    static inline const QString Title = QStringLiteral("Test matcher");

    void SetUp() override {
        SimilarityPageTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so the failure has
        // to be asked for here.
        if (HasFatalFailure())
            return;
        // The maker table is static and outlives the test; the replaced maker is kept for TearDown
        // to put back.
        m_previousMaker = CSelPageTable::SetPlugInMaker(&CPPSelPropsPlugIn::Make);
    }
    void TearDown() override {
        m_master.reset();
        m_engine.GetMatchPlugIns().clear();
        CSelPageTable::SetPlugInMaker(std::move(m_previousMaker));
        SimilarityPageTest::TearDown();
    }
    // The plug-in loaded as the module is told, and a master showing its page.
    void MakeWith(const std::function<void(STestPlugInState&)>& set = {}) {
        // Flags, version and texts must be in place before Load, since the page shows what the
        // module reports.
        if (set)
            set(*m_module);
        auto host = std::make_unique<CTQMatchPlugIn>();
        ASSERT_TRUE(host->Load(m_engine, m_module.Path()));
        m_engine.GetMatchPlugIns().push_back(std::move(host));
        MakeShowing(Limits);
        ASSERT_EQ(m_master->LoadSelector(CTQSelector()), TQErr::Ok);
        ShowPlugIn();
    }
    void ShowPlugIn() {
        // The item is found by its title, so a test whose plug-in reports another title sets
        // m_title before MakeWith.
        QTreeWidgetItem* item = Item(*m_master, m_title);
        ASSERT_NE(item, nullptr);
        m_master->Tree().setCurrentItem(item);
        QApplication::processEvents();
    }
    P& Page() { return PageOf<P>(); }
    QLabel& Text(uint32_t id) { return Control<QLabel>(Page(), id); }
    QPushButton& Configure() { return Control<QPushButton>(Page(), P::ConfigureId); }
    // The feature: common part, version 16, byte count, bytes.
    static QByteArray Feature(bool needsOriginals, const QByteArray& settings) {
        // The hex text gives the bytes 10 00, which is 16 with the low byte first. Settings of
        // "abc" add a count of 3 and then the three bytes.
        return Common(true, needsOriginals, 0) + QByteArray::fromHex("1000") + Int(int32_t(settings.size())) + settings;
    }
    void LoadFeature(const QByteArray& bytes) {
        ASSERT_EQ(m_master->LoadSelector(SelectorWith(Key, bytes)), TQErr::Ok);
        QApplication::processEvents();
    }

    TestPlugInModule m_module;
    QString m_title = Title;
    CSelPageTable::PlugInMaker m_previousMaker;
};

TEST_F(PlugInPageTest, TheHeaderShowsTheVersionAndTheButtonFollowsTheFlags) {
    struct SCase {
        uint32_t flags;
        uint16_t version;
        const char* shown;
        bool button;
    };
    // The high byte is the major version and the low byte the minor one, both shown in decimal:
    // 0x0201 gives 2.1, 0x0A00 gives 10.0 and 0x00FF gives 0.255.
    const SCase cases[] = {
        {0, 0x0201, "Version 2.1", true},
        {tagTQMPIInfoHeader::FlagNoConfigure, 0x0A00, "Version 10.0", false},
        {tagTQMPIInfoHeader::FlagNoConfigure | tagTQMPIInfoHeader::FlagBitmapOption, 0x00FF, "Version 0.255", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.shown);
        m_master.reset();
        m_engine.GetMatchPlugIns().clear();
        MakeWith([&](STestPlugInState& s) {
            s.Flags = c.flags;
            s.Version = c.version;
        });
        EXPECT_EQ(Page().GetKey(), Key);
        EXPECT_EQ(m_master->Caption().CaptionText(), Title);
        EXPECT_EQ(Text(P::VersionId).text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(Text(P::CompanyId).text(), u"Tavora tests"_qs);
        EXPECT_EQ(Text(P::InfoText1Id).text(), u"Counts its calls"_qs);
        EXPECT_EQ(Text(P::InfoText2Id).text(), u"Answers as told"_qs);
        // isHidden reports the button's own hiding, whatever the state of its parents. The page
        // starts switched off, so even a button that is offered is disabled until the first
        // Enable; the second one switches the page off again.
        EXPECT_EQ(Configure().isHidden(), !c.button);
        EXPECT_FALSE(Configure().isEnabled());
        Enable();
        EXPECT_EQ(Configure().isEnabled(), c.button);
        Enable();
        EXPECT_FALSE(Configure().isEnabled());
    }
}

TEST_F(PlugInPageTest, AnEmptySettingsBlockLoadsAndStoresAsItWas) {
    MakeWith();
    LoadFeature(Feature(false, {}));
    EXPECT_EQ(Page().Settings().Size(), 0u);
    EXPECT_EQ(StoredBytes(Key).toHex(), Feature(false, {}).toHex());
}

TEST_F(PlugInPageTest, AConfirmedConfigurationIsStoredAndAFailingOneChangesNothing) {
    MakeWith();
    LoadFeature(Feature(false, "abc"));
    ShowPlugIn();
    // The count of 1 below shows that the module was really called before it threw. The settings
    // stay "abc" and the button stays enabled, so the same page can be configured again.
    m_module->ThrowInConfigure = true;
    Click(Configure());
    EXPECT_EQ(m_module->Configure, 1);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(Page().Settings().Data()), int(Page().Settings().Size())),
              "abc");
    EXPECT_TRUE(LogText().contains(u"test plug-in configuration failure"_qs));
    EXPECT_TRUE(Configure().isEnabled());
    EXPECT_EQ(StoredBytes(Key).toHex(), Feature(false, "abc").toHex());

    m_module->ThrowInConfigure = false;
    Click(Configure());
    EXPECT_EQ(m_module->Configure, 2);
    EXPECT_EQ(StoredBytes(Key).toHex(), Feature(false, "changed").toHex());
}

TEST_F(PlugInPageTest, ASecondTypePageSwitchedOnUnshownAsksForTheOriginals) {
    MakeWith([](STestPlugInState& s) { s.Type = 2; });
    // Limits is selected before and after the load, so the plug-in's page is out of sight when it
    // is switched on.
    Show(Limits);
    ASSERT_EQ(m_master->LoadSelector(CTQSelector()), TQErr::Ok);
    Show(Limits);
    ASSERT_FALSE(Page().isVisible());
    ASSERT_FALSE(Page().NeedsOriginals());
    Page().SetActive(true);
    CTQSelector out;
    ASSERT_EQ(m_master->StoreSelector(out), TQErr::Ok);
    const QByteArray expected = Feature(true, {});
    // The comparison covers the common part, the version and the zero count; bytes after them are
    // not looked at.
    EXPECT_EQ(FeatureBytes(out, Key).left(expected.size()).toHex(), expected.toHex());
    EXPECT_TRUE(out.Properties().NeedsOriginals);
}

TEST_F(PlugInPageTest, HeaderTextsAreShownAsTheyAreAndNoLongerThanTheirFields) {
    MakeWith([](STestPlugInState& s) { s.CompanyInfo = u"<b>Acme</b><img src=logo.png>"; });
    EXPECT_EQ(Text(P::CompanyId).text(), u"<b>Acme</b><img src=logo.png>"_qs);
    // With Qt's default AutoText a label would render the tags in the company text as markup.
    for (const uint32_t id : {P::CompanyId, P::VersionId, P::InfoText1Id, P::InfoText2Id})
        EXPECT_EQ(Text(id).textFormat(), Qt::PlainText);
    // Grabbing the page paints it, so the drawing code runs with the markup text too.
    const QImage shown = Page().grab().toImage();
    EXPECT_FALSE(shown.isNull());

    m_master.reset();
    m_engine.GetMatchPlugIns().clear();
    // With unterminated fields the title ends at 33 characters, and ShowPlugIn has to look for
    // exactly that text.
    m_title = QString(33, u'A');
    MakeWith([](STestPlugInState& s) { s.Unterminated = true; });
    EXPECT_EQ(Text(P::CompanyId).text(), QString(257, u'A'));
    EXPECT_EQ(Text(P::InfoText1Id).text(), QString(257, u'A'));
    EXPECT_EQ(Text(P::InfoText2Id).text(), QString(1410, u'A'));
}

TEST_F(PlugInPageTest, DamagedPlugInFeaturesEndWithACode) {
    MakeWith();
    const qsizetype own = CommonSize();
    // The version begins at own and takes two bytes, so the byte count begins at own + 2.
    LoadDamaged(Key, Feature(false, "settings"), Limits, {own, own + 2});
}
