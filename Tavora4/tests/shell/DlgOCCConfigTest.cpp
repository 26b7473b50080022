/*
 * Runs the dialog that manages stored one-click configurations against a real blob store in a
 * temporary database. A fake configuration turns a name and five button lists into a record; it
 * serves both for the stored records and for the bar's current configuration. SetUp creates
 * records with known OIDs, Open shows the dialog, and the tests press its buttons by control id.
 * They then compare three things: the list, the store and current.
 */
#include "shell/DlgOCCConfig.h"
#include "FakeDatabaseDocument.h"
#include "GuiTestApplication.h"
#include "TQBlobStore.h"
#include "TQMemFile.h"
#include "TQSQLite.h"
#include "TQWnd.h"
#include "shell/OneClickConfig.h"

#include <QDataStream>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>

namespace {

using Buttons = std::array<QStringList, 5>;
using EntryList = std::vector<std::pair<QString, uint32_t>>;

// A one-click configuration whose record is its name and five button lists. A failed load
// empties it and gives it the OID asked for, as the bar's own configuration does.
class FakeOneClickConfig : public IOneClickConfig {
public:
    FakeOneClickConfig(TQDatabaseDocument* document, CTQBlobStore& store) : m_document(document), m_store(store) {}

    TQDatabaseDocument* GetDocument() const override { return m_document; }
    uint32_t GetOid() const override { return oid; }
    void SetOid(uint32_t value) override { oid = value; }
    QString GetName() const override { return name; }
    void SetName(const QString& value) override { name = value; }
    void TakeButtons(const IOneClickConfig& other) override {
        // The cast holds because the configurations here come from the fixture or from
        // MakeScratch, and both create this type.
        buttons = static_cast<const FakeOneClickConfig&>(other).buttons;
    }
    bool Load(uint32_t wanted) override {
        oid = wanted;
        name.clear();
        buttons = {};
        CTQMemFile file;
        if (m_store.Get(wanted, file) != 0)
            return false;
        QDataStream in(QByteArray(reinterpret_cast<const char*>(file.GetBuffer()), int(file.GetFileSize())));
        in >> name;
        for (QStringList& list : buttons)
            in >> list;
        // Data that ends early sets the stream's status. The two bytes "xy" are shorter than the
        // four-byte length in front of a string, so that record fails here.
        return in.status() == QDataStream::Ok;
    }
    bool Store(uint32_t& storedOid) override {
        if (failStore)
            return false;
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << name;
        for (const QStringList& list : buttons)
            out << list;
        // An OID of 0 means not stored yet: Add then assigns one and returns it through storedOid.
        // Any other OID overwrites its own record. The object's own oid stays untouched, so the
        // caller has to take over the new one.
        storedOid = oid;
        if (oid == 0)
            return m_store.Add(bytes.constData(), uint32_t(bytes.size()), storedOid, false) == 0;
        return m_store.Set(oid, bytes.constData(), uint32_t(bytes.size()), false) == 0;
    }
    // The scratch shares the document and the store but starts empty and with OID 0, so loading
    // into it leaves this configuration alone.
    std::unique_ptr<IOneClickConfig> MakeScratch() const override {
        return std::make_unique<FakeOneClickConfig>(m_document, m_store);
    }

