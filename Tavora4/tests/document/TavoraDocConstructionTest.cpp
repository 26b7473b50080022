/*
 * Builds a document directly, without a frame or a database, and checks how its constructor sets
 * up its support objects from the profile and the settings. Each case writes its values first and
 * constructs the document afterwards.
 */
#include "TavoraDocFixture.h"

#include "TQIPTC.h"
#include "TQProfile.h"
#include "TQXMP.h"

namespace {

class TavoraDocConstructionTest : public TavoraDocFixture {};

TEST_F(TavoraDocConstructionTest, ItsSupportObjectsFollowTheProfileAndTheSettings) {
    // The two rows differ in every input. A deferredXMP of 1 must give eWriteToCache, and 2 must
    // give eWriteToFile.
    const struct {
        int twain;
        int codePage;
        int deferredXMP;
        const char16_t* twainLine;
        CTQXMP::EWriteMode mode;
    } cases[] = {
        {1, 1252, 1, u"Failed to initialize TWAIN support", CTQXMP::eWriteToCache},
        {0, 0, 2, u"TWAIN support disabled in registry", CTQXMP::eWriteToFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.twain);
        CTQProfile::WriteInt(u"Settings"_qs, u"EnableTwain"_qs, c.twain);
        CTQProfile::WriteInt(u"Settings\\IPTCEditor"_qs, u"CodePage"_qs, c.codePage);
        Settings().Data.AsyncXMPUpdates = c.deferredXMP;
        Settings().Data.XMPOptions = 0x1F;
        // The log keeps growing through the test, so the check is for one more line than before
        // and not for a total.
        const qsizetype before = m_env.CountInLog(QString::fromUtf16(c.twainLine));
        CTavoraDoc document;
        EXPECT_EQ(m_env.CountInLog(QString::fromUtf16(c.twainLine)), before + 1);
        // A failed start of TWAIN must not change the stored option. The default of -1 would show
        // up if the entry had been removed.
        EXPECT_EQ(CTQProfile::GetInt(u"Settings"_qs, u"EnableTwain"_qs, -1), c.twain);
        // The build puts the IPTC descriptors beside the program, and so beside the tests.
        ASSERT_NE(document.GetIPTC(), nullptr);
        EXPECT_TRUE(document.GetIPTC()->IsInitialized());
        ASSERT_NE(document.GetXMP(), nullptr);
        EXPECT_EQ(document.GetXMP()->WriteMode, c.mode);
        EXPECT_EQ(document.GetXMP()->IPTC, document.GetIPTC());
        EXPECT_EQ(document.GetXMP()->LoadOptions, Settings().GetXMPLoadOptions());
        EXPECT_EQ(document.GetXMP()->StoreOptions, Settings().GetXMPStoreOptions());
        EXPECT_EQ(document.GetWinEngine(), &document.m_WinEngine);
        EXPECT_EQ(document.GetOneClickStore(), document.m_WinEngine.GetOCC());
    }
    EXPECT_EQ(m_env.CountInLog(u"Failed to initialize IPTC support"_qs), 0);
    // Two cases construct one document each, which makes two of these lines.
    EXPECT_EQ(m_env.CountInLog(u"Appfolder: "_qs + CTavoraApp::GetAppFolder() + u", Personal Folder: "_qs +
                               CTavoraApp::GetAppDataFolder()),
              2);
}

} // namespace
