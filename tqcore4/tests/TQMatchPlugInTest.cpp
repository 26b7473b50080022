/*
 * Drives CTQMatchPlugIn, the host side of a matching plug-in, against a test module whose shared
 * state sets its answers and counts its calls. Load resolves the entry points, reads the
 * information header and initialises the module. After that a blob file can be created or opened,
 * and image calls go through the host to the plug-in, which reaches its blobs through callbacks in
 * the init record. The tests check the answer codes, the log lines and that shutdown happens once.
 */
#include "EngineTestDatabase.h"
#include "TestPlugInModule.h"

#include "TQMPISettings.h"
#include "TQMatchPlugIn.h"

#include <cmath>
#include <functional>

namespace {

// Hosts are created in the test bodies and are gone before the fixture's members, so the module's
// counters can still be read after a host has been freed.
class MatchPlugInTest : public EngineDatabaseTest {
protected:
    std::unique_ptr<CTQMatchPlugIn> Loaded() {
        auto host = std::make_unique<CTQMatchPlugIn>();
        EXPECT_TRUE(host->Load(&m_engine, m_module.Path()));
        return host;
    }
    std::unique_ptr<CTQMatchPlugIn> WithBlobFile() {
        auto host = Loaded();
        EXPECT_TRUE(host->CreateDB(m_dir.Path(u"plugin.mpi")));
        return host;
    }
    // Counts over the whole log text, so a result covers all hosts the test has used up to that
    // point.
    int Occurrences(const QString& text) { return int(LogText().count(text)); }

    TestPlugInModule m_module;
};

} // namespace

TEST_F(MatchPlugInTest, LoadFillsTheInitRecordAndReadsTheHeader) {
    auto host = Loaded();
    EXPECT_EQ(m_module->GetInfo, 1);
    EXPECT_EQ(m_module->Initialize, 1);
    const tagTQMPIInit* init = m_module->Init;
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(init->Size, 120u);
    EXPECT_EQ(init->Version, 16);
    // The record carries the host's address, and the callbacks later find their host through this
    // field.
    EXPECT_EQ(init->Host, host.get());
    EXPECT_TRUE(std::all_of(std::begin(init->Reserved), std::end(init->Reserved), [](unsigned char b) { return b == 0; }));
    // The host puts its own prefix TQSELPlugIn in front of the id that the module reports.
    EXPECT_EQ(host->GetUnqiueID(), "TQSELPlugInTestMatch");
    EXPECT_EQ(host->InfoVersion(), 0x0302);
    EXPECT_EQ(host->DisplayName(), "Test matcher");
    EXPECT_EQ(host->InfoText2(), "Answers as told");
    const QString log = LogText();
    EXPECT_TRUE(log.contains("TQMPI: Loading plug-in DLL " + m_module.Path()));
    EXPECT_TRUE(log.contains("TQMPI: Done"));
}

// Each refusal names its reason; a five-character id is enough.
TEST_F(MatchPlugInTest, RefusesModulesThatDescribeThemselvesBadly) {
    struct Case {
        std::function<void(STestPlugInState&)> Set;
        const char* Message; // null: accepted
    };
    const Case cases[] = {
        {[](STestPlugInState& s) { s.UniqueID = u"abcd"; },
         "TQMPI: Unique ID is empty or too short. Must be 5 characters minumum!"},
        {[](STestPlugInState& s) { s.UniqueID = u"abcde"; }, nullptr},
        {[](STestPlugInState& s) { s.Type = 3; }, "TQMPI: Unknown plug-in type!"},
        {[](STestPlugInState& s) { s.Type = 2; }, nullptr},
        {[](STestPlugInState& s) { s.GetInfoResult = 0; }, "TQMPI: Failed to get information header!"},
        {[](STestPlugInState& s) { s.InitializeResult = 0; }, "TQMPI: Failed to initialize!"},
    };
    for (const Case& c : cases) {
        *m_module = STestPlugInState();
        // The state has just been reset to its defaults, so each case differs from a good module
        // in one point only.
        c.Set(*m_module);
        CTQMatchPlugIn host;
        // GoogleTest prints a null message as (null), so the accepted cases can be streamed as
        // well.
        EXPECT_EQ(host.Load(&m_engine, m_module.Path()), c.Message == nullptr) << c.Message;
        if (c.Message) {
            // The refused cases expect different messages, so one case cannot pass on a line
            // logged by another.
            EXPECT_TRUE(LogText().contains(c.Message)) << c.Message;
        }
    }
}

