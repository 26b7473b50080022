#include "match/RSOrgControlFixture.h"

#include "TQEngine.h"
#include "TQSQLite.h"

#include <QFileInfo>
#include <QTest>

namespace {

class RSOrgControlUpdatesTest : public RSOrgControlFixture {
protected:
    void SetUp() override {
        RSOrgControlFixture::SetUp();
        ASSERT_NE(OpenSix(), nullptr);
        Settle();
    }
    // Types the text over the whole name and ends with the key.
    void Type(const QString& text, Qt::Key end = Qt::Key_Return) {
        CThumbListEdit* editor = m_org->GetEditor();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        if (text.isEmpty())
            QTest::keyClick(editor, Qt::Key_Backspace);
        else
            QTest::keyClicks(editor, text);
        QTest::keyClick(editor, end);
        QCoreApplication::processEvents();
    }
    QString LastShown() const {
        for (auto it = m_log.container.rbegin(); it != m_log.container.rend(); ++it)
            if (it->startsWith(u"show"_qs))
                return *it;
        return {};
    }
};

} // namespace

// A removed original's line goes; when it was selected, the one moved into its place or the
// new last one is selected and shown; removing all clears the matches.
TEST_F(RSOrgControlUpdatesTest, FileRemovedSelectsTheNextOrTheLast) {
    m_org->SetCurSel(1);
    m_org->OnSelChange();
    Notify(22, FileId(u"wide.jpg"_qs));
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{1, 3, 4, 5, 6}));
    EXPECT_EQ(m_org->GetCurSel(), 1);
    EXPECT_EQ(LastShown(), u"show 3 keep"_qs);

    m_org->SetCurSel(3);
    m_org->OnSelChange();
    Notify(22, FileId(u"same-1.jpg"_qs));
    EXPECT_EQ(m_org->GetCurSel(), 2) << "the selected original stays selected";
    EXPECT_EQ(m_org->GetItem(2)->EntryNumber, 5u);

    m_org->SetCurSel(3);
    m_org->OnSelChange();
    // The outside original has no OID: a file-removed notification cannot name it.
    Notify(22, MoreId(u"more-1.jpg"_qs));
    Notify(22, FileId(u"own-4.jpg"_qs));
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{3, 6}));

    CTQResultSet two;
    AddRecord(two, 1, Original(u"own-3.jpg"_qs), {});
    AddRecord(two, 2, Original(u"own-4.jpg"_qs), {});
    ASSERT_NE(OpenWith(two, Selector(true, false)), nullptr);
    m_org->SetCurSel(1);
    m_org->OnSelChange();
    Notify(22, FileId(u"own-4.jpg"_qs));
    EXPECT_EQ(m_org->GetCurSel(), 0) << "the new last line";
    m_log.Clear();
    Notify(22, FileId(u"own-3.jpg"_qs));
    EXPECT_EQ(m_org->GetCount(), 0);
    EXPECT_EQ(m_org->GetCurSel(), -1);
    EXPECT_EQ(LastShown(), u"show 0 clear"_qs);
}

// Removing every original of a folder, not only the first, and selecting line 0.
TEST_F(RSOrgControlUpdatesTest, FolderRemovedDropsAllItsOriginals) {
    m_org->SetCurSel(3);
    m_org->OnSelChange();
    Notify(16, m_org->GetItem(0)->FolderOid);
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{5, 6}));
    EXPECT_EQ(m_org->GetCurSel(), 0);
}

