/*
 * Drives the pending XMP update dialog over a document's database and checks three things after
 * each action: what the dialog shows, what the picture files hold, and which files the database
 * still marks as pending. Tests first mark pictures through the fixture, then build the dialog,
 * because its list is expected to be complete as soon as it is initialised. Runs happen
 * synchronously inside OnOK or a click on Start, so results can be checked on the next line, while
 * anything that holds only during a run has to be observed from a model signal.
 */
#include "document/TavoraDocXMPFixture.h"

#include "Locale.h"
#include "TQCmdUI.h"
#include "TQGUIWinDefs.h"
#include "TQProfile.h"
#include "TQWnd.h"
#include "dialogs/DlgXMPPendingUpdates.h"
#include "dialogs/XMPPendingListModel.h"
#include "shell/IdleLock.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>

namespace {

using Dialog = CDlgXMPPendingUpdates;
using Model = CXMPPendingListModel;

// Files of the document's database whose XMP waits in the cache, and the dialog over them.
class DlgXMPPendingUpdatesTest : public TavoraDocXMPFixture {
protected:
    // A run with the box ticked leaves 1 in the profile, so the setting is put back to 0 before a
    // dialog reads it. Otherwise the bare file could get XMP in a run that expects it to be
    // skipped.
    DlgXMPPendingUpdatesTest() { CTQProfile::WriteInt(u"Settings\\XMPUpdate"_qs, u"AllowCreate"_qs, 0); }

    // A JPEG with XMP whose new rating went into the cache alone.
    uint32_t Pending(const QString& name, int32_t rating = 3, const QString& folder = {}) {
        const uint32_t oid = AddPicture(name, Jpeg(), folder);
        // The file on disk keeps its old rating, so reading Rating back from it later tells a
        // written file from an untouched one.
        RateInCacheOnly(oid, rating);
        return oid;
    }
    // A JPEG without any XMP, rated in the cache.
    uint32_t PendingWithoutXMP(const QString& name) {
        const uint32_t oid = AddPicture(name, fixtures::MakeJpeg(fixtures::Pattern(32, 24)));
        // The rating 2 is what the file must hold once a run is allowed to create XMP.
        RateInCacheOnly(oid, 2);
        return oid;
    }
    // The dialog is neither shown nor executed here, so its initialisation is called by hand. Mark
    // the pictures before calling this, since the tests expect Files() and the total to be filled
    // on return.
    std::unique_ptr<Dialog> Made() {
        auto dialog = std::make_unique<Dialog>(&Engine(), &XMP(), nullptr);
        dialog->OnInitDialog();
        return dialog;
    }
    std::vector<uint32_t> Marked() {
        std::vector<uint32_t> oids;
        Engine().GetXMPPendingUpdates(oids);
        // Sorted so that callers can compare with a list in ascending oid order or use
        // binary_search, whatever order the engine returns.
        std::sort(oids.begin(), oids.end());
        return oids;
    }
    // Gives null when the id is unknown or the control is of another class than T. Callers
    // dereference the result directly, so the id and T have to match.
    template <class T = QWidget> static T* Control(const Dialog& dialog, int32_t id) {
        return qobject_cast<T*>(CTQWnd::GetDlgItem(&dialog, uint32_t(id)));
    }
    static QString Text(const Dialog& dialog, int32_t id) { return Control<QLabel>(dialog, id)->text(); }
    static QColor Background(const Dialog& dialog, int row) {
        return dialog.Model().index(row, 0).data(Qt::BackgroundRole).value<QColor>();
    }
    static QColor Foreground(const Dialog& dialog, int row) {
        return dialog.Model().index(row, 0).data(Qt::ForegroundRole).value<QColor>();
    }
    // Counts the transactions that the dialog's database connection commits while run executes,
    // which shows whether a run is one transaction or one per file.
    int Commits(const std::function<void()>& run) {
        int commits = 0;
        // The callback adds one and then returns 0 through the comma operator; any other value
        // would make SQLite turn the commit into a rollback.
        sqlite3_commit_hook(
            Engine().DB()->GetInstance(), [](void* count) { return ++*static_cast<int*>(count), 0; }, &commits);
        run();
        // The hook holds a pointer to the local counter, so it has to be removed before the
        // function returns.
        sqlite3_commit_hook(Engine().DB()->GetInstance(), nullptr, nullptr);
        return commits;
    }
};

TEST_F(DlgXMPPendingUpdatesTest, ListsTheMarkedFilesByFolderWithTheirLastUpdate) {
    const QString later = m_folderPath + u"/later"_qs;
    const QString early = m_folderPath + u"/early"_qs;
    QDir().mkpath(later);
    QDir().mkpath(early);
    AddFolder(later);
    AddFolder(early);
    // Creation order and file names both point the other way: "later" is added first and holds
    // a.jpg. Only ordering by folder puts b.jpg from "early" in row 0.
    const uint32_t inLater = Pending(u"a.jpg"_qs, 3, later);
    const uint32_t inEarly = Pending(u"b.jpg"_qs, 3, early);
    // Has no pending change, so it must not be listed; the row count stays 2.
    AddPicture(u"current.jpg"_qs, Jpeg());
    const std::unique_ptr<Dialog> dialog = Made();

    EXPECT_EQ(dialog->Files(), (std::vector<uint32_t>{inEarly, inLater}));
    const Model& model = dialog->Model();
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 3);
    const CLocale locale;
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const uint32_t oid = dialog->Files()[size_t(row)];
        const SXMPRecord record = *Record(oid);
        EXPECT_EQ(model.index(row, 0).data().toString(),
                  locale.FormatDate(record.lupd, DATE_SHORTDATE) + u' ' + locale.FormatTime(record.lupd));
        EXPECT_EQ(model.index(row, 1).data().toString(), PathOf(oid));
        EXPECT_EQ(model.index(row, 2).data().toString(), QString());
        // The oid is available under its own role even while the result text is still empty.
        EXPECT_EQ(model.index(row, 2).data(Model::OidRole).toUInt(), oid);
        // Grey marks a row that is listed but not yet processed.
        EXPECT_EQ(Background(*dialog, row), QColor(230, 230, 230));
    }
    QStringList headers;
    for (int column = 0; column < 3; ++column)
        headers << model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(headers, (QStringList{u"Last XMP Update"_qs, u"File Name"_qs, u"Result"_qs}));
    EXPECT_TRUE(dialog->Grid()->verticalHeader()->isHidden());
    // The grid takes the hidden placeholder's place.
    const QWidget* placeholder = Control(*dialog, Dialog::IdPlaceholder);
    EXPECT_TRUE(placeholder->isHidden());
    EXPECT_FALSE(placeholder->isEnabled());
    EXPECT_EQ(dialog->Grid()->geometry(), placeholder->geometry());
    EXPECT_EQ(Control(*dialog, Dialog::IdGrid), dialog->Grid());
    EXPECT_EQ(Text(*dialog, Dialog::IdTotal), u"2"_qs);
    EXPECT_EQ(Control<QProgressBar>(*dialog, Dialog::IdProgress)->maximum(), 2);
    EXPECT_TRUE(Control(*dialog, Dialog::IdResetAll)->isEnabled());
    EXPECT_EQ(Control<QPushButton>(*dialog, Dialog::IdStart)->text(), u"&Start"_qs);
    EXPECT_FALSE(Control<QCheckBox>(*dialog, Dialog::IdAllowCreate)->isChecked());
}

