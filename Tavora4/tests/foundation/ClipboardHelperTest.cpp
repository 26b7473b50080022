#include "GuiTestApplication.h"
#include "QDLLogfile.h"
#include "QStringPrinter.h"
#include "TQGuid.h"
#include "TQWinEngine.h"
#include "TempFolder.h"
#include "TQMemFile.h"
#include "document/TQOleDataSource.h"
#include "foundation/TQClipboardHelper.h"
#include "shell/TransferItems.h"

#include <QClipboard>
#include <QMimeData>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Two databases, each with its own identifier, over an empty clipboard.
class ClipboardHelperTest : public testing::Test {
protected:
    ClipboardHelperTest() {
        GuiTestApplication();
        EXPECT_TRUE(m_log.Open(m_dir.Path(u"engine.log"), 9));
        for (int i = 0; i < 2; ++i) {
            m_engines[i].SetLogFile(&m_log);
            CTQEngine::STQCreateInfo info;
            info.Path = m_dir.Path(i == 0 ? u"one.tqd4" : u"two.tqd4");
            EXPECT_EQ(m_engines[i].Create(info, {}, QString()), 10001u);
        }
        Clipboard()->clear();
    }
    ~ClipboardHelperTest() override { Clipboard()->clear(); }

    static QClipboard* Clipboard() { return QGuiApplication::clipboard(); }
    static void Offer(const QString& format, const QByteArray& bytes) {
        auto data = std::make_unique<QMimeData>();
        data->setData(format, bytes);
        Clipboard()->setMimeData(data.release());
    }
    static QByteArray Offered(const QString& format) {
        const QMimeData* data = Clipboard()->mimeData();
        return data ? data->data(format) : QByteArray();
    }

    TempFolder m_dir;
    CQDLLogfile m_log;
    CTQWinEngine m_engines[2];
};

TEST_F(ClipboardHelperTest, HtmlIsOfferedAsUtf8AndAsText) {
    CTQClipboardHelper helper(&m_engines[0]);
    ASSERT_TRUE(helper.CopyHTML(u"<b>Grüße</b>"_qs));
    EXPECT_EQ(Offered(u"text/html"_qs), QByteArray("<b>Gr\xC3\xBC\xC3\x9F"
                                                   "e</b>"));
    EXPECT_EQ(Clipboard()->text(), u"<b>Grüße</b>"_qs);
    // Without an engine too: HTML panels copy whatever database is open.
    CTQClipboardHelper alone(nullptr);
    ASSERT_TRUE(alone.CopyHTML(QString()));
    EXPECT_TRUE(Clipboard()->mimeData()->hasFormat(u"text/html"_qs));
    EXPECT_EQ(Clipboard()->text(), QString());
}

TEST_F(ClipboardHelperTest, AFolderReferenceHoldsFlagOidAndTheDatabasesIdentifier) {
    CTQClipboardHelper helper(&m_engines[0]);
    EXPECT_EQ(CTQClipboardHelper::GetFolderFormat(),
              u"application/x-com.kestrane.tavora-3.0-folder"_qs);
    ASSERT_TRUE(helper.CopyHTML(u"<i>before</i>"_qs));
    ASSERT_TRUE(helper.CopyFolderRef(7, true));
    const QByteArray bytes = Offered(CTQClipboardHelper::GetFolderFormat());
    ASSERT_EQ(bytes.size(), 24);
    EXPECT_EQ(bytes.left(8), QByteArray("\x01\0\0\0\x07\0\0\0", 8));
    const TQGuid id = m_engines[0].GetUniqueId();
    QByteArray expected(16, '\0');
    qToLittleEndian<uint32_t>(id.Data1, expected.data());
    qToLittleEndian<uint16_t>(id.Data2, expected.data() + 4);
    qToLittleEndian<uint16_t>(id.Data3, expected.data() + 6);
    std::copy(std::begin(id.Data4), std::end(id.Data4), expected.data() + 8);
    EXPECT_EQ(bytes.mid(8), expected);
    // The reference replaces what was there.
    EXPECT_FALSE(Clipboard()->mimeData()->hasFormat(u"text/html"_qs));
    EXPECT_FALSE(CTQClipboardHelper(nullptr).CopyFolderRef(7, true));
}

