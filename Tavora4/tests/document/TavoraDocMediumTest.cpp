// A memory card whose folders were recorded under one mount point and that comes back
// under another: the document offers to move the records, and asks nothing otherwise.
#include "CommandCatcher.h"
#include "FakeVolumeProvider.h"
#include "TQFolder.h"
#include "TQFormat.h"
#include "TavoraDocFixture.h"
#include "res/Tavora4Strings.h"

#include <QDir>

namespace {

using Volume = FakeVolumeProvider::Volume;

constexpr uint32_t CardSerial = 0x1A2B3C4D;

class TavoraDocMediumTest : public TavoraDocFixture {
protected:
    void SetUp() override {
        m_media = m_env.Home() + u"/media"_qs;
        for (const char* folder : {"/CARD/DCIM/100", "/CARD2/DCIM/100", "/CARD3/DCIM/100", "/OTHER"})
            QDir().mkpath(m_media + QString::fromLatin1(folder));
    }

    static Volume Root() {
        return FakeVolumeProvider::Make({u"/"_qs, u"/"_qs, u"ext4"_qs, u"/dev/sda1"_qs, 8, 1},
                                        {u"system"_qs, u"3f2c0d4e-81a7-4f55-9b1e-0c6a1d2e3f40"_qs, u"ext4"_qs},
                                        {true, false, false}, {1ull << 30, 100ull << 30, 255, false});
    }
    // The card (device 8:17) mounted at the folder under the media folder; root is the
    // folder of the card's file system mounted there.
    Volume Card(const QString& at, const QString& label = u"CARD"_qs, uint32_t minor = 17,
                const QString& root = u"/"_qs) const {
        return FakeVolumeProvider::Make({m_media + u"/"_qs + at, root, u"vfat"_qs, u"/dev/sdb1"_qs, 8, minor},
                                        {label, u"1A2B-3C4D"_qs, u"vfat"_qs}, {true, true, false},
                                        {1ull << 20, 1ull << 30, 255, false});
    }

    // The folder DCIM of the card and its sub-folder 100, catalogued while the card was
    // mounted at CARD.
    void CatalogueCard(CTavoraDoc* document) {
        auto guard = FakeVolumeProvider::Scoped({Root(), Card(u"CARD"_qs)});
        CTQFolder folder;
        ASSERT_EQ(document->m_WinEngine.AddFolder(CTQURI(m_media + u"/CARD/DCIM/"_qs, true), folder), 10001u);
        m_dcim = folder.Oid();
        CTQFolder sub;
        ASSERT_EQ(document->m_WinEngine.AddFolder(CTQURI(m_media + u"/CARD/DCIM/100/"_qs, true), sub), 10001u);
        m_sub = sub.Oid();
        ASSERT_TRUE(folder.MayBeOffline());
        ASSERT_EQ(folder.MediaSerial(), TQFormat(u"%lu", CardSerial));
    }
    QString Address(CTavoraDoc* document, uint32_t oid) {
        CTQFolder folder;
        EXPECT_EQ(document->m_WinEngine.GetFolder(oid, folder), 10001u);
        return QDir::cleanPath(folder.URI().WindowsPath());
    }
    QString Question(const QString& from, const QString& to) const {
        return TQFormat(LoadTavora4String(11055), u"CARD"_qs, u"1A2B-3C4D"_qs, m_media + from, m_media + to);
    }
    // Checks the folder with the mounts given, answering the question with answer.
    void Check(CTavoraDoc* document, std::vector<Volume> mounts, int answer, uint32_t folder = 0) {
        auto guard = FakeVolumeProvider::Scoped(std::move(mounts));
        document->m_WinEngine.FileSys().ClearCache();
        m_answers = {answer};
        document->CheckMovedMedium(folder ? folder : m_dcim);
    }

    QString m_media;
    uint32_t m_dcim = 0;
    uint32_t m_sub = 0;
};

// Yes moves the folder and the folders below it to the card's new mount point; the
// question names the card, its serial as the volume tools show it, and both places.
TEST_F(TavoraDocMediumTest, YesMovesTheFolderAndItsSubFoldersToTheNewMountPoint) {
    CTavoraDoc* document = New();
    ASSERT_NE(document, nullptr);
    CatalogueCard(document);
    Check(document, {Root(), Card(u"CARD2"_qs)}, IDYES);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], (SShownBox{Question(u"/CARD"_qs, u"/CARD2"_qs), MB_YESNO | MB_ICONQUESTION, 0}));
    EXPECT_EQ(Address(document, m_dcim), m_media + u"/CARD2/DCIM"_qs);
    EXPECT_EQ(Address(document, m_sub), m_media + u"/CARD2/DCIM/100"_qs);
    EXPECT_EQ(m_frame->GetStatusText(), LoadTavora4String(57345));
}

