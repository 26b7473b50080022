#include "ThumbPropWndFixture.h"

#include "EngineHintRelay.h"
#include "TQPropDB.h"
#include "TQSQLite.h"
#include "propui/PropWndEdit.h"
#include "propui/TQPropEditor.h"
#include "thumbs/ThumbPropImagePage.h"

#include <QFocusEvent>
#include <QImage>
#include <algorithm>
#include <functional>
#include <sqlite3.h>

namespace {

CTQProperty Value(const QString& text, CTQProperty::EType type = CTQProperty::eString) {
    CTQProperty value;
    EXPECT_TRUE(value.SetValue(text, type));
    return value;
}

// The properties page over an image set of four columns whose display order is not their
// column order: "Count" (1), "Status" with the default "new" (2), "Client" (3) and "Shot"
// (4). "photo.jpg" has no record, "plain.png" one of the client alone, "third.png" one of
// every column with a null status.
class ThumbPropImagePageTest : public ThumbPropWndTest {
protected:
    ThumbPropImagePageTest() {
        AddColumn(u"Client"_qs, CTQProperty::eString, {}, 3);
        AddColumn(u"Count"_qs, CTQProperty::eInt, {}, 1);
        AddColumn(u"Shot"_qs, CTQProperty::eString, {}, 4);
        AddColumn(u"Status"_qs, CTQProperty::eString, Value(u"new"_qs), 2);
        CTQTable set(CTQPropDB::ImageSet);
        EXPECT_EQ(Props().GetTable(set), 10001u);
        for (const CTQTable::STQColumn& column : set.Columns())
            m_columns[column.name] = column.columnOid;
        m_third = AddFile(u"third.png"_qs, Png());
        AddRecord(m_png, {{Column(u"Client"), Value(u"Bea"_qs)}});
        AddRecord(m_third, {{Column(u"Client"), Value(u"Ann"_qs)},
                            {Column(u"Count"), Value(u"5"_qs, CTQProperty::eInt)},
                            {Column(u"Shot"), Value(u"dusk"_qs)},
                            {Column(u"Status"), CTQProperty()}});
        m_previousBox = TQMessageBox::SetHandler([this](const QString& text, uint32_t style, uint32_t help) {
            boxes.push_back({text, style, help});
            return 1;
        });
    }
    ~ThumbPropImagePageTest() override { TQMessageBox::SetHandler(m_previousBox); }

    CTQPropDB& Props() { return *m_engine.GetPropertyDatabase(); }
    uint32_t Column(QStringView name) { return m_columns.at(name.toString()); }
    void AddColumn(const QString& name, CTQProperty::EType type, const CTQProperty& fallback, int order) {
        CTQTable::STQColumn column;
        column.name = name;
        column.valueType = type;
        column.defaultValue = fallback;
        column.displayOrder = order;
        EXPECT_EQ(Props().TableAddColumn(CTQPropDB::ImageSet, column), 10001u);
    }
    void AddRecord(uint32_t file, const std::vector<STQPropColumnData>& cells) {
        uint32_t record = file;
        EXPECT_EQ(Props().AddRecord(CTQPropDB::ImageSet, record, cells, true), 10001u);
    }
    // The file's stored cells by column name, "null" for a null cell; empty without a record.
    std::map<QString, QString> Stored(uint32_t file) {
        std::vector<STQPropColumnData> cells;
        std::map<QString, QString> stored;
        if (m_engine.GetImageProperties(file, cells) != 10001u)
            return stored;
        for (const STQPropColumnData& cell : cells)
            for (const auto& [name, oid] : m_columns)
                if (oid == cell.coid)
                    stored[name] = cell.value.IsNull() ? u"null"_qs : cell.value.String();
        return stored;
    }
    CThumbPropImagePage& Page() { return m_window.TabCtrl().Properties(); }
    CTQPropEditor& Editor() { return Page().Editor(); }
    // The editor's rows as "label=shown value".
    std::vector<QString> Rows() {
        std::vector<QString> rows;
        for (int row = 0; const STQPropEditorItem* item = Editor().GetRow(row); ++row)
            rows.push_back(item->label + u"="_qs + Editor().ValueText(*item));
        return rows;
    }
    // Types the text into the row the way the user does: in place, then ends the edit.
    void Type(int row, const QString& text) {
        Editor().EditItem(row);
        ASSERT_TRUE(Editor().TextEditor() && Editor().TextEditor()->isVisible()) << row;
        Editor().TextEditor()->setPlainText(text);
        Editor().EndEdit(false);
        ASSERT_TRUE(Editor().IsModified());
    }
    // Leaves the files: the window writes the edits before it takes the next list.
    void Leave() { ShowFiles({m_photo}, m_photo); }

