// The IPTC sheet's clipboard of all datasets, its presets with their EXIF options and the
// conversion of its texts between the Mac and the Windows readings.
#include "IPTCSheetFixture.h"

#include "TQMemFile.h"
#include "editors/common/EditorBeep.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>
#include <random>

namespace {

constexpr uint32_t FixtureId = 22;
constexpr uint32_t Keywords = 25;
constexpr uint32_t Headline = 105;
constexpr uint32_t Caption = 120;
const QString kMime = u"application/x-kestranetqiptcclp"_qs;

CIPTC::SIPTCItem Item(uint32_t dataset, const QStringList& texts) {
    CIPTC::SIPTCItem item;
    item.dataset = dataset;
    for (const QString& text : texts)
        item.values.append(iptcfixtures::Text(text));
    return item;
}

// The record as its table lays it out: version, dataset count, then per dataset its
// number, its value count and the values' stream forms, little-endian.
QByteArray GoldenRecord(uint16_t version, const std::vector<CIPTC::SIPTCItem>& datasets) {
    QByteArray bytes;
    const auto put = [&bytes](uint64_t v, int width) {
        for (int i = 0; i < width; ++i)
            bytes.append(char((v >> (8 * i)) & 0xFF));
    };
    put(version, 2);
    put(datasets.size(), 4);
    for (const CIPTC::SIPTCItem& item : datasets) {
        put(item.dataset, 4);
        put(uint64_t(item.values.size()), 4);
        for (const CTQProperty& value : item.values) {
            CTQMemFile mem(false, 4096, 4096);
            mem << value;
            bytes.append(reinterpret_cast<const char*>(mem.GetBuffer()), qsizetype(mem.GetFileSize()));
        }
    }
    return bytes;
}

void PutOnClipboard(const QByteArray& record) {
    auto data = std::make_unique<QMimeData>();
    data->setData(kMime, record);
    QGuiApplication::clipboard()->setMimeData(data.release());
}

QStringList DatasetTexts(const std::vector<CIPTC::SIPTCItem>& datasets) {
    QStringList texts;
    for (const CIPTC::SIPTCItem& item : datasets) {
        QString line = QString::number(item.dataset);
        for (const CTQProperty& value : item.values)
            line += u'|' + value.String();
        texts.append(line);
    }
    return texts;
}

} // namespace

class IPTCSheetClipboardTest : public IPTCSheetTest {};

// Copy on one file, paste in a later run on another: every dataset of the first replaces
// the second's, also one no page shows, and the sheet is left modified.
TEST_F(IPTCSheetClipboardTest, PasteInAnotherRunTakesEveryDataset) {
    const uint32_t a = AddImage(0, {{Headline, {u"Head A"_qs}}, {Keywords, {u"k1"_qs, u"k2"_qs}},
                                    {FixtureId, {u"fixture"_qs}}});
    const uint32_t b = AddImage(1, {{Headline, {u"Head B"_qs}}, {Caption, {u"Caption B"_qs}}});
    std::vector<CIPTC::SIPTCItem> copied;
    {
        CTestSheet sheet(&m_record, &m_engine, {a}, a, CPSIPTC::CaptionId, nullptr);
        Run(sheet, [&] {
            copied = m_record.Fields();
            sheet.RunCommand(CPSIPTC::IdCopyAll);
        });
    }
    ASSERT_TRUE(DatasetTexts(copied).contains(u"22|fixture"_qs));
    CIPTC second;
    m_profile->Init(second);
    CTestSheet sheet(&second, &m_engine, {b}, b, CPSIPTC::CaptionId, nullptr);
    Run(sheet, [&] {
        sheet.RunCommand(CPSIPTC::IdPasteAll);
        EXPECT_TRUE(sheet.IsModified());
        EXPECT_EQ(DatasetTexts(second.Fields()), DatasetTexts(copied));
        EXPECT_EQ(sheet.SaveFiles(), 0);
    });
    EXPECT_EQ(FileTexts(FilePath(1), Caption), QStringList());
    EXPECT_EQ(FileTexts(FilePath(1), FixtureId), QStringList{u"fixture"_qs});
    EXPECT_EQ(FileTexts(FilePath(1), Keywords), (QStringList{u"k1"_qs, u"k2"_qs}));
}

