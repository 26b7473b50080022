#pragma once

#include "TQMessageBox.h"
#include "TQPropDB.h"
#include "TQProfile.h"
#include "TQStringTable.h"
#include "TQSelector.h"
#include "WinEngineFixture.h"
#include "builder/SelDefMaster.h"
#include "builder/SelPageTable.h"
#include "TestSelPage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTreeWidgetItem>
#include <cstring>
#include <map>
#include <stdexcept>
#include <vector>

// An open database, test pages registered for three fixed criteria (Categories, Result
// Set Options and File Size, in store order) and a message-box handler that records
// every box and answers OK.
class SelBuilderTest : public WinEngineTest {
protected:
    struct SBox {
        QString text;
        uint32_t style;
        uint32_t helpId;
    };
    static inline const QString Categories = QStringLiteral("TQSELCategories");
    static inline const QString Limits = QStringLiteral("TQSELLimits");
    static inline const QString FileSize = QStringLiteral("TQSELFileSize");

    void SetUp() override {
        WinEngineTest::SetUp();
        CTQProfile::SetFile(m_dir.Path(u"Tavora4.conf"));
        Attach(m_engine);
        ASSERT_EQ(m_engine.Open(Info()), TQErr::Ok);
        // Only the test pages exist; the library's own pages come back after the test.
        for (const SSelPageEntry& entry : CSelPageTable::Fixed()) {
            const QString key = QString::fromUtf16(entry.key);
            m_libraryMakers.emplace_back(key, CSelPageTable::SetMaker(key, {}));
        }
        for (const QString& key : {Categories, Limits, FileSize})
            Register(key);
        m_previousBox = TQMessageBox::SetHandler([this](const QString& text, uint32_t style, uint32_t help) {
            m_boxes.push_back({text, style, help});
            return IDOK;
        });
    }
    void TearDown() override {
        for (auto& [key, maker] : m_libraryMakers)
            CSelPageTable::SetMaker(key, std::move(maker));
        TQMessageBox::SetHandler(m_previousBox);
        m_engine.Close();
        CTQProfile::SetFile(QString());
    }

    // The page for key is made with these options.
    void Register(const QString& key) {
        CSelPageTable::SetMaker(key, [this, key](QWidget* parent) {
            auto page = std::make_unique<CTestSelPage>(parent, key, TitleOf(key), m_options[key]);
            m_pages[key] = page.get();
            return page;
        });
    }
    static QString TitleOf(const QString& key) {
        const SSelPageEntry* entry = CSelPageTable::Find(key);
        return entry ? TQStringTable::Lookup(QStringLiteral("tqselect4"), entry->templateId).value_or(key) : key;
    }

    // A feature as the test page stores it.
    static CTQMemFile Feature(bool active, const STestSelRecord& record, bool needsOriginals = false,
                              bool interActive = false) {
        SSelCoreData common;
        common.Active = active;
        common.NeedsOriginals = needsOriginals;
        common.InterActive = interActive;
        CTQMemFile file(false, 4096, 4096);
        common.Store(&file, false);
        record.Store(file);
        return file;
    }
    static QByteArray Bytes(const CTQMemFile& file) {
        return QByteArray(reinterpret_cast<const char*>(file.GetBuffer()), int(file.GetFileSize()));
    }
    // A selector that holds bytes, damaged or not, as the feature of key.
    static CTQSelector SelectorWith(const QString& key, const QByteArray& bytes) {
        CTQMemFile stream;
        stream.SetSize(uint32_t(bytes.size()));
        if (!bytes.isEmpty())
            std::memcpy(stream.GetBuffer(), bytes.constData(), size_t(bytes.size()));
        stream.Rewind();
        CTQSelector selector;
        selector.SetFeature(key, stream);
        return selector;
    }
    static QByteArray FeatureBytes(const CTQSelector& selector, const QString& key) {
        CTQMemFile file;
        return selector.GetFeature(key, file) ? Bytes(file) : QByteArray("<none>");
    }
    QString LogText() {
        m_log.Flush();
        QFile file(m_dir.Path(u"engine.log"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // The log is UTF-16 behind its byte-order mark.
        const QByteArray bytes = file.readAll().mid(2);
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    }
    // The tree item whose text is text.
    static QTreeWidgetItem* Item(CSelDefMaster& master, const QString& text) {
        const QList<QTreeWidgetItem*> found = master.Tree().findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }

    CTQWinEngine m_engine;
    std::map<QString, STestPageOptions> m_options;
    std::map<QString, CTestSelPage*> m_pages;
    std::vector<SBox> m_boxes;
    TQMessageBox::Handler m_previousBox;
    std::vector<std::pair<QString, CSelPageTable::SFixedMaker>> m_libraryMakers;
};

// A master in a window of its own, made and shown, with the helpers of the page tests.
class MasterTest : public SelBuilderTest {
protected:
    // The master shows start (its first page when empty).
    void Make(const QString& start = QString(), QSize size = QSize(700, 400)) {
        m_host = std::make_unique<QWidget>();
        m_host->resize(size);
        m_master = std::make_unique<CSelDefMaster>(m_host.get());
        m_master->SetEngine(&m_engine);
        m_master->SetOriginals(&m_originals);
        if (!start.isEmpty())
            m_master->SetStartPage(start);
        ASSERT_TRUE(m_master->Create());
        m_master->setGeometry(QRect(QPoint(0, 0), size));
        m_host->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        m_master.reset();
        m_host.reset();
        SelBuilderTest::TearDown();
    }
    template <class Page> Page& PageOf() {
        for (CPPSelBase* page : m_master->Pages())
            if (auto* found = dynamic_cast<Page*>(page))
                return *found;
        throw std::logic_error("page not made");
    }
    void Show(const QString& key) {
        m_master->Tree().setCurrentItem(Item(*m_master, TitleOf(key)));
        QApplication::processEvents();
    }
    void Click(QAbstractButton& button) {
        // A real click: the page brings its controls up to date after input.
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(6, button.height() / 2));
        QApplication::processEvents();
    }
    QByteArray StoredBytes(const QString& key) {
        CTQSelector out;
        EXPECT_EQ(m_master->StoreSelector(out), TQErr::Ok);
        return FeatureBytes(out, key);
    }
    template <class Record> Record StoredRecord(const QString& key) {
        CTQSelector out;
        EXPECT_EQ(m_master->StoreSelector(out), TQErr::Ok);
        CTQMemFile file;
        Record record;
        if (out.GetFeature(key, file)) {
            file.Seek(0, CTQFile::SeekBegin);
            record.Load(&file, true);
        }
        return record;
    }
    template <class Record> static CTQMemFile FeatureOf(Record record, bool active = true) {
        record.Active = active;
        CTQMemFile file(false, 4096, 4096);
        record.Store(&file, true);
        return file;
    }

    QStringList m_originals;
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<CSelDefMaster> m_master;
};