// No, a folder that is on line, a medium only bind-mounted, another card's label and a
// read-only database ask nothing or change nothing; a card mounted twice asks once, for
// the place the kernel lists first.
TEST_F(TavoraDocMediumTest, OnlyAMovedCardAsksAndOnlyOnce) {
    CTavoraDoc* document = New();
    ASSERT_NE(document, nullptr);
    CatalogueCard(document);
    const QString recorded = m_media + u"/CARD/DCIM"_qs;
    const struct {
        const char* name;
        std::vector<Volume> mounts;
        int answer;
        size_t boxes;
    } cases[] = {
        {"no", {Root(), Card(u"CARD2"_qs)}, IDNO, 1},
        {"on line", {Root(), Card(u"CARD"_qs)}, IDYES, 0},
        {"bind mount only", {Root(), Card(u"CARD2"_qs, u"CARD"_qs, 17, u"/DCIM"_qs)}, IDYES, 0},
        {"other label", {Root(), Card(u"CARD2"_qs, u"OTHER"_qs)}, IDYES, 0},
        {"gone", {Root()}, IDYES, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        Check(document, c.mounts, c.answer);
        EXPECT_EQ(m_boxes.size(), c.boxes);
        EXPECT_EQ(Address(document, m_dcim), recorded);
    }

    m_boxes.clear();
    Check(document, {Root(), Card(u"CARD2"_qs), Card(u"CARD3"_qs)}, IDYES);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, Question(u"/CARD"_qs, u"/CARD2"_qs));
    EXPECT_EQ(Address(document, m_dcim), m_media + u"/CARD2/DCIM"_qs);
}

// A folder of a fixed disk that went missing is not a moved medium; a folder deleted from
// the card is not taken for the card's root; folder 0 and unknown folders do nothing.
TEST_F(TavoraDocMediumTest, MissingFoldersOfDisksAndCardsAreNotRelocated) {
    CTavoraDoc* document = New();
    ASSERT_NE(document, nullptr);
    CatalogueCard(document);
    CTQFolder fixed;
    {
        auto guard = FakeVolumeProvider::Scoped({Root()});
        ASSERT_EQ(document->m_WinEngine.AddFolder(CTQURI(m_media + u"/OTHER/"_qs, true), fixed), 10001u);
    }
    ASSERT_TRUE(QDir(m_media + u"/OTHER"_qs).removeRecursively());
    Check(document, {Root(), Card(u"CARD2"_qs)}, IDYES, fixed.Oid());
    EXPECT_TRUE(m_boxes.empty());

    ASSERT_TRUE(QDir(m_media + u"/CARD2/DCIM"_qs).removeRecursively());
    Check(document, {Root(), Card(u"CARD2"_qs)}, IDYES, m_sub);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(Address(document, m_sub), m_media + u"/CARD/DCIM/100"_qs);

    document->CheckMovedMedium(0);
    document->CheckMovedMedium(999999);
    EXPECT_TRUE(m_boxes.empty());
}

// A folder recorded on Windows keeps its folders below the drive's root; the floppy
// letters are never looked at.
TEST_F(TavoraDocMediumTest, AWindowsAddressMovesBelowTheMountPoint) {
    CTavoraDoc* document = New();
    ASSERT_NE(document, nullptr);
    CatalogueCard(document);
    CTQFolder folder;
    ASSERT_EQ(document->m_WinEngine.GetFolder(m_sub, folder), 10001u);
    for (const auto& [recorded, boxes] : {std::pair{u"A:\\DCIM\\100\\"_qs, 0u}, {u"E:\\DCIM\\100\\"_qs, 1u}}) {
        SCOPED_TRACE(recorded.toStdString());
        folder.URI() = CTQURI(recorded, true);
        ASSERT_EQ(document->m_WinEngine.SetFolder(folder), 10001u);
        m_boxes.clear();
        Check(document, {Root(), Card(u"CARD2"_qs)}, IDYES, m_sub);
        EXPECT_EQ(m_boxes.size(), boxes);
    }
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_TRUE(m_boxes[0].text.contains(u"from drive E: to"_qs)) << m_boxes[0].text.toStdString();
    EXPECT_EQ(Address(document, m_sub), m_media + u"/CARD2/DCIM/100"_qs);
}