// Both flavours of a copy: the text lines byte for byte and the private record's bytes.
TEST_F(IPTCSheetClipboardTest, CopyPutsTheTextLinesAndTheRecord) {
    CTestSheet sheet(&m_record, &m_engine, {}, 0, CPSIPTC::CaptionId, nullptr);
    const std::vector<CIPTC::SIPTCItem> datasets = {Item(Keywords, {u"a"_qs, u"b c"_qs}), Item(Headline, {u"Hé"_qs})};
    m_record.Fields() = datasets;
    ASSERT_TRUE(sheet.CopyToClipboard());
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), u"Keywords\ta\tb c\r\nHeadline\tHé\r\n"_qs);
    EXPECT_EQ(data->data(kMime), GoldenRecord(1, datasets));
    EXPECT_EQ(CPSIPTC::ClipboardRecord({}), GoldenRecord(1, {}));
}

// A record of another version is read no further: the datasets stay, yet the paste
// command marks the record modified. Without a record the paste beeps.
TEST_F(IPTCSheetClipboardTest, OtherVersionChangesNothingButMarksModified) {
    const uint32_t a = AddImage(0, {{Headline, {u"Mine"_qs}}});
    CTestSheet sheet(&m_record, &m_engine, {a}, a, CPSIPTC::CaptionId, nullptr);
    int beeps = 0;
    const auto oldSound = tqeditors::CEditorBeep::SetSound([&beeps] { ++beeps; });
    Run(sheet, [&] {
        QGuiApplication::clipboard()->setText(u"plain"_qs);
        EXPECT_FALSE(sheet.PasteFromClipboard());
        EXPECT_EQ(beeps, 1);
        PutOnClipboard(GoldenRecord(2, {Item(Headline, {u"Theirs"_qs})}));
        sheet.RunCommand(CPSIPTC::IdPasteAll);
        EXPECT_TRUE(sheet.IsModified());
        EXPECT_EQ(iptcfixtures::Texts(m_record, Headline), QStringList{u"Mine"_qs});
    });
    tqeditors::CEditorBeep::SetSound(oldSound);
}

// Damaged records from another program: flipped bytes, every truncation and wild counts
// end with a clean record or a refusal that leaves the datasets as they were.
TEST_F(IPTCSheetClipboardTest, DamagedRecordsNeverBreakThePaste) {
    const std::vector<QByteArray> valid = {
        GoldenRecord(1, {Item(Keywords, {u"a"_qs, u"b"_qs}), Item(Headline, {u"Head"_qs})}),
        GoldenRecord(1, {}),
        GoldenRecord(1, {Item(Caption, {QString(300, u'x')})}),
    };
    const std::vector<CIPTC::SIPTCItem> sentinel = {Item(1, {u"sentinel"_qs})};
    const auto check = [&](const QByteArray& bytes) {
        std::vector<CIPTC::SIPTCItem> datasets = sentinel;
        const CPSIPTC::ERecordRead read = CPSIPTC::ReadClipboardRecord(bytes, datasets);
        if (read != CPSIPTC::ERecordRead::Read) {
            EXPECT_EQ(DatasetTexts(datasets), DatasetTexts(sentinel));
        }
    };
    std::mt19937 random(138);
    for (const QByteArray& bytes : valid) {
        for (qsizetype cut = 0; cut < bytes.size(); ++cut)
            check(bytes.left(cut));
        for (int round = 0; round < 300; ++round) {
            QByteArray flipped = bytes;
            const int flips = 1 + int(random() % 4);
            for (int i = 0; i < flips; ++i)
                flipped[qsizetype(random() % uint32_t(flipped.size()))] ^= char(1 << (random() % 8));
            check(flipped);
        }
        for (uint32_t wild : {0x80000000u, 0xFFFFFFFFu, 0x10000u}) {
            QByteArray counted = bytes;
            for (int i = 0; i < 4; ++i)
                counted[2 + i] = char((wild >> (8 * i)) & 0xFF);
            check(counted);
            if (bytes.size() > 14) {
                QByteArray values = bytes;
                for (int i = 0; i < 4; ++i)
                    values[10 + i] = char((wild >> (8 * i)) & 0xFF);
                check(values);
            }
        }
    }
    // Through the sheet: a wild dataset count is refused and the record stays.
    CTestSheet sheet(&m_record, &m_engine, {}, 0, CPSIPTC::CaptionId, nullptr);
    m_record.Fields() = sentinel;
    QByteArray wild = valid[0];
    wild[2] = wild[3] = wild[4] = char(0xFF);
    PutOnClipboard(wild);
    EXPECT_FALSE(sheet.PasteFromClipboard());
    EXPECT_EQ(DatasetTexts(m_record.Fields()), DatasetTexts(sentinel));
    PutOnClipboard(valid[0]);
    EXPECT_TRUE(sheet.PasteFromClipboard());
    EXPECT_EQ(DatasetTexts(m_record.Fields()), (QStringList{u"25|a|b"_qs, u"105|Head"_qs}));
}

