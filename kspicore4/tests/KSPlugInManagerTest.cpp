/*
 * Tests the plug-in manager, which maps file extensions from the configuration to plug-in objects
 * and keeps icons by extension. A test writes a configuration, starts the manager and then looks
 * up extensions; Startup has to come after WriteConfig, since it reads what was written. Objects
 * belong to the thread that asks for them, so several tests use a second thread and count the live
 * objects of a test library. The log and the list of loaded libraries show what happened behind a
 * look-up.
 */
#include "KSPICoreTestSupport.h"
#include "KSPIFileFormat.h"
#include "KSPIP.h"

#include <future>
#include <thread>

namespace {

class KSPlugInManagerTest : public KSPICoreTestBase {
protected:
    // A null plug-in gives an empty string, so a failed look-up shows as a mismatch and not as a
    // crash.
    QString IdOf(KSPIFileFormat* plugin) { return plugin ? plugin->GetInfo()->ID : QString(); }
    QString TestLibrary() const { return PlugInFolder() + QStringLiteral("KSPITEST.tqpi"); }

    // The test's own manager, not the one from Instance(), so nothing from a Startup carries over
    // to the next test.
    TestManager m_manager;
};

TEST_F(KSPlugInManagerTest, ExtensionsAreTrimmedUpperCasedAndGivenTheirDot) {
    WriteConfig(ConfigXml(FormatXml("JPEG", ".jpg") + FormatXml("RAW", "raw") +
                          FormatXml("TGZ", ".tar.gz")));
    ASSERT_TRUE(m_manager.Startup(&m_log, PlugInFolder()));
    // Only the text looked up is normalised: " jpg " becomes ".JPG" and matches. The format
    // configured as "raw" is kept as "RAW" without a dot, while a look-up of "raw" gets one, so it
    // can't be found even though the list below shows it. "tar.gz" already contains a dot and is
    // not found without the leading one.
    struct {
        const char16_t* extension;
        bool supported;
    } const cases[] = {{u" jpg ", true}, {u".JPG", true},  {u"\t.Jpg ", true},
                       {u"raw", false},  {u"RAW", false},  {u" .tar.gz", true}, {u"tar.gz", false},
                       {u"", false},     {u".png", false}};
    for (const auto& c : cases) {
        const QString extension = QString::fromUtf16(c.extension);
        EXPECT_EQ(m_manager.IsSupportedExtension(extension), c.supported) << extension.toStdString();
        EXPECT_EQ(m_manager.GetPlugInForExtension(extension) != nullptr, c.supported)
            << extension.toStdString();
    }
    EXPECT_EQ(m_manager.GetPlugInForExtension(u" jpg "_qs), m_manager.GetPlugInForExtension(u".JPG"_qs));
    // The stale entry shows that the list is replaced, not added to.
    std::vector<QString> list{u"stale"_qs};
    m_manager.GetExtensionList(list);
    EXPECT_EQ(list, (std::vector<QString>{u".JPG"_qs, u".TAR.GZ"_qs, u"RAW"_qs}));
}

TEST_F(KSPlugInManagerTest, TheMapTakesTheLaterFormatAndTheIdLookUpTheEarlier) {
    // Both formats claim .tif. The plug-in look-up must give the second one's KSPITEST, the ID
    // look-up the first one's TIFA, so the two calls can answer with different formats for one
    // extension.
    WriteConfig(ConfigXml(FormatXml("TIFA", ".tif", nullptr, "first") +
                          FormatXml("TIFB", ".tif;.tiff", "KSPITEST", "second")));
    ASSERT_TRUE(m_manager.Startup(&m_log, PlugInFolder()));
    EXPECT_EQ(IdOf(m_manager.GetPlugInForExtension(u".TIF"_qs)), u"KSPITEST");
    QString id = u"unchanged"_qs, cls = u"unchanged"_qs;
    ASSERT_TRUE(m_manager.GetFormatIDFromExtension(u"tif"_qs, id, cls));
    EXPECT_EQ(id, u"TIFA");
    EXPECT_EQ(cls, u"first");
    // Filled again so that a failed look-up can be seen to leave both outputs as they were.
    id = cls = u"unchanged"_qs;
    EXPECT_FALSE(m_manager.GetFormatIDFromExtension(u".png"_qs, id, cls));
    EXPECT_EQ(id, u"unchanged");
    EXPECT_EQ(cls, u"unchanged");
}

TEST_F(KSPlugInManagerTest, EachThreadGetsItsOwnObjectsUntilItSignsOff) {
    TestPlugInControl control;
    WriteConfig(StandardConfig());
    ASSERT_TRUE(m_manager.Startup(&m_log, PlugInFolder()));
    KSPIFileFormat* jpeg = m_manager.GetPlugInForExtension(u".jpg"_qs);
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(IdOf(jpeg), u"TQIMGPI");
    EXPECT_EQ(m_manager.GetPlugInForExtension(u".JPEG"_qs), jpeg);
    EXPECT_EQ(IdOf(m_manager.GetPlugInForExtension(u".mp3"_qs)), u"KSPIMM");
    ASSERT_NE(m_manager.GetPlugInForExtension(u".tst"_qs), nullptr);
    EXPECT_EQ(m_manager.GetPlugInForExtension(u".blk"_qs), m_manager.GetPlugInForExtension(u".tst"_qs));
    // .tst and .blk share one object, so the count is 1 and not 2.
    EXPECT_EQ(control.LiveInstances(), 1);

    std::thread::id otherId;
    std::thread other([&] {
        // Noted inside the thread, because a std::thread no longer has its ID once it is joined.
        otherId = std::this_thread::get_id();
        EXPECT_NE(m_manager.GetPlugInForExtension(u".jpg"_qs), jpeg);
        EXPECT_NE(m_manager.GetPlugInForExtension(u".tst"_qs), nullptr);
    });
    other.join();
    // The end of a thread does not release its objects. They live on until SignOffThread is called
    // with its ID, which may be done from another thread.
    EXPECT_EQ(control.LiveInstances(), 2);
    m_manager.SignOffThread(otherId);
    EXPECT_EQ(control.LiveInstances(), 1);
    EXPECT_EQ(m_manager.GetPlugInForExtension(u".jpg"_qs), jpeg);

    // Signing off does not bar a thread: its next look-up builds a new object.
    m_manager.SignOffThread(std::this_thread::get_id());
    EXPECT_EQ(control.LiveInstances(), 0);
    EXPECT_NE(m_manager.GetPlugInForExtension(u".tst"_qs), nullptr);
    EXPECT_EQ(control.LiveInstances(), 1);
}

TEST_F(KSPlugInManagerTest, ALibraryLoadsPerThreadAndClosesWhenItsLastObjectGoes) {
    WriteConfig(StandardConfig());
    ASSERT_TRUE(m_manager.Startup(&m_log, PlugInFolder()));
    // Startup alone loads no library; the first look-up does.
    EXPECT_FALSE(IsLibraryLoaded(TestLibrary()));
    ASSERT_NE(m_manager.GetPlugInForExtension(u".tst"_qs), nullptr);
    EXPECT_TRUE(IsLibraryLoaded(TestLibrary()));
    EXPECT_EQ(LogText().count(u"Loading plug-in "_qs + TestLibrary()), 1);
    // launch::async forces a thread of its own, and get() waits for it. The second log line shows
    // that loading is done for each thread, even though the library is already in memory.
    std::async(std::launch::async, [&] { m_manager.GetPlugInForExtension(u".tst"_qs); }).get();
    EXPECT_EQ(LogText().count(u"Loading plug-in "_qs + TestLibrary()), 2);

    // Neither thread has signed off, so Shutdown has to drop the objects of both before the
    // library can close.
    EXPECT_TRUE(m_manager.Shutdown());
    EXPECT_FALSE(IsLibraryLoaded(TestLibrary()));
    EXPECT_FALSE(m_manager.IsSupportedExtension(u".tst"_qs));
}

TEST_F(KSPlugInManagerTest, LibrariesThatGiveNoObjectAreRefusedAndClosed) {
    TestPlugInControl control;
    // "../OUTSIDE" would name a real library beside the plug-in folder.
    QFile::link(QStringLiteral(TAVORA_TEST_PLUGINS "/KSPITEST.tqpi"),
                m_folder.Path(u"OUTSIDE.tqpi"));
    // Three ways to fail: a library that gives no object, one that does not exist, and a name that
    // leads out of the plug-in folder. The last format is sound and serves for the factory test
    // below.
    WriteConfig(ConfigXml(FormatXml("NOEXP", ".nx", "KSPINOEXP") +
                          FormatXml("MISSING", ".ms", "KSPIGONE") +
                          FormatXml("ESCAPE", ".esc", "../outside") +
                          FormatXml("TEST", ".tst", "KSPITEST")));
    ASSERT_TRUE(m_manager.Startup(&m_log, PlugInFolder()));

    for (const char16_t* extension : {u".nx", u".ms", u".esc"}) {
        EXPECT_EQ(m_manager.GetPlugInForExtension(QString::fromUtf16(extension)), nullptr);
        EXPECT_TRUE(LogText().contains(u"KSPIMgr: No plug-in for extension '"_qs +
                                       QString::fromUtf16(extension) + u"'"_qs));
    }
    EXPECT_FALSE(IsLibraryLoaded(PlugInFolder() + QStringLiteral("KSPINOEXP.tqpi")));
    EXPECT_TRUE(LogText().contains(u"Loading failed for plug-in "_qs + PlugInFolder() +
                                   QStringLiteral("../OUTSIDE.tqpi")));
    // OUTSIDE is a link to the test library, so an object made through it would be counted here.
    EXPECT_EQ(control.LiveInstances(), 0);

    // The library now loads but its factory returns null. That result must not be kept, or the
    // same thread would still get null once the factory works again.
    control.SetFactoryNull(true);
    EXPECT_EQ(m_manager.GetPlugInForExtension(u".tst"_qs), nullptr);
    control.SetFactoryNull(false);
    EXPECT_NE(m_manager.GetPlugInForExtension(u".tst"_qs), nullptr); // nothing was cached
}

TEST_F(KSPlugInManagerTest, StartupTwiceEqualsOnceAndShutdownWithoutStartupDoesNothing) {
    EXPECT_TRUE(m_manager.Shutdown());
    WriteConfig(StandardConfig());
    ASSERT_TRUE(m_manager.Startup(&m_log, PlugInFolder()));
    std::vector<QString> once, twice;
    m_manager.GetExtensionList(once);
    ASSERT_TRUE(m_manager.Startup(&m_log, PlugInFolder()));
    m_manager.GetExtensionList(twice);
    EXPECT_EQ(once, twice);
    // A second Startup that added to the map or emptied it would show here or in the comparison
    // above.
    EXPECT_EQ(once.size(), 7u);
    EXPECT_EQ(m_manager.Folder(), PlugInFolder());
}

TEST_F(KSPlugInManagerTest, ABrokenConfigurationLeavesNoExtensionButKeepsTheFormatsRead) {
    WriteConfig(StandardConfig());
    ASSERT_TRUE(m_manager.Startup(&m_log, PlugInFolder()));
    WriteConfig("<kspiconfig><formats><format id=\"X\"");
    // Startup reports success although the file can't be parsed; the error appears in the log
    // only.
    EXPECT_TRUE(m_manager.Startup(&m_log, PlugInFolder()));
    EXPECT_TRUE(LogText().contains(u"Error while parsing the plug-in configuration file: 'Error in "
                                   u"configuration file, line 1: "));
    EXPECT_FALSE(m_manager.IsSupportedExtension(u".jpg"_qs));
    EXPECT_EQ(m_manager.GetPlugInForExtension(u".jpg"_qs), nullptr);
    QString id, cls;
    // The broken file names no mp3, so this answer comes from the formats of the first Startup.
    // The two look-ups differ here: the extension map is empty while the format list is still
    // filled.
    EXPECT_TRUE(m_manager.GetFormatIDFromExtension(u".mp3"_qs, id, cls));
    EXPECT_EQ(cls, u"mp3");
}

// Hands out a new icon on every call, so that the cache shows.
class CountingIconManager : public TestManager {
public:
    int calls = 0;

protected:
    QImage GetAssociatedIcon(const QString&, bool large) override {
        QImage icon(large ? 32 : 16, large ? 32 : 16, QImage::Format_ARGB32);
        // The shade of red depends on the number of the call, so an icon fetched a second time
        // would not equal the first.
        icon.fill(QColor(++calls * 40, 0, 0));
        return icon;
    }
};

TEST_F(KSPlugInManagerTest, IconsAreKeptByExtensionAndDrawnCentredAtLeastAtIconSize) {
    CountingIconManager manager;
    QImage first, second, bare;
    ASSERT_TRUE(manager.GetIcon(m_folder.Path(u"a.doc"), first));
    ASSERT_TRUE(manager.GetIcon(m_folder.Path(u"b.DOC"), second));
    EXPECT_EQ(first, second);
    ASSERT_TRUE(manager.GetIcon(m_folder.Path(u"README"), bare));
    ASSERT_TRUE(manager.GetIcon(m_folder.Path(u"LICENSE"), bare));
    // Four files, two calls: .doc and .DOC share one icon, and so do the two names without an
    // extension.
    EXPECT_EQ(manager.calls, 2);

    // Each side is the larger of the size asked for and the icon's 32, taken separately: 20 x 40
    // gives 32 x 40.
    struct {
        CSize asked;
        int width, height;
    } const cases[] = {{{16, 16}, 32, 32}, {{0, 0}, 32, 32}, {{64, 48}, 64, 48}, {{20, 40}, 32, 40}};
    for (const auto& c : cases) {
        KSPIP image;
        ASSERT_TRUE(manager.GetIcon(m_folder.Path(u"c.doc"), &image, c.asked, 0x00FFFFFF));
        EXPECT_EQ(image.Width(), c.width);
        EXPECT_EQ(image.Height(), c.height);
    }
    // Still 2: the drawing overload takes its icon from the same store, whatever size is asked
    // for.
    EXPECT_EQ(manager.calls, 2);
}

TEST_F(KSPlugInManagerTest, EveryFileGetsAnIconOfTheSystemSize) {
    QImage icon;
    // No file of this name is created here, and the call must still succeed with an icon of full
    // size.
    ASSERT_TRUE(m_manager.GetIcon(m_folder.Path(u"unknown.zzqq"), icon));
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_FALSE(icon.isNull());
}

} // namespace