// Every file gets its result; one that cannot be written shows why and the run goes on,
// all in one transaction.
TEST_F(DlgXMPPendingUpdatesTest, StartWritesEachFileAndShowsItsResult) {
    // The numbered names put the failure and the skipped file between two writable ones, so the
    // success of the last shows that neither ended the run.
    const uint32_t written = Pending(u"1-written.jpg"_qs, 4);
    const uint32_t readOnly = Pending(u"2-readonly.jpg"_qs, 5);
    const uint32_t bare = PendingWithoutXMP(u"3-bare.jpg"_qs);
    const uint32_t after = Pending(u"4-after.jpg"_qs, 1);
    const QString lockedPath = PathOf(readOnly);
    ASSERT_TRUE(QFile::setPermissions(lockedPath, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray lockedBytes = ReadFile(lockedPath);
    const QByteArray bareBytes = ReadFile(PathOf(bare));
    const std::unique_ptr<Dialog> dialog = Made();
    ASSERT_EQ(dialog->Files().size(), 4u);
    // Looks the row up by oid, so the checks do not depend on the order of the list.
    const auto rowOf = [&](uint32_t oid) {
        return int(std::find(dialog->Files().begin(), dialog->Files().end(), oid) - dialog->Files().begin());
    };

    // Four files, one of them failing, still give a single commit.
    EXPECT_EQ(Commits([&] { dialog->OnOK(); }), 1);

    // What one row must show after the run, and whether its file keeps its mark. The skipped bare
    // file stays pending like the failed one, although it is not an error.
    struct Case {
        uint32_t oid;
        QString result;
        QColor background;
        QColor text;
        bool stillPending;
    };
    const Case cases[] = {
        {written, u"OK"_qs, QColorOf(GetSysColor(COLOR_WINDOW)), QColorOf(GetSysColor(COLOR_WINDOWTEXT)), false},
        {readOnly, CTQXMP::GetErrorMessage(CTQXMP::eNotWritable), QColor(178, 34, 34), QColor(Qt::white), true},
        {bare, QString::fromUtf16(Dialog::NoRecordText), QColor(220, 250, 220), QColor(Qt::black), true},
        {after, u"OK"_qs, QColorOf(GetSysColor(COLOR_WINDOW)), QColorOf(GetSysColor(COLOR_WINDOWTEXT)), false},
    };
    const std::vector<uint32_t> marked = Marked();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oid);
        const int row = rowOf(c.oid);
        EXPECT_EQ(dialog->Model().index(row, 2).data().toString(), c.result);
        EXPECT_EQ(Background(*dialog, row), c.background);
        EXPECT_EQ(Foreground(*dialog, row), c.text);
        EXPECT_EQ(std::binary_search(marked.begin(), marked.end(), c.oid), c.stillPending);
    }
    // With an empty message the result check above would also pass for a row that shows nothing.
    EXPECT_FALSE(CTQXMP::GetErrorMessage(CTQXMP::eNotWritable).isEmpty());
    EXPECT_EQ(FileProperty(PathOf(written), "Rating"), "4");
    EXPECT_EQ(FileProperty(PathOf(after), "Rating"), "1");
    // Neither the failed nor the skipped file may change by a single byte.
    EXPECT_EQ(ReadFile(lockedPath), lockedBytes);
    EXPECT_EQ(ReadFile(PathOf(bare)), bareBytes);
    // Only the failure counts as an error.
    EXPECT_EQ(dialog->ErrorCount(), 1);
    EXPECT_EQ(Text(*dialog, Dialog::IdErrors), u"1"_qs);
    // Processed counts every file tried: two written, one failed and one skipped make 4.
    EXPECT_EQ(Text(*dialog, Dialog::IdProcessed), u"4"_qs);
    EXPECT_EQ(Control<QProgressBar>(*dialog, Dialog::IdProgress)->value(), 4);
    EXPECT_TRUE(Text(*dialog, Dialog::IdRemaining).isEmpty());
    EXPECT_FALSE(dialog->IsRunning());
    EXPECT_TRUE(Control(*dialog, Dialog::IdClose)->isEnabled());
    // The painted grid shows the failure's colour.
    dialog->show();
    // Lets the shown window lay out and paint before the cell's position is taken.
    QCoreApplication::processEvents();
    const QRect cell = dialog->Grid()->visualRect(dialog->Model().index(rowOf(readOnly), 2));
    const QImage shot = dialog->Grid()->viewport()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(cell.topLeft() + QPoint(1, 1))), QColor(178, 34, 34));

    // A second start reads the list again; with creation allowed the bare file gets XMP.
    Control<QCheckBox>(*dialog, Dialog::IdAllowCreate)->setChecked(true);
    dialog->OnOK();
    EXPECT_EQ(CTQProfile::GetInt(u"Settings\\XMPUpdate"_qs, u"AllowCreate"_qs, 0), 1);
    // The two written files lost their marks in the first run, so only the failed and the skipped
    // one are listed again.
    std::vector<uint32_t> rerun = dialog->Files();
    std::sort(rerun.begin(), rerun.end());
    EXPECT_EQ(rerun, (std::vector<uint32_t>{readOnly, bare}));
    EXPECT_EQ(FileProperty(PathOf(bare), "Rating"), "2");
    EXPECT_EQ(Marked(), (std::vector<uint32_t>{readOnly}));
    // The count carries on across runs: 1 from the first, plus 1 for the read-only file failing
    // again.
    EXPECT_EQ(dialog->ErrorCount(), 2);
}