// Presets keep the sheet's EXIF options only once they exist: a new one starts with both
// switches off and the bias 0; one stored again takes the sheet's.
TEST_F(IPTCSheetClipboardTest, PresetsCarryTheExifOptionsOnceStored) {
    CTestSheet sheet(&m_record, &m_engine, {}, 0, CPSIPTC::CaptionId, nullptr);
    m_record.Fields() = {Item(Headline, {u"Preset head"_qs})};
    sheet.SetCreatedFromEXIF(true);
    sheet.SetReleaseFromEXIF(true);
    sheet.SetTimeZoneBias(120);
    ASSERT_TRUE(sheet.StorePreset(u"Trip"_qs));
    m_answers = {IDNO};
    ASSERT_TRUE(sheet.LoadPreset(u"Trip"_qs));
    EXPECT_FALSE(sheet.CreatedFromEXIF());
    EXPECT_FALSE(sheet.ReleaseFromEXIF());
    EXPECT_EQ(sheet.TimeZoneBias(), 0);

    sheet.SetCreatedFromEXIF(true);
    sheet.SetTimeZoneBias(-60);
    ASSERT_TRUE(sheet.StorePreset(u"Trip"_qs));
    sheet.SetCreatedFromEXIF(false);
    sheet.SetTimeZoneBias(5);
    m_answers = {IDNO};
    ASSERT_TRUE(sheet.LoadPreset(u"Trip"_qs));
    EXPECT_TRUE(sheet.CreatedFromEXIF());
    EXPECT_FALSE(sheet.ReleaseFromEXIF());
    EXPECT_EQ(sheet.TimeZoneBias(), -60);

    m_answers = {IDNO};
    EXPECT_FALSE(sheet.LoadPreset(u"Missing"_qs));
    EXPECT_TRUE(sheet.DeletePreset(u"Trip"_qs));
    EXPECT_FALSE(sheet.DeletePreset(u"Trip"_qs));
}

// The question before loading: Yes keeps non-empty texts, No replaces every dataset the
// preset holds.
TEST_F(IPTCSheetClipboardTest, LoadQuestionKeepsOrReplacesTexts) {
    CTestSheet sheet(&m_record, &m_engine, {}, 0, CPSIPTC::CaptionId, nullptr);
    m_record.Fields() = {Item(Headline, {u"Preset head"_qs}), Item(Caption, {u"Preset caption"_qs})};
    ASSERT_TRUE(sheet.StorePreset(u"P"_qs));
    for (const auto& [answer, headline] : {std::pair{IDYES, u"Own head"_qs}, std::pair{IDNO, u"Preset head"_qs}}) {
        m_record.Fields() = {Item(Headline, {u"Own head"_qs}), Item(Caption, {QString()})};
        m_boxes.clear();
        m_answers = {answer};
        ASSERT_TRUE(sheet.LoadPreset(u"P"_qs));
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_TRUE(m_boxes[0].text.startsWith(u"Do you want to keep existing content"_qs));
        EXPECT_EQ(iptcfixtures::Texts(m_record, Headline), QStringList{headline}) << answer;
        EXPECT_EQ(iptcfixtures::Texts(m_record, Caption), QStringList{u"Preset caption"_qs}) << answer;
    }
}

// Texts toward Mac and back: the Mac bytes read as Windows text, and back again; values
// that are not texts stay as they are.
TEST_F(IPTCSheetClipboardTest, ConversionReadsTheOtherSystemsBytes) {
    struct SCase {
        QString text;
        QString towardMac;
    };
    const std::vector<SCase> cases = {
        {u"café"_qs, u"cafŽ"_qs}, {u"naïve"_qs, u"na•ve"_qs}, {u"€"_qs, u"Û"_qs},
        {u"—"_qs, u"Ñ"_qs}, {u"plain"_qs, u"plain"_qs},
    };
    CTestSheet sheet(&m_record, &m_engine, {}, 0, CPSIPTC::CaptionId, nullptr);
    CTQProperty number;
    number.SetInt(int32_t(42));
    for (const SCase& c : cases) {
        CIPTC::SIPTCItem item = Item(Caption, {c.text});
        item.values.append(number);
        m_record.Fields() = {item};
        sheet.ConvertCharset(true);
        ASSERT_EQ(m_record.Fields()[0].values.size(), 2);
        EXPECT_EQ(m_record.Fields()[0].values[0].String(), c.towardMac) << c.text.toStdString();
        EXPECT_TRUE(m_record.Fields()[0].values[1] == number);
        sheet.ConvertCharset(false);
        EXPECT_EQ(m_record.Fields()[0].values[0].String(), c.text);
        EXPECT_EQ(m_record.Fields()[0].values[1].GetType(), number.GetType());
    }
}