    struct SBox {
        QString text;
        uint32_t style;
        uint32_t help;
    };
    std::vector<SBox> boxes;
    uint32_t m_third = 0;
    std::map<QString, uint32_t> m_columns;

private:
    TQMessageBox::Handler m_previousBox;
};

} // namespace

TEST_F(ThumbPropImagePageTest, RowsFollowTheDisplayOrderWithStoredValuesOrDefaults) {
    struct Case {
        std::vector<uint32_t> files;
        uint32_t focused;
        std::vector<QString> rows;
    };
    const std::vector<Case> cases = {
        // A stored null shows the default.
        {{m_third}, m_third, {u"Count=5"_qs, u"Status=new"_qs, u"Client=Ann"_qs, u"Shot=dusk"_qs}},
        // No record: every row its default.
        {{m_photo}, m_photo, {u"Count="_qs, u"Status=new"_qs, u"Client="_qs, u"Shot="_qs}},
        // Several files and none focused: the defaults, whatever the files hold.
        {{m_png, m_third}, 0, {u"Count="_qs, u"Status=new"_qs, u"Client="_qs, u"Shot="_qs}},
        // The only file is the source without a focus.
        {{m_png}, 0, {u"Count="_qs, u"Status=new"_qs, u"Client=Bea"_qs, u"Shot="_qs}},
    };
    for (const Case& c : cases) {
        ShowFiles(c.files, c.focused);
        EXPECT_EQ(Rows(), c.rows) << c.files.size();
        EXPECT_FALSE(Page().IsModified());
    }
}