// The typed name, with the old extension when it has no dot, renames the file and its record.
TEST_F(RSOrgControlUpdatesTest, RenameTakesTheTypedName) {
    struct Case {
        const char* name;
        QString typed;
        Qt::Key end;
        QString file; // empty: the old name stays
    };
    const Case cases[] = {
        {"no dot keeps the extension", u"holiday"_qs, Qt::Key_Return, u"holiday.jpg"_qs},
        {"a dot is taken as it is", u"holiday.png"_qs, Qt::Key_Return, u"holiday.png"_qs},
        {"an empty text", QString(), Qt::Key_Return, QString()},
        {"Escape", u"other"_qs, Qt::Key_Escape, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = m_org->GetItem(0)->File.Properties().Name;
        ASSERT_TRUE(m_org->BeginRename(0));
        EXPECT_EQ(m_org->GetEditor()->GetText(), before);
        Type(c.typed, c.end);
        const QString now = c.file.isEmpty() ? before : c.file;
        EXPECT_EQ(m_org->GetEditor(), nullptr);
        EXPECT_EQ(m_org->GetItem(0)->File.Properties().Name, now);
        EXPECT_TRUE(QFile::exists(Path(now)));
        CTQCatFile record;
        ASSERT_EQ(Engine().GetFile(m_org->GetItem(0)->Oid, record), TQErr::Ok);
        EXPECT_EQ(record.Properties().Name, now);
        if (now != before) {
            EXPECT_FALSE(QFile::exists(Path(before)));
        }
    }
}

// A name the folder already holds, a path and an unchanged text move nothing; the refused
// ones open the editor again on the line.
TEST_F(RSOrgControlUpdatesTest, RefusedNamesMoveNothing) {
    struct Case {
        QString typed;
        bool reopened;
    };
    const Case cases[] = {
        {u"own-5.jpg"_qs, true},
        {u"../x.jpg"_qs, true},
        {u"a/b"_qs, true},
        {u".."_qs, true},
    };
    const QByteArray own5 = [&] {
        QFile file(Path(u"own-5.jpg"_qs));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        m_boxes.clear();
        ASSERT_TRUE(m_org->BeginRename(0));
        Type(c.typed);
        EXPECT_EQ(m_org->GetEditor() != nullptr, c.reopened);
        EXPECT_EQ(m_org->GetRenameRow(), c.reopened ? 0 : -1);
        EXPECT_TRUE(QFile::exists(Path(u"same-1.jpg"_qs)));
        EXPECT_EQ(m_org->GetItem(0)->File.Properties().Name, u"same-1.jpg"_qs);
        m_org->EndRename(true);
        QCoreApplication::processEvents();
    }
    QFile kept(Path(u"own-5.jpg"_qs));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), own5) << "the file of that name is not replaced";
    EXPECT_FALSE(QFile::exists(m_env.Home() + u"/x.jpg"_qs));
}

// A text left as it was renames nothing and closes the editor.
TEST_F(RSOrgControlUpdatesTest, UnchangedTextIsNotRenamed) {
    ASSERT_TRUE(m_org->BeginRename(0));
    QTest::keyClick(m_org->GetEditor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_org->GetEditor(), nullptr);
    EXPECT_TRUE(QFile::exists(Path(u"same-1.jpg"_qs)));
}

// The catalog refuses the new name: the file goes back to its old name.
TEST_F(RSOrgControlUpdatesTest, DatabaseRefusalMovesTheFileBack) {
    CTQEngine& core = Engine();
    for (const char* table : {"b4ttqc1", "b4ttqc2", "b4ttqc3", "b4ttqc4"})
        for (const char* when : {"INSERT", "UPDATE"})
            core.DB()->Execute(QByteArray("CREATE TRIGGER refuse_") + table + "_" + when + " BEFORE " + when +
                               " ON " + table + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ASSERT_TRUE(m_org->BeginRename(0));
    Type(u"holiday"_qs);
    EXPECT_TRUE(QFile::exists(Path(u"same-1.jpg"_qs)));
    EXPECT_FALSE(QFile::exists(Path(u"holiday.jpg"_qs)));
    EXPECT_EQ(m_org->GetItem(0)->File.Properties().Name, u"same-1.jpg"_qs);
}

// A read-only original's name: the click selects the line and opens nothing; the pointer
// over it stays the normal one, and over a writable name it becomes the rename pointer.
TEST_F(RSOrgControlUpdatesTest, ReadOnlyNameOpensNoEditor) {
    SetReadOnly(Path(u"wide.jpg"_qs), true);
    Engine().FileSys().ClearCache();
    QListView& view = m_org->GetListView();
    auto nameOf = [&](int row) {
        const QRect r = view.visualRect(view.model()->index(row, 0));
        return m_org->GetNameRect(CRect::FromQRect(r)).ToQRect().center();
    };
    QTest::mouseMove(view.viewport(), nameOf(1));
    EXPECT_FALSE(view.viewport()->testAttribute(Qt::WA_SetCursor));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, nameOf(1));
    EXPECT_EQ(m_org->GetCurSel(), 1);
    EXPECT_EQ(m_org->GetEditor(), nullptr);
    QTest::mouseMove(view.viewport(), nameOf(0));
    EXPECT_TRUE(view.viewport()->testAttribute(Qt::WA_SetCursor));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, nameOf(0));
    EXPECT_EQ(m_org->GetCurSel(), 0);
    EXPECT_NE(m_org->GetEditor(), nullptr);
    SetReadOnly(Path(u"wide.jpg"_qs), false);
}

