#pragma once

#include "ByteMutations.h"
#include "SelBuilderFixture.h"
#include "TQImgEngine.h"
#include "TQWnd.h"
#include "pages/PPSelLimits.h"
#include "pages/PPSelMatch.h"

#include <QDir>
#include <initializer_list>
#include <stdexcept>
#include <vector>

// A master with the real general matching and result set options pages, made as the
// builder makes them, showing the page under test, large enough to show the whole page.
class SimilarityPageTest : public MasterTest {
protected:
    static inline const QString Match = QStringLiteral("TQSELMatch");

    void SetUp() override {
        MasterTest::SetUp();
        if (HasFatalFailure())
            return;
        CSelPageTable::SetMaker(Match, &CPPSelMatch::Make);
        CSelPageTable::SetMaker(Limits, &CPPSelLimits::Make);
    }
    void MakeShowing(const QString& start) { Make(start, QSize(900, 600)); }
    template <class W> static W& Control(QWidget& page, uint32_t id) {
        for (W* widget : page.findChildren<W*>())
            if (CTQWnd::GetDlgCtrlID(widget) == id)
                return *widget;
        throw std::logic_error("no control");
    }
    // The caption's box, as the user switches the shown criterion on.
    void Enable() {
        QTest::mouseClick(&m_master->Caption().Check(), Qt::LeftButton);
        QApplication::processEvents();
    }
    template <class Record> void LoadRecord(const QString& key, const Record& record) {
        CTQSelector in;
        in.SetFeature(key, FeatureOf(record));
        ASSERT_EQ(m_master->LoadSelector(in), TQErr::Ok);
        QApplication::processEvents();
    }

    // Damaged forms of a valid feature (fixed-seed flips, cuts, wild lengths at the offsets,
    // trailing bytes) load and store through the pages to a result code; the page is then
    // shown after the other one.
    void LoadDamaged(const QString& key, const QByteArray& valid, const QString& other,
                     std::initializer_list<qsizetype> lengths) {
        std::vector<QByteArray> inputs = ByteMutations(valid, lengths, 115, 150);
        inputs.push_back(valid + QByteArray(64, '\x7f'));
        inputs.push_back(valid + valid);
        for (const QByteArray& damaged : inputs) {
            EXPECT_GE(m_master->LoadSelector(SelectorWith(key, damaged)), 10000u);
            CTQSelector out;
            EXPECT_GE(m_master->StoreSelector(out), 10000u);
            Show(other);
            Show(key);
        }
    }
    template <class Record> static QByteArray Valid(Record record) { return Bytes(FeatureOf(record)); }

    // Reopens the database with the image engine, which thumbnails, signatures and format
    // ids need from the open on, and makes the folder of the photos a test scans.
    void OpenWithImages() {
        ASSERT_EQ(m_engine.Close(), TQErr::Ok);
        ASSERT_EQ(m_engine.SetImageEngine(&m_images), TQErr::Ok);
        ASSERT_EQ(m_engine.Open(Info()), TQErr::Ok);
        m_photos = m_dir.Path(u"photos");
        ASSERT_TRUE(QDir().mkpath(m_photos));
    }
    // The OID of a scanned photo; 0 when the scan did not add it.
    uint32_t FileId(const QString& name) {
        CTQFolder folder;
        m_engine.GetFolderProperties(m_photos, folder);
        const uint32_t folderId = m_engine.LookupFolder(folder.URI(), folder.MediaID(), folder.MediaSerial());
        return m_engine.LookupFile(name, folderId);
    }
    // Where the record's own part begins: after the common part.
    static qsizetype CommonSize() { return Common(false, false, 0).size(); }

    // A text as the stream writes it: the wide marker, the length, UTF-16.
    static QByteArray Text(const char* text) {
        QByteArray bytes = QByteArray::fromHex("ffffffff") + Int(int32_t(qstrlen(text)));
        for (const char* c = text; *c; ++c)
            bytes += QByteArray(1, *c) + QByteArray(1, '\0');
        return bytes;
    }
    static QByteArray Int(int32_t value) {
        QByteArray bytes(4, '\0');
        for (int i = 0; i < 4; ++i)
            bytes[i] = char((uint32_t(value) >> (8 * i)) & 0xFF);
        return bytes;
    }
    // The common part: version 16, "SCD", the three flags a byte each, the spare word,
    // 128 reserved bytes.
    static QByteArray Common(bool active, bool needsOriginals, uint32_t spare) {
        return QByteArray::fromHex("1000") + Text("SCD") + QByteArray(1, char(active)) +
               QByteArray(1, char(needsOriginals)) + QByteArray(1, '\0') + Int(int32_t(spare)) +
               QByteArray(128, '\0');
    }

    CTQImgEngine m_images;
    QString m_photos;
};