TEST_F(MatchPlugInTest, ModuleLackingMatchFinishIsRefusedAfterEveryOtherEntry) {
    TestPlugInModule partial(TQCORE4_TEST_PLUGIN_NOFINISH);
    CTQMatchPlugIn host;
    EXPECT_FALSE(host.Load(&m_engine, partial.Path()));
    // A single such line in the log means that the other entries were found before the refusal.
    EXPECT_EQ(Occurrences("not found!"), 1);
    EXPECT_EQ(Occurrences("TQMPI: Procedure TQMPI_MatchFinish not found!"), 1);
    EXPECT_EQ(partial->Initialize, 0);
    EXPECT_EQ(host.Shutdown(), 1); // loaded, never initialised
}

// Only an absolute path is loaded; nothing is searched for.
TEST_F(MatchPlugInTest, RelativeOrMissingPathsAreNotLoaded) {
    const QString name = m_module.Path().section('/', -1);
    // The bare name could be looked up in the system's library directories and ./ depends on the
    // current directory, so both are refused although the file exists. The third path names a file
    // that does not.
    for (const QString& path : {name, "./" + name, m_dir.Path(u"none.so")}) {
        CTQMatchPlugIn host;
        EXPECT_FALSE(host.Load(&m_engine, path)) << path.toStdString();
        EXPECT_FALSE(host.IsLoaded());
    }
    EXPECT_EQ(Occurrences("TQMPI: Failed"), 3);
}

TEST_F(MatchPlugInTest, UnterminatedHeaderTextsAreReadWithinTheirFields) {
    // Has to be set before loading, because the header is read during Load.
    m_module->Unterminated = true;
    auto host = Loaded();
    // Eleven characters are the host's prefix, the other 101 the full id field. The sizes below
    // are likewise whole fields: without a terminating null, reading stops at the end of the
    // field.
    EXPECT_EQ(host->GetUnqiueID().size(), 11 + 101);
    EXPECT_EQ(host->DisplayName().size(), 33);
    EXPECT_EQ(host->CompanyInfo().size(), 257);
    EXPECT_EQ(host->InfoText1().size(), 257);
    EXPECT_EQ(host->InfoText2().size(), 1410);
}

TEST_F(MatchPlugInTest, BlobsThroughTheHostAndItsCallbacks) {
    auto host = WithBlobFile();
    // The module answers this call by storing a blob of four 32-bit values for the image, the last
    // of them the Oid; the size of 16 and the 5 below come from there.
    EXPECT_EQ(host->AddImage(5, nullptr), 1);
    uint32_t size = 0;
    EXPECT_EQ(host->GetBlobSize(5, size), 1);
    EXPECT_EQ(size, 16u);
    uint32_t blob[4] = {};
    EXPECT_EQ(host->GetBlob(5, blob, sizeof blob), 1);
    EXPECT_EQ(blob[3], 5u);
    // 103 means that no blob exists for the Oid, while 104 below says that the buffer is too
    // small.
    EXPECT_EQ(host->GetBlob(6, blob, sizeof blob), 103);

    // A buffer too small for the blob is left as it was.
    unsigned char small[8];
    std::fill(std::begin(small), std::end(small), 0xAB);
    EXPECT_EQ(host->GetBlob(5, small, sizeof small), 104);
    EXPECT_TRUE(std::all_of(std::begin(small), std::end(small), [](unsigned char b) { return b == 0xAB; }));

    tagTQMPIInit* init = m_module->Init;
    // Callbacks take the address of the record's Host field and not the host pointer itself. A
    // null there gives 100, and a null buffer or a size of 0 gives 101.
    EXPECT_EQ(init->GetBlob(&init->Host, 5, small, sizeof small), 104);
    EXPECT_EQ(init->GetBlob(&init->Host, 5, nullptr, 16), 101);
    EXPECT_EQ(init->GetBlob(&init->Host, 5, blob, 0), 101);
    EXPECT_EQ(init->GetBlobSize(&init->Host, 5, nullptr), 101);
    EXPECT_EQ(init->SetBlob(&init->Host, 7, blob, 0), 101);
    EXPECT_EQ(init->GetBlobSize(nullptr, 5, &size), 100);
    EXPECT_EQ(init->GetBlobSize(&init->Host, 5, &size), 1);
    void* block = init->Alloc(32);
    EXPECT_NE(block, nullptr);
    init->Free(block);
    // Freeing null has to be allowed, as with the C library's free.
    init->Free(nullptr);

    // The plug-in's answer comes back; the blob goes with the file.
    EXPECT_EQ(host->RemoveImage(5), 5);
    EXPECT_EQ(host->GetBlobSize(5, size), 103);
    EXPECT_EQ(m_module->RemoveImage, 1);
}