// Which notifications repaint the list.
TEST_F(RSOrgControlUpdatesTest, OnlyChangesOfShownOriginalsRepaint) {
    struct Case {
        const char* name;
        int32_t code;
        QString file;
        QString replaced;
        bool repaints;
        size_t lines;
    };
    const Case cases[] = {
        {"file added", 20, u"own-7.jpg"_qs, QString(), false, 6},
        {"moved, nothing replaced", 25, u"wide.jpg"_qs, QString(), false, 6},
        {"moved over a shown original", 25, u"wide.jpg"_qs, u"own-3.jpg"_qs, true, 5},
        {"an unshown file changed", 23, u"own-8.jpg"_qs, QString(), false, 5},
        {"a shown file changed", 23, u"wide.jpg"_qs, QString(), true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settle();
        const int before = m_org->PaintCount();
        Notify(c.code, FileId(c.file), c.replaced.isEmpty() ? 0 : FileId(c.replaced));
        Settle();
        EXPECT_EQ(m_org->PaintCount() > before, c.repaints);
        EXPECT_EQ(Lines().size(), c.lines);
    }
}

// A moved original takes its new record, and one that cannot be read again is told with
// the engine's text.
TEST_F(RSOrgControlUpdatesTest, ChangedRecordsAreReadAgain) {
    const uint32_t wide = FileId(u"wide.jpg"_qs);
    ASSERT_TRUE(QFile::rename(Path(u"wide.jpg"_qs), Path(u"wide-renamed.jpg"_qs)));
    ASSERT_EQ(Engine().RenameFile(wide, u"wide-renamed.jpg"_qs), TQErr::Ok);
    Notify(24, wide);
    EXPECT_EQ(m_org->GetItem(1)->File.Properties().Name, u"wide-renamed.jpg"_qs);
    EXPECT_TRUE(m_org->GetItem(1)->URI.AsString().endsWith(u"/wide-renamed.jpg"_qs));

    const uint32_t own3 = FileId(u"own-3.jpg"_qs);
    ASSERT_EQ(static_cast<CTQEngine&>(Engine()).RemoveFile(own3), TQErr::Ok);
    m_boxes.clear();
    Notify(23, own3);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxHelp.back(), 19u);
}

// An original outside the database is renamed on disk, and every result that names it
// takes the new address.
TEST_F(RSOrgControlUpdatesTest, OutsideOriginalRenameReachesTheResults) {
    ASSERT_TRUE(m_org->BeginRename(5));
    Type(u"guest"_qs);
    const QString renamed = QFileInfo(m_outside).absolutePath() + u"/guest.jpg"_qs;
    EXPECT_TRUE(QFile::exists(renamed));
    EXPECT_FALSE(QFile::exists(m_outside));
    EXPECT_EQ(m_org->GetItem(5)->URI, CTQURI(renamed, false));
    EXPECT_EQ(m_org->GetItem(5)->File.Properties().Name, u"guest.jpg"_qs);
    bool found = false;
    for (const auto& result : m_document->GetResultHistory()->Entries())
        for (const STQResultSetEntry& original : result->ResultSet.Properties().Entries)
            found = found || original.Original.URI == CTQURI(renamed, false);
    EXPECT_TRUE(found);
}

// The rename command opens the editor only on a writable original of a writable database.
TEST_F(RSOrgControlUpdatesTest, RenameCommandNeedsAWritableOriginal) {
    SetReadOnly(Path(u"wide.jpg"_qs), true);
    Engine().FileSys().ClearCache();
    m_org->SetCurSel(1);
    EXPECT_FALSE(m_org->OnCmdMsg(CRSOrgControl::RenameCommand, 0, nullptr));
    EXPECT_EQ(m_org->GetEditor(), nullptr);
    m_org->SetCurSel(0);
    EXPECT_TRUE(m_org->OnCmdMsg(CRSOrgControl::RenameCommand, 0, nullptr));
    EXPECT_EQ(m_org->GetRenameRow(), 0);
    SetReadOnly(Path(u"wide.jpg"_qs), false);
}