// A card whose label holds markup and control characters is named as it is; the
// question is plain text.
TEST_F(TavoraDocMediumTest, ALabelIsShownAsItIs) {
    CTavoraDoc* document = New();
    ASSERT_NE(document, nullptr);
    const QString label = u"<b>X</b>\t\x01"_qs;
    {
        auto guard = FakeVolumeProvider::Scoped({Root(), Card(u"CARD"_qs, label)});
        CTQFolder folder;
        ASSERT_EQ(document->m_WinEngine.AddFolder(CTQURI(m_media + u"/CARD/DCIM/"_qs, true), folder), 10001u);
        m_dcim = folder.Oid();
    }
    Check(document, {Root(), Card(u"CARD2"_qs, label)}, IDNO);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_TRUE(m_boxes[0].text.startsWith(u"The media "_qs + label.toUpper() + u" [1A2B-3C4D]"_qs))
        << m_boxes[0].text.toStdString();
}

} // namespace

// Document action 18 (a device came or went) looks at every root folder: the card's
// folder moves with the folders below it, and the question comes once, for the root.
TEST_F(TavoraDocMediumTest, TheDeviceChangeActionRelocatesTheRootFoldersOfAMovedCard) {
    CTavoraDoc* document = New();
    ASSERT_NE(document, nullptr);
    CatalogueCard(document);
    auto guard = FakeVolumeProvider::Scoped({Root(), Card(u"CARD2"_qs)});
    m_answers = {IDYES};
    m_boxes.clear();
    document->DispatchAction(18, nullptr);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, Question(u"/CARD"_qs, u"/CARD2"_qs));
    EXPECT_EQ(Address(document, m_dcim), m_media + u"/CARD2/DCIM"_qs);
    EXPECT_EQ(Address(document, m_sub), m_media + u"/CARD2/DCIM/100"_qs);
}

// The card under a new label with its serial: a writable database stores the label on the
// top folder and the folders below it; a read-only one says so and starts the relocation
// command.
TEST_F(TavoraDocMediumTest, ANewLabelOfTheSameCardIsStoredOrReported) {
    const QString path = Database();
    MakeDatabase(path);
    CTavoraDoc* document = Open(path);
    ASSERT_NE(document, nullptr);
    CatalogueCard(document);
    {
        auto guard = FakeVolumeProvider::Scoped({Root(), Card(u"CARD"_qs, u"HOLIDAY"_qs)});
        document->m_WinEngine.FileSys().ClearCache();
        m_boxes.clear();
        document->CheckFolder(m_sub);
        EXPECT_TRUE(m_boxes.empty());
        for (const uint32_t oid : {m_dcim, m_sub}) {
            CTQFolder folder;
            ASSERT_EQ(document->m_WinEngine.GetFolder(oid, folder), 10001u);
            EXPECT_EQ(folder.MediaID(), u"HOLIDAY"_qs);
        }
    }
    ASSERT_TRUE(Frames()[0]->close());
    DeleteLater();

    m_app->m_bOpenReadOnly = true;
    auto guard = FakeVolumeProvider::Scoped({Root(), Card(u"CARD"_qs, u"AGAIN"_qs)});
    document = Open(path);
    ASSERT_NE(document, nullptr);
    CommandCatcher catcher;
    m_frame->installEventFilter(&catcher);
    m_boxes.clear();
    document->CheckFolder(m_dcim);
    QCoreApplication::sendPostedEvents(m_frame.get());
    m_frame->removeEventFilter(&catcher);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], (SShownBox{LoadTavora4String(54), MB_ICONERROR, 54}));
    EXPECT_EQ(catcher.commands, std::vector<uint32_t>{32880});
    CTQFolder folder;
    ASSERT_EQ(document->m_WinEngine.GetFolder(m_dcim, folder), 10001u);
    EXPECT_EQ(folder.MediaID(), u"HOLIDAY"_qs);
}