TEST_F(MatchPlugInTest, ReadOnlyBlobFileRefusesChangesWithoutCallingThePlugIn) {
    const QString path = m_dir.Path(u"plugin.mpi");
    {
        // The inner block ends this host and closes its file before the same file is opened
        // read-only.
        auto host = WithBlobFile();
        EXPECT_EQ(host->AddImage(5, nullptr), 1);
    }
    auto host = Loaded();
    ASSERT_TRUE(host->OpenDB(path, true));
    // The counter already includes the call made while the file was writable, so the later check
    // compares with this value instead of 0.
    const int before = m_module->AddImage;
    EXPECT_EQ(host->AddImage(6, nullptr), 17001);
    EXPECT_EQ(host->UpdateImage(6, nullptr), 17001);
    EXPECT_EQ(host->RemoveImage(5), 17001);
    EXPECT_EQ(m_module->AddImage, before);
    EXPECT_EQ(m_module->RemoveImage, 0);
    uint32_t size = 0;
    EXPECT_EQ(host->GetBlobSize(5, size), 1);
    // Writing a blob directly is refused with 104, whereas the image calls answer 17001 before the
    // module is reached.
    EXPECT_EQ(host->SetBlob(6, "x", 1), 104);
}

TEST_F(MatchPlugInTest, WithoutAModuleEveryCallAnswersNotLoaded) {
    CTQMatchPlugIn host;
    uint32_t size = 0;
    char buffer[4];
    CTQMPISettings settings;
    float value = 0;
    // 2 is the host's own answer for a missing module and is given even by Shutdown; a module that
    // is loaded but not initialised gives 1 there.
    EXPECT_EQ(host.GetBlobSize(1, size), 2);
    EXPECT_EQ(host.GetBlob(1, buffer, sizeof buffer), 2);
    EXPECT_EQ(host.SetBlob(1, buffer, sizeof buffer), 2);
    EXPECT_EQ(host.AddImage(1, nullptr), 2);
    EXPECT_EQ(host.RemoveImage(1), 2);
    EXPECT_EQ(host.MatchPrepare(settings, {1}), 2);
    EXPECT_EQ(host.Match(1, 2, value), 2);
    EXPECT_EQ(host.MatchFinish(), 2);
    EXPECT_EQ(host.Configure(nullptr, settings), 2);
    EXPECT_EQ(host.Shutdown(), 2);
    EXPECT_FALSE(host.CreateDB(m_dir.Path(u"none.mpi")));
    EXPECT_FALSE(host.HasDB());
}

TEST_F(MatchPlugInTest, ShutdownOnceThenOneAndNoSecondShutdownWhenFreed) {
    auto host = Loaded();
    // 7 is the module's answer. The second call answers 1 without reaching the module, and neither
    // does the destructor, so the counter stays at 1.
    EXPECT_EQ(host->Shutdown(), 7);
    EXPECT_EQ(host->Shutdown(), 1);
    host.reset();
    EXPECT_EQ(m_module->Shutdown, 1);
    EXPECT_EQ(Occurrences("TQMPI: Freeing plug-in DLL " + m_module.Path()), 1);
}

TEST_F(MatchPlugInTest, FreeingAnInitialisedPlugInShutsItDown) {
    // No explicit Shutdown here: the destructor makes the call if it is still due.
    Loaded().reset();
    EXPECT_EQ(m_module->Shutdown, 1);
}

// The settings change only on 1; the plug-in's own answer is returned either way.
TEST_F(MatchPlugInTest, ConfigureKeepsTheSettingsUnlessAccepted) {
    auto host = Loaded();
    for (int32_t answer : {0, 9, 1}) {
        m_module->ConfigureResult = answer;
        // New settings in each round, so a change made for one answer cannot show up in the next.
        CTQMPISettings settings;
        ASSERT_TRUE(settings.SetData("orig", 4));
        EXPECT_EQ(host->Configure(nullptr, settings), answer);
        const QByteArray bytes(reinterpret_cast<const char*>(settings.Data()), int(settings.Size()));
        // Only 1 counts as accepted. 9 is not zero either, but the original bytes must stay.
        EXPECT_EQ(bytes, answer == 1 ? "changed" : "orig") << answer;
    }
}

TEST_F(MatchPlugInTest, ExceptionFromThePlugInGivesThreeAndIsLogged) {
    auto host = Loaded();
    m_module->ThrowInMatch = true;
    float value = 0;
    // The exception must not leave the host: it becomes the answer 3, and its text goes to the
    // log.
    EXPECT_EQ(host->Match(1, 2, value), 3);
    EXPECT_TRUE(LogText().contains("test plug-in failure"));
    m_module->ThrowInMatch = false;
    // The host stays usable after the exception, and the module's own answer of 200 and its value
    // come through again.
    EXPECT_EQ(host->Match(1, 2, value), 200);
    EXPECT_FLOAT_EQ(value, 80.0f);
}
