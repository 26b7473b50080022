// Renaming one catalog file with its buddy files, and items and names that are not
// what they should be.
#include "FileProcessorFixture.h"

#include "TQFileSystemAccessor.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

using FP = CFileProcessor;

class FileProcessorRenameTest : public FileProcessorFixture {};

// Renames and their outcome on disk and in the record: a case-only rename renames, the
// very same name does nothing, an existing name is not overwritten, a failing record
// step moves the file back, and a name that leaves the folder is refused.
TEST_F(FileProcessorRenameTest, RenameChangesDiskAndRecordOrNeither) {
    const struct {
        const char* name;
        QString newName;
        bool failRecord;
        uint32_t result;
        QString expected; // the name on disk and in the record afterwards
        bool announced;
    } cases[] = {
        {"case only", u"IMG0.jpg"_qs, false, 10001, u"IMG0.jpg"_qs, true},
        {"same name", u"img0.jpg"_qs, false, 10001, u"img0.jpg"_qs, false},
        {"existing name", u"img1.jpg"_qs, false, CTQFileSystemAccessor::MoveFailed, u"img0.jpg"_qs, true},
        {"failing record", u"other.jpg"_qs, true, 17201, u"img0.jpg"_qs, true},
        {"path", u"../img9.jpg"_qs, false, CTQFileSystemAccessor::WrongKind, u"img0.jpg"_qs, false},
        {"newline", u"two\nlines.jpg"_qs, false, 10001, u"two\nlines.jpg"_qs, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Src()).removeRecursively();
        QDir(Dst()).removeRecursively();
        Settings().Data.BuddyFlags = 0;
        MakeShots();
        const uint32_t file = Masters()[0];
        const QByteArray bytes = ReadFile(Src(u"img0.jpg"_qs));
        CFileProcessor::SetRecordFault([&](QStringView) { return c.failRecord ? 17201u : 10001u; });
        m_window.calls.clear();
        const int32_t locks = m_app->IdleLockCount();
        auto processor = Processor(FP::FP_MOVE);
        EXPECT_EQ(processor->RenameFile(file, c.newName, false), c.result);
        EXPECT_EQ(m_app->IdleLockCount(), locks);
        EXPECT_EQ(ReadFile(Src(c.expected)), bytes);
        EXPECT_EQ(FileOid(Src(), c.expected), file);
        EXPECT_EQ(OnDisk(Src()).filter(u".jpg"_qs).size(), 3);
        const std::vector<uintptr_t> bracket = {FP::FPN_BEGIN, FP::FPN_END};
        EXPECT_EQ(m_window.Codes(), c.announced ? bracket : std::vector<uintptr_t>());
    }
}

// The buddies follow the master's new name, in lower case after a lower-case extension
// and as the rule spells them after an upper-case one.
TEST_F(FileProcessorRenameTest, BuddiesFollowTheNewNameInTheMastersLetterCase) {
    MakeShots();
    WriteJpegs(Folder(u"upper"_qs), 0);
    WriteFile(Folder(u"upper/SHOT.JPG"_qs), Jpeg(4));
    WriteFile(Folder(u"upper/SHOT.THM"_qs), "thumb");
    CNotificationTarget progress;
    ASSERT_EQ(Engine().ScanFolder(Folder(u"upper"_qs), {u"*.JPG"_qs}, {}, 0, &progress, 1), 10001u);
    auto processor = Processor(FP::FP_MOVE);
    EXPECT_EQ(processor->RenameFile(Masters()[0], u"holiday.jpg"_qs, false), 10001u);
    EXPECT_EQ(OnDisk(Src()).filter(u"holiday"_qs), (QStringList{u"holiday.jpg"_qs, u"holiday.thm"_qs, u"holiday.xmp"_qs}));
    EXPECT_EQ(processor->RenameFile(FileOid(Folder(u"upper"_qs), u"SHOT.JPG"_qs), u"TRIP.JPG"_qs, false), 10001u);
    EXPECT_EQ(OnDisk(Folder(u"upper"_qs)), (QStringList{u"TRIP.JPG"_qs, u"TRIP.THM"_qs}));
    EXPECT_EQ(Names(Folder(u"upper"_qs)), QStringList{u"TRIP.JPG"_qs});
    EXPECT_FALSE(m_coaches.empty());
}

// Items with neither OID nor address, OIDs the database does not hold, a name that is no
// UTF-8 and a target path longer than the system allows: the item is dropped or its
// pair fails with its message; nothing else changes.
TEST_F(FileProcessorRenameTest, BadItemsAreDroppedOrFailWithoutTouchingAnythingElse) {
    Settings().Data.BuddyFlags = 0;
    MakeShots();
    {
        SCOPED_TRACE("no OID, no address");
        auto processor = Processor(FP::FP_DELETE);
        EXPECT_FALSE(processor->AddItems({SFPFile()}));
        EXPECT_TRUE(processor->GetPairs().empty());
        EXPECT_TRUE(processor->AddItems({SFPFile()}, Dst()));
        EXPECT_TRUE(processor->GetPairs().empty());
    }
    {
        SCOPED_TRACE("unknown OIDs");
        auto processor = Processor(FP::FP_DELETE);
        EXPECT_TRUE(processor->AddFiles({0xFFFFFF0u, 0}));
        EXPECT_TRUE(processor->GetPairs().empty());
        EXPECT_FALSE(processor->Run());
    }
    {
        SCOPED_TRACE("a name that is no UTF-8");
        const QByteArray raw = QFile::encodeName(Src()) + "bad\xff\xfe.jpg";
        const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
        SFPFile item;
        item.URI = CTQURI(QFile::decodeName(raw), false);
        auto processor = Processor(FP::FP_COPY);
        ASSERT_TRUE(processor->AddItems({item}, Dst()));
        processor->Run();
        ASSERT_EQ(processor->GetPairs().size(), 1u);
        EXPECT_NE(processor->GetPairs()[0].State, SFPFilePair::FPS_PENDING);
        EXPECT_EQ(::access(raw.constData(), F_OK), 0);
    }
    {
        SCOPED_TRACE("a target path too long");
        m_boxes.clear();
        auto processor = Processor(FP::FP_COPY);
        ASSERT_TRUE(processor->AddFiles({Masters()[1]}, Dst() + QString(5000, u'd')));
        EXPECT_FALSE(processor->Run());
        EXPECT_EQ(processor->GetPairs()[0].State, SFPFilePair::FPS_FAILED);
        EXPECT_EQ(m_boxes.size(), 1u);
    }
    EXPECT_EQ(OnDisk(Dst()), QStringList{});
    EXPECT_EQ(Names(Src()), Jpegs());
}

} // namespace