    uint32_t oid = 0;
    QString name;
    Buttons buttons;
    bool failStore = false;

private:
    TQDatabaseDocument* m_document;
    CTQBlobStore& m_store;
};

// A store on a temporary database with the configurations "Default" (1), "Studio" (2),
// an unreadable record (3) and "Travel" (4); the bar's configuration is "Studio".
class DlgOCCConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        GuiTestApplication();
        // The database must exist before the store attaches to it; TearDown closes the two in the
        // opposite order.
        ASSERT_EQ(m_db.Create(m_dir.filePath(QStringLiteral("occ.tqd")), CTQSQLite::SyncOff), 0);
        ASSERT_EQ(m_store.Attach(QStringLiteral("OneClick"), true, &m_db), 0);
        document.oneClickStore = &m_store;
        Add(QStringLiteral("Default"), {QStringList{"rotate"}});
        Add(QStringLiteral("Studio"), {QStringList{"rate"}});
        uint32_t oid = 0;
        // This record uses up OID 3, which is why the readable ones are numbered 1, 2 and 4.
        ASSERT_EQ(m_store.Add("xy", 2, oid, false), 0);
        Add(QStringLiteral("Travel"), {QStringList{"gps"}});
        ASSERT_TRUE(current.Load(2));
        // Record 2 holds "rate", and the bar now differs from it. The tests can thus tell the
        // bar's buttons from those in the store.
        current.buttons = {QStringList{"bar", "buttons"}};
    }
    void TearDown() override {
        m_store.Close();
        m_db.Close();
    }
    void Add(const QString& name, const Buttons& buttons) {
        // A new configuration has OID 0, so each call adds a record and the OIDs follow the order
        // of the calls.
        FakeOneClickConfig config(&document, m_store);
        config.name = name;
        config.buttons = buttons;
        uint32_t oid = 0;
        ASSERT_TRUE(config.Store(oid));
    }
    QListWidget* List() const { return static_cast<QListWidget*>(CTQWnd::GetDlgItem(dialog.get(), 8200)); }
    QPushButton* Button(uint32_t id) const {
        return static_cast<QPushButton*>(CTQWnd::GetDlgItem(dialog.get(), id));
    }
    EntryList Entries() const {
        EntryList entries;
        for (int i = 0; i < List()->count(); ++i)
            entries.emplace_back(List()->item(i)->text(), List()->item(i)->data(Qt::UserRole).toUInt());
        return entries;
    }
    uint32_t Selected() const { return List()->currentItem()->data(Qt::UserRole).toUInt(); }
    // An OID that is not in the list leaves the selection as it was.
    void Select(uint32_t oid) {
        for (int i = 0; i < List()->count(); ++i)
            if (List()->item(i)->data(Qt::UserRole).toUInt() == oid)
                List()->setCurrentRow(i);
    }
    void Open() {
        dialog = std::make_unique<CDlgOCCConfig>(&document, &current);
        // Unlike exec, open returns at once, so the test can press buttons while the dialog is
        // showing.
        dialog->open();
    }
    void TypeNewName(const QString& name) {
        static_cast<QLineEdit*>(CTQWnd::GetDlgItem(dialog.get(), 1144))->setText(name);
    }
    // Reads the record into a new object, so the answer comes from the store and not from anything
    // the dialog still holds.
    FakeOneClickConfig Stored(uint32_t oid) {
        FakeOneClickConfig config(&document, m_store);
        EXPECT_TRUE(config.Load(oid)) << oid;
        return config;
    }

    // The first member is destroyed last, so the folder outlives the database inside it.
    QTemporaryDir m_dir;
    CTQSQLite m_db;
    CTQBlobStore m_store;
    FakeDatabaseDocument document;
    FakeOneClickConfig current{&document, m_store};
    // Declared after document and current, whose addresses it holds, and so destroyed before them.
    std::unique_ptr<CDlgOCCConfig> dialog;
};

TEST_F(DlgOCCConfigTest, ListsTheReadableRecordsWithTheCurrentSelected) {
    Open();
    EXPECT_EQ(dialog->windowTitle(), "Manage One-Click Configurations");
    EXPECT_EQ(Entries(), (EntryList{{"Default", 1}, {"Studio", 2}, {"Travel", 4}}));
    EXPECT_EQ(Selected(), 2u);
    EXPECT_EQ(static_cast<QLabel*>(CTQWnd::GetDlgItem(dialog.get(), 8201))->text(),
              "&Configurations: (current: Studio)");
    // The button for a new configuration stays disabled until a name has been typed.
    EXPECT_FALSE(Button(5)->isEnabled());
    TypeNewName(QStringLiteral("x"));
    EXPECT_TRUE(Button(5)->isEnabled());
}

TEST_F(DlgOCCConfigTest, WithoutTheCurrentRecordTheFirstIsSelected) {
    // No list entry carries OID 0, so the dialog falls back to the first row.
    current.oid = 0;
    Open();
    EXPECT_EQ(Selected(), 1u);
}

TEST_F(DlgOCCConfigTest, DeleteIsDisabledForTheFirstConfiguration) {
    Open();
    const std::pair<uint32_t, bool> cases[] = {{1, false}, {2, true}, {4, true}};
    for (const auto& [oid, enabled] : cases) {
        Select(oid);
        EXPECT_EQ(Button(3)->isEnabled(), enabled) << oid;
    }
}