TEST_F(ThumbPropImagePageTest, AnEditCreatesAFullRecordWhereThereWasNone) {
    ShowFiles({m_photo}, m_photo);
    Type(2, u"Cleo"_qs);
    Leave();
    EXPECT_EQ(Stored(m_photo), (std::map<QString, QString>{
                                   {u"Client"_qs, u"Cleo"_qs}, {u"Count"_qs, u"null"_qs},
                                   {u"Shot"_qs, u"null"_qs}, {u"Status"_qs, u"new"_qs}}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ThumbPropImagePageTest, AnEditReachesEveryFileAndChangesOnlyItsRow) {
    ShowFiles({m_photo, m_png, m_third}, 0);
    Type(3, u"noon"_qs);
    Leave();
    // The untouched rows keep what each file held, a stored null included.
    EXPECT_EQ(Stored(m_png), (std::map<QString, QString>{
                                 {u"Client"_qs, u"Bea"_qs}, {u"Count"_qs, u"null"_qs},
                                 {u"Shot"_qs, u"noon"_qs}, {u"Status"_qs, u"null"_qs}}));
    EXPECT_EQ(Stored(m_third), (std::map<QString, QString>{
                                   {u"Client"_qs, u"Ann"_qs}, {u"Count"_qs, u"5"_qs},
                                   {u"Shot"_qs, u"noon"_qs}, {u"Status"_qs, u"null"_qs}}));
    EXPECT_EQ(Stored(m_photo), (std::map<QString, QString>{
                                   {u"Client"_qs, u"null"_qs}, {u"Count"_qs, u"null"_qs},
                                   {u"Shot"_qs, u"noon"_qs}, {u"Status"_qs, u"new"_qs}}));
    EXPECT_TRUE(boxes.empty());
}

// A column added while the rows are edited: the records no longer match the rows and
// are written back as they were.
TEST_F(ThumbPropImagePageTest, RecordsOfAnotherShapeThanTheRowsAreLeftAsTheyWere) {
    ShowFiles({m_third}, m_third);
    Type(2, u"Gus"_qs);
    AddColumn(u"Lens"_qs, CTQProperty::eString, {}, 5);
    CTQTable set(CTQPropDB::ImageSet);
    ASSERT_EQ(Props().GetTable(set), 10001u);
    m_columns[u"Lens"_qs] = set.Columns().back().columnOid;
    Page().CommitProperties({m_third});
    EXPECT_EQ(Stored(m_third), (std::map<QString, QString>{
                                   {u"Client"_qs, u"Ann"_qs}, {u"Count"_qs, u"5"_qs}, {u"Lens"_qs, u"null"_qs},
                                   {u"Shot"_qs, u"dusk"_qs}, {u"Status"_qs, u"null"_qs}}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ThumbPropImagePageTest, PendingUpdatesAndUndoWriteNothing) {
    ShowFiles({m_third}, m_third);
    Type(2, u"Dora"_qs);
    // A new list taken while the edits are kept, then left before the update ran.
    m_window.SetFiles({m_png}, m_png, true);
    m_window.SetFiles({m_photo}, m_photo, false);
    EXPECT_EQ(Stored(m_third)[u"Client"_qs], u"Ann"_qs);
    ASSERT_TRUE(FireUpdate());
    ShowFiles({m_third}, m_third);
    Type(2, u"Dora"_qs);
    Run(32940);
    ASSERT_TRUE(FireUpdate());
    EXPECT_FALSE(Page().IsModified());
    EXPECT_EQ(Rows()[2], u"Client=Ann"_qs);
    Leave();
    EXPECT_EQ(Stored(m_third)[u"Client"_qs], u"Ann"_qs);
}

TEST_F(ThumbPropImagePageTest, ATransactionThatCannotBeginWritesNothingAndSaysSo) {
    ShowFiles({m_third}, m_third);
    Type(2, u"Edda"_qs);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(m_dir.Path(u"db.tqd4").toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(m_engine.DB()->GetInstance(), 0);
    Leave();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    sqlite3_busy_timeout(m_engine.DB()->GetInstance(), CTQSQLite::BusyTimeoutMs);
    EXPECT_EQ(Stored(m_third)[u"Client"_qs], u"Ann"_qs);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, CTQWinEngine::GetErrorMessage(10002));
    EXPECT_EQ(boxes[0].style, MB_OK | MB_ICONERROR);
    EXPECT_EQ(boxes[0].help, 19u);
}

// The write of the middle file is refused inside the property database's own transaction,
// which leaves the page's transaction able only to roll back.
TEST_F(ThumbPropImagePageTest, ARefusedFileKeepsTheOthersChangesAndIsReportedOnce) {
    const QByteArray trigger = "CREATE TRIGGER refuse BEFORE INSERT ON tqtpd WHEN NEW.foid = " +
                               QByteArray::number(m_third) + " BEGIN SELECT RAISE(ABORT, 'refused'); END";
    ShowFiles({m_photo, m_third, m_png}, 0);
    ASSERT_EQ(sqlite3_exec(m_engine.DB()->GetInstance(), trigger.constData(), nullptr, nullptr, nullptr),
              SQLITE_OK);
    Type(2, u"Fay"_qs);
    Leave();
    EXPECT_EQ(Stored(m_photo)[u"Client"_qs], u"Fay"_qs);
    EXPECT_EQ(Stored(m_png)[u"Client"_qs], u"Fay"_qs);
    EXPECT_EQ(Stored(m_third)[u"Client"_qs], u"Ann"_qs);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(u"1 file not written"_qs)) << boxes[0].text.toStdString();
    EXPECT_EQ(boxes[0].help, 19u);
}

TEST_F(ThumbPropImagePageTest, ThePageShowsTheFilesValues) {
    ShowFiles({m_third}, m_third);
    const QImage filled = Page().grab().toImage();
    ShowFiles({m_photo}, m_photo);
    const QImage defaults = Page().grab().toImage();
    ASSERT_EQ(Page().size(), m_window.TabCtrl().GetPageWindow(0)->size());
    EXPECT_EQ(Editor().size(), Page().size());
    EXPECT_NE(filled, defaults);
}

TEST_F(ThumbPropImagePageTest, UndoChangesIsOfferedForShownEditsOnly) {
    ShowFiles({m_third}, m_third);
    EXPECT_FALSE(Update(32940).IsEnabled());
    Type(2, u"Hal"_qs);
    EXPECT_TRUE(Update(32940).IsEnabled());
    // On another page the edits are out of sight.
    m_window.SelectPage(CThumbPropTabCtrl::PageIPTC);
    EXPECT_FALSE(Update(32940).IsEnabled());
    m_window.SelectPage(CThumbPropTabCtrl::PageProperties);
    Run(32940);
    ASSERT_TRUE(FireUpdate());
    EXPECT_FALSE(Update(32940).IsEnabled());
    EXPECT_EQ(Stored(m_third)[u"Client"_qs], u"Ann"_qs);
}

// The host moves its focus to the next file on codes 2 and 3, as a thumbnail window does.
TEST_F(ThumbPropImagePageTest, GoingToAnotherImageDuringAnEditWritesItAndEditsTheSameRowThere) {
    struct Case {
        uint32_t command;
        bool editing;
    };
    const Case cases[] = {{32962, true}, {32963, true}, {32962, false}, {32963, false}};
    uint32_t next = 0;
    m_host.onCode = [&](uintptr_t code) {
        if (code == CThumbPropWnd::CodeNextImage || code == CThumbPropWnd::CodePreviousImage)
            m_window.SetFiles({next}, next, false);
    };
    for (const Case& c : cases) {
        ShowFiles({m_third}, m_third);
        next = m_photo;
        if (c.editing) {
            Editor().EditItem(2);
            ASSERT_NE(Editor().TextEditor(), nullptr);
            Editor().TextEditor()->setPlainText(u"Ivo"_qs + QString::number(c.command));
        }
        Run(c.command);
        const QString written = c.editing ? u"Ivo"_qs + QString::number(c.command) : u"Ann"_qs;
        EXPECT_EQ(Stored(m_third)[u"Client"_qs], written) << c.command << c.editing;
        ASSERT_TRUE(FireUpdate());
        EXPECT_EQ(Rows()[2], u"Client="_qs) << c.command << c.editing;
        EXPECT_EQ(Editor().GetEditIndex(), c.editing ? 2 : -1) << c.command << c.editing;
        Editor().EndEdit(true);
        // Back to the untouched value for the next case.
        ASSERT_EQ(m_engine.SetImageProperties(m_third, {{Column(u"Client"), Value(u"Ann"_qs)}}), 10001u);
    }
    m_host.onCode = {};
}

TEST_F(ThumbPropImagePageTest, LosingTheFocusOrABlockingWindowWritesTheEditsOnce) {
    // The files whose image properties were written (the property database's own notices
    // of the same writes name the set).
    std::vector<uint32_t> written;
    EngineHintRelay relay([&](const STQEngineNotification& record, const CDocHint& hint) {
        m_window.OnEngineNotification(0, CThumbPropWnd::EngineNotificationKind, &hint);
        if (record.Code == CTQWinEngine::CBPropDBChanged && record.Value1 == CTQWinEngine::CBPropRowChanged)
            written.push_back(record.Value2);
    });
    m_engine.SetNotifyCallbackWindow(&relay, 0);
    const std::function<void()> leaves[] = {
        [this] {
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QCoreApplication::sendEvent(&m_window, &out);
        },
        // A modal window blocks the window and, through it, each of its children.
        [this] {
            QEvent blocked(QEvent::WindowBlocked);
            QCoreApplication::sendEvent(&m_window, &blocked);
        },
    };
    const std::vector<uint32_t> files = {m_photo, m_png, m_third};
    int leave = 0;
    for (const std::function<void()>& how : leaves) {
        ShowFiles(files, m_png);
        const QString client = u"Jo"_qs + QString::number(leave);
        Type(2, client);
        written.clear();
        how();
        for (uint32_t file : files) {
            EXPECT_EQ(Stored(file)[u"Client"_qs], client) << leave;
            EXPECT_EQ(std::count(written.begin(), written.end(), file), 1) << leave;
        }
        // The notifications of the writes came while the commit ran: they neither reloaded
        // the page nor dropped its focused file.
        EXPECT_FALSE(m_window.IsUpdatePending()) << leave;
        EXPECT_EQ(m_window.FocusedFile(), m_png) << leave;
        EXPECT_TRUE(Page().IsModified()) << leave;
        ++leave;
    }
    m_engine.SetNotifyCallbackWindow(nullptr, 0);
    // Outside a commit the same notification reloads the page.
    CDocHint hint;
    hint.Class = CTQWinEngine::CBPropDBChanged;
    m_window.OnEngineNotification(0, CThumbPropWnd::EngineNotificationKind, &hint);
    EXPECT_TRUE(m_window.IsUpdatePending());
}