// Stop ends the run once the file being written is done; while it runs the dialog does not
// close and its buttons say so.
TEST_F(DlgXMPPendingUpdatesTest, StopEndsTheRunAfterTheCurrentFile) {
    for (int i = 0; i < 4; ++i)
        Pending(u"%1.jpg"_qs.arg(i));
    const std::unique_ptr<Dialog> dialog = Made();
    dialog->show();
    // Each default is the opposite of what the test expects, so the checks fail if the slot never
    // runs.
    struct SSeen {
        bool visibleAfterEscape = false;
        bool closeEnabled = true;
        bool resetEnabled = true;
        QString startText;
        QString remaining;
    } seen;
    // The click on Start returns only when the run is over, so the state during the run is
    // captured from the model's change signal.
    QObject::connect(&dialog->Model(), &QAbstractItemModel::dataChanged, dialog.get(), [&](const QModelIndex& at) {
        if (dialog->Model().Row(at.row()).State != Model::eProcessing)
            return;
        // The first row tries to close the dialog in mid-run, which must leave it visible.
        if (at.row() == 0) {
            dialog->reject();
            seen.visibleAfterEscape = dialog->isVisible();
            seen.closeEnabled = Control(*dialog, Dialog::IdClose)->isEnabled();
            seen.resetEnabled = Control(*dialog, Dialog::IdResetAll)->isEnabled();
            seen.startText = Control<QPushButton>(*dialog, Dialog::IdStart)->text();
        } else if (at.row() == 1) {
            // Read at the second row, because an estimate needs one finished file to go by.
            seen.remaining = Text(*dialog, Dialog::IdRemaining);
            // The same button now acts as Stop. Row 1 is already being processed, so it still
            // finishes, and rows 2 and 3 stay listed.
            Control<QPushButton>(*dialog, Dialog::IdStart)->click();
        }
    });
    Control<QPushButton>(*dialog, Dialog::IdStart)->click();

    EXPECT_TRUE(seen.visibleAfterEscape);
    EXPECT_FALSE(seen.closeEnabled);
    EXPECT_FALSE(seen.resetEnabled);
    EXPECT_EQ(seen.startText, u"&Stop"_qs);
    // The first file's estimate is shown.
    EXPECT_TRUE(QRegularExpression(u"^\\d+ seconds remaining\\.$"_qs).match(seen.remaining).hasMatch())
        << seen.remaining.toStdString();
    const std::vector<Model::EState> states = {Model::eSuccess, Model::eSuccess, Model::eListed, Model::eListed};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(dialog->Model().Row(row).State, states[size_t(row)]) << row;
    std::vector<uint32_t> left = {dialog->Files()[2], dialog->Files()[3]};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(Marked(), left);
    EXPECT_EQ(Control<QPushButton>(*dialog, Dialog::IdStart)->text(), u"&Start"_qs);
    EXPECT_TRUE(Control(*dialog, Dialog::IdResetAll)->isEnabled());
    // The same call that was refused during the run now closes the dialog.
    dialog->reject();
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(DlgXMPPendingUpdatesTest, ResetAllDropsEveryMarkWithoutWriting) {
    const uint32_t a = Pending(u"a.jpg"_qs);
    const uint32_t b = Pending(u"b.jpg"_qs);
    const QByteArray before = ReadFile(PathOf(a));
    const std::unique_ptr<Dialog> dialog = Made();
    // The first click is answered No and must change nothing; the second is answered Yes.
    m_answers = {IDNO, IDYES};
    const size_t boxes = m_boxes.size();
    Control<QPushButton>(*dialog, Dialog::IdResetAll)->click();
    EXPECT_EQ(Marked(), (std::vector<uint32_t>{a, b}));
    EXPECT_EQ(dialog->Model().rowCount(), 2);
    Control<QPushButton>(*dialog, Dialog::IdResetAll)->click();
    ASSERT_EQ(m_boxes.size(), boxes + 2);
    EXPECT_TRUE(m_boxes.back().text.startsWith(u"This will mark all pending XMP records as current.\n"_qs));
    EXPECT_EQ(m_boxes.back().style, MB_YESNO | MB_ICONQUESTION);
    EXPECT_TRUE(Marked().empty());
    EXPECT_EQ(ReadFile(PathOf(a)), before);
    EXPECT_EQ(dialog->Model().rowCount(), 0);
    EXPECT_EQ(Text(*dialog, Dialog::IdTotal), u"0"_qs);
    EXPECT_FALSE(Control(*dialog, Dialog::IdResetAll)->isEnabled());
    // Nothing left: a start writes nothing and ends at once.
    EXPECT_EQ(Commits([&] { dialog->OnOK(); }), 1);
    EXPECT_EQ(ReadFile(PathOf(a)), before);
    EXPECT_FALSE(Control(*dialog, Dialog::IdResetAll)->isEnabled());
}

// The document opens the dialog for its own engine, modally, only when it may change the
// database.
TEST_F(DlgXMPPendingUpdatesTest, TheDocumentsCommandOpensTheDialog) {
    const uint32_t oid = Pending(u"a.jpg"_qs);
    EXPECT_TRUE(Update(35406).first);
    {
        // While the lock is held the command is disabled; the inner scope releases it before the
        // command is sent below.
        const CIdleLock lock;
        EXPECT_FALSE(Update(35406).first);
    }
    std::vector<uint32_t> listed;
    bool modal = false;
    // The command blocks in the dialog's modal loop, so the checks are queued beforehand and run
    // inside it. The reject ends that loop and lets the command return.
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        modal = dialog->isModal();
        listed = dialog->Files();
        dialog->reject();
    });
    EXPECT_TRUE(m_document->OnCmdMsg(35406, CN_COMMAND, nullptr));
    EXPECT_TRUE(modal);
    EXPECT_EQ(listed, (std::vector<uint32_t>{oid}));
    // Opening and cancelling the dialog leaves the file pending.
    EXPECT_EQ(Marked(), (std::vector<uint32_t>{oid}));
}

} // namespace