TEST_F(DlgOCCConfigTest, DeletingTheCurrentLeavesTheBarAlone) {
    Open();
    // The dialog opens with "Studio" selected, so this deletes record 2. The bar keeps its name,
    // its buttons and even the OID, although that record is gone.
    Button(3)->click();
    EXPECT_EQ(Entries(), (EntryList{{"Default", 1}, {"Travel", 4}}));
    EXPECT_FALSE(m_store.HasOid(2));
    EXPECT_EQ(current.oid, 2u);
    EXPECT_EQ(current.name, "Studio");
    EXPECT_EQ(current.buttons[0], (QStringList{"bar", "buttons"}));
}

TEST_F(DlgOCCConfigTest, NewWithAnExistingNameAddsASecondEntry) {
    Open();
    TypeNewName(QStringLiteral("Travel"));
    Button(5)->click();
    ASSERT_EQ(List()->count(), 4);
    EXPECT_EQ(List()->item(3)->text(), "Travel");
    EXPECT_EQ(Selected(), current.oid);
    // Names need not be unique: the new record gets an OID of its own instead of overwriting
    // record 4. The bar switches to it, while record 2 keeps the name "Studio".
    EXPECT_GT(current.oid, 4u);
    EXPECT_EQ(current.name, "Travel");
    EXPECT_EQ(Stored(current.oid).buttons[0], (QStringList{"bar", "buttons"}));
    EXPECT_EQ(Stored(2).name, "Studio");
    EXPECT_TRUE(static_cast<QLineEdit*>(CTQWnd::GetDlgItem(dialog.get(), 1144))->text().isEmpty());
}

TEST_F(DlgOCCConfigTest, ANewWhoseStoreFailsKeepsTheOldName) {
    Open();
    // Set on the bar's own configuration, whose Store the dialog calls for a new entry. The
    // failure must leave the name, the OID and the list as they were, yet the typed text is
    // cleared just as after a success.
    current.failStore = true;
    TypeNewName(QStringLiteral("Evening"));
    Button(5)->click();
    EXPECT_EQ(current.name, "Studio");
    EXPECT_EQ(current.oid, 2u);
    EXPECT_EQ(List()->count(), 3);
    EXPECT_TRUE(static_cast<QLineEdit*>(CTQWnd::GetDlgItem(dialog.get(), 1144))->text().isEmpty());
}

TEST_F(DlgOCCConfigTest, SaveKeepsTheRecordsNameAndTakesTheBarsButtons) {
    Open();
    Select(4);
    // Record 4 held "gps" before. Saving replaces only its buttons, and the dialog stays open,
    // unlike after loading.
    Button(6)->click();
    const FakeOneClickConfig stored = Stored(4);
    EXPECT_EQ(stored.name, "Travel");
    EXPECT_EQ(stored.buttons[0], (QStringList{"bar", "buttons"}));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(DlgOCCConfigTest, LoadTakesTheRecordAndCloses) {
    Open();
    Select(4);
    Button(7)->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(current.oid, 4u);
    EXPECT_EQ(current.name, "Travel");
    EXPECT_EQ(current.buttons[0], (QStringList{"gps"}));
}

TEST_F(DlgOCCConfigTest, LoadingARecordDeletedMeanwhileKeepsEverything) {
    Open();
    Select(4);
    // The record vanishes while the list still shows it, so loading fails. A failed Load empties
    // the object it was called on, and the bar's configuration must not suffer that.
    ASSERT_EQ(m_store.Delete(4), 0);
    Button(7)->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(current.oid, 2u);
    EXPECT_EQ(current.name, "Studio");
    EXPECT_EQ(current.buttons[0], (QStringList{"bar", "buttons"}));
}

} // namespace

namespace {

TEST_F(DlgOCCConfigTest, HelpOpensTheDialogsPage) {
    std::vector<std::pair<uint32_t, uint32_t>> requests;
    const CDialogBase::HelpHook previous = CDialogBase::SetHelpHook(
        [&requests](uint32_t data, uint32_t command) { requests.emplace_back(data, command); });
    Open();
    Button(9)->click();
    // The hook refers to the local requests, so it has to be replaced before the test returns and
    // that vector is gone.
    CDialogBase::SetHelpHook(previous);
    EXPECT_EQ(requests, (std::vector<std::pair<uint32_t, uint32_t>>{
                            {CDialogBase::HelpIdBase + 6454, CDialogBase::HelpContext}}));
}

} // namespace