TEST_F(ClipboardHelperTest, AFolderIsFoundOnlyInItsOwnDatabase) {
    CTQClipboardHelper one(&m_engines[0]);
    CTQClipboardHelper two(&m_engines[1]);
    ASSERT_NE(m_engines[0].GetUniqueId(), m_engines[1].GetUniqueId());
    struct Case {
        bool copy;
        CTQClipboardHelper* reader;
        uint32_t oid;
    };
    const Case cases[] = {{true, &one, 7}, {false, &one, 7}, {true, &two, 0}, {false, &two, 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(one.CopyFolderRef(7, c.copy));
        bool copy = !c.copy;
        EXPECT_EQ(c.reader->GetFolderRef(copy), c.oid);
        // The stored flag is reported also for another database's folder.
        EXPECT_EQ(copy, c.copy);
    }
}

TEST_F(ClipboardHelperTest, NoOrShortFolderDataGivesNoFolder) {
    CTQClipboardHelper helper(&m_engines[0]);
    ASSERT_TRUE(helper.CopyFolderRef(9, true));
    const QByteArray valid = Offered(CTQClipboardHelper::GetFolderFormat());
    struct Case {
        const char* what;
        QString format;
        QByteArray bytes;
        uint32_t oid;
    };
    const Case cases[] = {
        {"empty", CTQClipboardHelper::GetFolderFormat(), QByteArray(), 0},
        {"short", CTQClipboardHelper::GetFolderFormat(), valid.left(23), 0},
        {"longer", CTQClipboardHelper::GetFolderFormat(), valid + "tail", 9},
        {"other format", u"text/plain"_qs, valid, 0},
    };
    for (const Case& c : cases) {
        Offer(c.format, c.bytes);
        bool copy = false;
        EXPECT_EQ(helper.GetFolderRef(copy), c.oid) << c.what;
    }
    Clipboard()->clear();
    bool copy = false;
    EXPECT_EQ(helper.GetFolderRef(copy), 0u);
    EXPECT_EQ(CTQClipboardHelper(nullptr).GetFolderRef(copy), 0u);
}

TEST_F(ClipboardHelperTest, AFilesAttributesTravelAsItsItemRecordAloneOrBesideOtherData) {
    CTQClipboardHelper helper(&m_engines[0]);
    const QByteArray record = helper.ImageAttributesRecord(77);
    STransferItems read;
    CTQMemFile file(false, 0, 0);
    file.SetSize(uint32_t(record.size()));
    std::memcpy(file.GetBuffer(), record.constData(), size_t(record.size()));
    file.Rewind();
    ASSERT_TRUE(read.Serialize(file, true));
    EXPECT_EQ(read.Kind, STransferItems::KindFiles);
    EXPECT_EQ(read.FileOids, std::vector<uint32_t>{77});
    EXPECT_TRUE(read.ContainerOids.empty());
    // The source block carries the database's identifier, which tells two databases apart.
    const TQGuid id = m_engines[0].GetUniqueId();
    EXPECT_EQ(read.Source, CTQOleDataSource::SourceBytes(id));
    EXPECT_NE(CTQClipboardHelper(&m_engines[1]).ImageAttributesRecord(77), record);

    ASSERT_TRUE(helper.CopyImageAttributes(77));
    EXPECT_EQ(Offered(CTQClipboardHelper::GetItemFormat()), record);
    QMimeData shared;
    shared.setData(u"image/png"_qs, "png");
    ASSERT_TRUE(helper.CopyImageAttributes(77, &shared));
    EXPECT_EQ(shared.data(CTQClipboardHelper::GetItemFormat()), record);
    EXPECT_EQ(shared.data(u"image/png"_qs), QByteArray("png"));
    EXPECT_FALSE(CTQClipboardHelper(nullptr).CopyImageAttributes(77));
    EXPECT_EQ(CTQClipboardHelper::GetItemFormat(), u"application/x-com.kestrane.tavora-3.0-items"_qs);
}

} // namespace
