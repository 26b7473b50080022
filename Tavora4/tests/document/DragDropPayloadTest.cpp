// The program's drag payload as a source offers it, and as the clipboard gives it back.
#include "DragDropFixture.h"

#include "TQGuid.h"
#include "TQMemFile.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <functional>
#include <QtEndian>

namespace {

class DragDropPayloadTest : public DragDropFixture {};

STransferItems ReadBack(const QByteArray& block) {
    STransferItems payload;
    EXPECT_TRUE(CTQOleDataSource::ReadPayload(block, payload));
    return payload;
}

// A source's payload carries the database's identifier byte for byte, files in their
// order with duplicates, and for categories the categories in their order before the
// union of their files in ascending order.
TEST_F(DragDropPayloadTest, PayloadsCarryTheDatabaseAndTheirItems) {
    const std::vector<uint32_t> files = Masters();
    const uint32_t first = AddCategory(u"First"_qs);
    const uint32_t second = AddCategory(u"Second"_qs);
    for (const auto& [category, held] : {std::pair{first, std::vector<uint32_t>{files[0], files[1]}},
                                         std::pair{second, std::vector<uint32_t>{files[1], files[2]}}}) {
        CTQGroup group;
        ASSERT_EQ(Engine().GetGroup(category, group), TQErr::Ok);
        group.Images() = CBitVector(held);
        ASSERT_EQ(Engine().SetGroup(group), TQErr::Ok);
    }
    const TQGuid id = Engine().GetUniqueId();

    const QByteArray items = Block(Engine(), STransferItems::KindFiles, {files[2], files[0], files[2]});
    ASSERT_EQ(items.size(), 22 + 4 + 12);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(items.constData() + 6), id.Data1);
    EXPECT_EQ(qFromLittleEndian<uint16_t>(items.constData() + 10), id.Data2);
    EXPECT_EQ(qFromLittleEndian<uint16_t>(items.constData() + 12), id.Data3);
    EXPECT_EQ(items.mid(14, 8), QByteArray(reinterpret_cast<const char*>(id.Data4), 8));
    EXPECT_EQ(ReadBack(items).FileOids, (std::vector<uint32_t>{files[2], files[0], files[2]}));

    CTQOleDataSource categories(&Engine());
    ASSERT_TRUE(categories.SetCategories({second, first}));
    EXPECT_EQ(categories.GetFiles(), files);
    TQGuid read;
    categories.GetSourceId(read);
    EXPECT_EQ(read, id);
    ASSERT_TRUE(categories.CacheFormats(CTQOleDataSource::FormatOwn));
    const QByteArray block = categories.GetData()->data(CTQOleDataSource::Format());
    EXPECT_EQ(qFromLittleEndian<int32_t>(block.constData() + 2), 3);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(block.constData() + 22), 2u);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(block.constData() + 26), second);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(block.constData() + 30), first);
    const STransferItems payload = ReadBack(block);
    EXPECT_EQ(payload.ContainerOids, (std::vector<uint32_t>{second, first}));
    EXPECT_EQ(payload.FileOids, files);

    // A category that is not there fails the payload and keeps the files it had.
    EXPECT_FALSE(categories.SetCategories({first, 0xFFFFFFu}));
    EXPECT_EQ(categories.GetFiles(), files);
}

// What CacheFormats offers for each payload and flag word, and its answer.
TEST_F(DragDropPayloadTest, CacheFormatsOffersWhatThePayloadCanGive) {
    const std::vector<uint32_t> files = Masters();
    const uint32_t web = AddWebFile();
    ASSERT_NE(web, 0u);
    const QList<QUrl> local = {QUrl::fromLocalFile(Src(u"img0.jpg"_qs)), QUrl::fromLocalFile(Src(u"img1.jpg"_qs))};
    const struct {
        const char* name;
        bool set;
        std::vector<uint32_t> items;
        uint32_t flags;
        bool result;
        bool own;
        QList<QUrl> urls;
    } cases[] = {
        {"files, own and list", true, {files[0], files[1]}, 9, true, true, local},
        {"a web address as its text", true, {web, files[0]}, 9, true, true,
         {QUrl(u"http://example.com/shots/web.jpg"_qs), local[0]}},
        {"a file without address left out", true, {0xFFFFFFu, files[1]}, 9, true, true, {local[1]}},
        {"list only", true, {files[0]}, 8, true, false, {local[0]}},
        {"no file: own, then no list", true, {}, 9, false, true, {}},
        {"before SetItems", false, {files[0]}, 9, false, false, {}},
        {"text forms fail after the own", true, {files[0]}, 1 | 2, false, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTQOleDataSource source(&Engine());
        if (c.set) {
            ASSERT_TRUE(source.SetItems(c.items));
        }
        EXPECT_EQ(source.CacheFormats(c.flags), c.result);
        const QMimeData* data = source.GetData();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->hasFormat(CTQOleDataSource::Format()), c.own);
        if (c.own) {
            EXPECT_EQ(data->data(CTQOleDataSource::Format()).size(), qsizetype(26 + 4 * c.items.size()));
        }
        EXPECT_EQ(data->urls(), c.urls);
    }
}

