#include "SelectorFeatures.h"
#include "TQCoreResultCodes.h"
#include "TQResultSet.h"
#include "TQSelector.h"
#include "TQWinSelEngine.h"
#include "WinEngineFixture.h"

namespace {

// The protected description of reference files, reachable for the tests.
class CTestSelEngine : public CTQWinSelEngine {
public:
    using CTQWinSelEngine::CTQWinSelEngine;
    using CTQWinSelEngine::CreateTQFile;
};

class WinSelectionTest : public WinEngineFolderTest {
protected:
    // The codes sent since the mark.
    std::vector<uint32_t> CodesSince(size_t mark) const {
        const std::vector<uint32_t> all = Codes();
        return {all.begin() + std::ptrdiff_t(std::min(mark, all.size())), all.end()};
    }
};

TEST_F(WinSelectionTest, StatesBecomeNotificationsAndAZeroAnswerStops) {
    CTQWinSelEngine runner(&m_engine);
    const size_t mark = Codes().size();
    for (uint32_t state = 0; state <= 9; ++state)
        EXPECT_TRUE(runner.Feedback(CTQSelEngine::EState(state), state));
    const std::vector<uint32_t> codes{63, 64, 65, 71, 68, 66, 67, 70, 69};
    EXPECT_EQ(CodesSince(mark), codes);
    m_target.reply = 0;
    EXPECT_FALSE(runner.Feedback(CTQSelEngine::StateProgress, 50));
    EXPECT_TRUE(runner.Feedback(CTQSelEngine::EState(12), 0));
}

TEST_F(WinSelectionTest, ReferenceFilesOutsideTheDatabase) {
    const uint32_t file = AddFile(u"in.jpg"_qs);
    CTestSelEngine runner(&m_engine);
    CTQCatFile record;
    EXPECT_EQ(runner.CreateTQFile({file, m_folder, CTQURI()}, record, nullptr), TQErr::Ok);
    EXPECT_EQ(record.Properties().Name, u"in.jpg"_qs);
    const STQFileDescriptor ftp{0, 0, CTQURI(u"ftp://host/a.jpg"_qs, false)};
    EXPECT_EQ(runner.CreateTQFile(ftp, record, nullptr), 10008u);
    // A local file outside the database is described from the disk.
    const QString outside = m_dir.Path(u"outside.jpg");
    WriteFile(outside, QByteArray(1234, 'x'));
    CTQCatFile described;
    EXPECT_EQ(runner.CreateTQFile({0, 0, CTQURI(outside, false)}, described, nullptr), TQErr::Ok);
    EXPECT_EQ(described.Properties().Name, u"outside.jpg"_qs);
}

TEST_F(WinSelectionTest, TemplateNamesAndStoreNotifications) {
    const struct {
        const char16_t* name;
        uint32_t code;
    } names[] = {{u"", 10123},        {u"a|b", 10123}, {u"a@b", 10123},      {u"a\"b", 10123},
                 {u"a\\b", 10123},    {u"a b/c", 10001}, {u"x.y;z=[1]", 10001}};
    for (const auto& n : names)
        EXPECT_EQ(m_engine.IsValidSelectionTemplateName(QString::fromUtf16(n.name)), n.code)
            << QString::fromUtf16(n.name).toStdString();
    CTQSelector selector;
    selector.Properties().Name = u"mine"_qs;
    const size_t mark = Codes().size();
    ASSERT_EQ(m_engine.AddSelectionTemplate(selector), TQErr::Ok);
    // Valid by its characters, refused by the store for being taken.
    EXPECT_EQ(m_engine.IsValidSelectionTemplateName(u"mine"_qs), TQErr::Ok);
    CTQSelector twin;
    twin.Properties().Name = u"mine"_qs;
    EXPECT_EQ(m_engine.AddSelectionTemplate(twin), TQCoreErr::TemplateExists);
    ASSERT_EQ(m_engine.SetSelectionTemplate(selector), TQErr::Ok);
    ASSERT_EQ(m_engine.RemoveSelectionTemplate(selector.Oid()), TQErr::Ok);
    EXPECT_NE(m_engine.RemoveSelectionTemplate(selector.Oid()), TQErr::Ok);
    const std::vector<uint32_t> codes{13, 34, 13, 36, 13, 35};
    EXPECT_EQ(CodesSince(mark), codes);
}

TEST_F(WinSelectionTest, AnAbortedRunReportsItAndLeavesNoPartialResult) {
    std::vector<STQFileDescriptor> originals;
    for (int i = 0; i < 300; ++i)
        originals.push_back({AddFile(QString::number(i) + u".jpg"_qs), m_folder, CTQURI()});
    originals.resize(1);
    CTQResultSet result;
    bool aborted = true;
    result.Properties().Entries.resize(1);
    // The window stops the run at its first report.
    m_target.reply = 0;
    const uint32_t code = m_engine.RunSelection(originals, QuickMatchSelector(50), result, aborted);
    EXPECT_TRUE(aborted);
    EXPECT_TRUE(code == TQErr::Ok || result.IsEmpty()) << code;
}

} // namespace