// The file list of the fixture's files is what QMimeData writes for their QUrls, the web
// address as its text, in the payload's order with duplicates.
TEST_F(DragDropPayloadTest, TheFileListIsQtsListOfTheFilesUrls) {
    const std::vector<uint32_t> files = Masters();
    const uint32_t web = AddWebFile();
    ASSERT_NE(web, 0u);
    CTQOleDataSource source(&Engine());
    ASSERT_TRUE(source.SetItems({files[1], web, files[0], files[1]}));
    ASSERT_TRUE(source.CacheFormats(CTQOleDataSource::FormatOwn | CTQOleDataSource::FormatFileList));
    QMimeData expected;
    expected.setUrls({QUrl::fromLocalFile(Src(u"img1.jpg"_qs)), QUrl(u"http://example.com/shots/web.jpg"_qs),
                      QUrl::fromLocalFile(Src(u"img0.jpg"_qs)), QUrl::fromLocalFile(Src(u"img1.jpg"_qs))});
    const QString format = QString::fromLatin1(CTQOleDataSource::FileListFormat);
    EXPECT_EQ(source.GetData()->formats(), (QStringList{CTQOleDataSource::Format(), format}));
    EXPECT_TRUE(source.GetData()->hasUrls());
    EXPECT_EQ(source.GetData()->data(format), expected.data(format));
    EXPECT_EQ(source.GetData()->urls(), expected.urls());
    // Handed over for a drag, the formats stay the same.
    const std::unique_ptr<QMimeData> taken = source.TakeData();
    EXPECT_EQ(taken->data(format), expected.data(format));
    EXPECT_EQ(taken->data(CTQOleDataSource::Format()).size(), qsizetype(26 + 4 * 4));
}

// The answers of ReadClipboard: this database's payload, another database's, text alone
// and an empty block of the own format.
TEST_F(DragDropPayloadTest, ReadClipboardTellsWhosePayloadItHolds) {
    const std::vector<uint32_t> files = Masters();
    const struct {
        const char* name;
        std::function<QMimeData*()> make;
        int answer;
    } cases[] = {
        {"this database", [&] { return Data(Block(Engine(), 1, {files[1]})).release(); }, 0},
        {"another database", [&] { return Data(Block(m_other, 1, {files[1]})).release(); }, 3},
        {"text only",
         [] {
             auto data = std::make_unique<QMimeData>();
             data->setText(u"img0.jpg"_qs);
             return data.release();
         },
         2},
        {"an empty block", [] { return Data(QByteArray()).release(); }, 1},
        {"no payload in the block", [] { return Data(QByteArray(30, 'x')).release(); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QGuiApplication::clipboard()->setMimeData(c.make());
        CTQOleDataSource source(&Engine());
        EXPECT_EQ(source.ReadClipboard(), c.answer);
        if (c.answer == 0) {
            EXPECT_EQ(source.GetFiles(), std::vector<uint32_t>{files[1]});
        }
    }
    QGuiApplication::clipboard()->clear();
}

// A database keeps its identifier when it is closed and opened again, so that a payload
// copied before is still its own.
TEST_F(DragDropPayloadTest, AReopenedDatabaseKeepsItsPayloads) {
    const QByteArray block = Block(m_other, 1, {7});
    CTQEngine::STQCreateInfo info;
    info.Path = Database(u"other.tqd4"_qs);
    ASSERT_EQ(m_other.Close(), TQErr::Ok);
    ASSERT_EQ(m_other.Open(info), TQErr::Ok);
    QGuiApplication::clipboard()->setMimeData(Data(block).release());
    CTQOleDataSource source(&m_other);
    EXPECT_EQ(source.ReadClipboard(), 0);
    QGuiApplication::clipboard()->clear();
}

} // namespace
