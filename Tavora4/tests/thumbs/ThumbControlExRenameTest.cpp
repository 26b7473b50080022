/*
 * Drives renaming, keyboard tables and type-ahead through the control as a user would, with a
 * second focusable widget to take the focus away. A confirmed name is first judged by the control,
 * then passed to the recording frame, which renames on disk and in the database; the tests read
 * the result from the engine, the disk and the item. Refusals before the editor opens, refusals of
 * a typed name and failures in the frame are kept apart by the beep count, the frame's list and
 * whether an editor is open.
 */
#include "ThumbControlExFixture.h"

#include "shell/IdleLock.h"
#include "thumbs/ThumbControlResources.h"
#include "thumbs/ThumbListEdit.h"

#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

class ThumbControlExRenameTest : public ThumbControlExTest {
protected:
    void SetUp() override {
        ThumbControlExTest::SetUp();
        // Done before Show, because a child given to a frame that is already visible stays hidden
        // until it is shown itself.
        m_elsewhere.setParent(&m_frame);
        m_elsewhere.setGeometry(0, kHeight - 20, 40, 20);
        m_elsewhere.setFocusPolicy(Qt::StrongFocus);
        ASSERT_EQ(Show(), TQErr::Ok);
        // Keyboard focus takes effect only in the active window, so the frame is activated before
        // the control gets the focus.
        QApplication::setActiveWindow(&m_frame);
        m_control.setFocus();
        QApplication::processEvents();
    }
    void TearDown() override {
        // The button is a member, so it is taken out of the frame, which would otherwise count it
        // among the children it deletes.
        m_elsewhere.setParent(nullptr);
        ThumbControlExTest::TearDown();
    }
    // Opens the editor on the item, types the text over the name and confirms it with Enter.
    void TypeName(int index, const QString& text) {
        // A failed ASSERT leaves only this helper and the calling test goes on, so callers check
        // the outcome themselves.
        ASSERT_TRUE(m_control.BeginRename(index, 1));
        CThumbListEdit* edit = m_control.GetRenameEdit();
        ASSERT_NE(edit, nullptr);
        // With everything selected the inserted text replaces the whole name, extension included.
        edit->selectAll();
        edit->insertPlainText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QString StoredName(uint32_t file) {
        CTQCatFile record;
        EXPECT_EQ(m_engine.GetFile(file, record), TQErr::Ok);
        return record.Properties().Name;
    }
    // Sends one notch downwards, 120 units, straight to the viewport, so it has been handled when
    // the method returns.
    void Wheel() {
        QWheelEvent wheel(QPointF(50, 50), m_control.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_control.viewport(), &wheel);
    }

    QPushButton m_elsewhere;
};

TEST_F(ThumbControlExRenameTest, AReadOnlyDatabaseOrAnIdleLockRefusesWithOneBeep) {
    {
        // The lock holds to the end of this block; the read-only case below then runs without it
        // and adds its own beep.
        CIdleLock busy;
        EXPECT_FALSE(m_control.BeginRename(2, 1));
        EXPECT_EQ(m_control.GetRenameEdit(), nullptr);
        EXPECT_EQ(m_beeps, 1);
    }
    // The items are dropped before the engine they come from is closed.
    m_control.ResetContent();
    m_engine.Close();
    CTQEngine::STQCreateInfo info;
    info.Path = m_dbDir.Path(u"db.tqd4");
    info.ReadOnly = true;
    ASSERT_EQ(m_engine.Open(info), TQErr::Ok);
    ASSERT_FALSE(m_engine.IsMutable());
    ASSERT_EQ(Show(), TQErr::Ok);
    EXPECT_FALSE(m_control.BeginRename(2, 1));
    EXPECT_EQ(m_control.GetRenameEdit(), nullptr);
    EXPECT_EQ(m_beeps, 2);
    // A refusal of this kind leaves the focus where it was, unlike the file without its write bit,
    // which is selected.
    EXPECT_EQ(m_control.GetFocusIndex(), 0);
}

TEST_F(ThumbControlExRenameTest, AFileWithoutItsWriteBitIsSelectedButNotEdited) {
    ASSERT_TRUE(QFile::setPermissions(Path(u"cherry.jpg"_qs), QFile::ReadOwner | QFile::ReadGroup));
    EXPECT_FALSE(m_control.BeginRename(3, 1));
    EXPECT_EQ(m_control.GetRenameEdit(), nullptr);
    EXPECT_EQ(m_control.GetFocusIndex(), 3);
    std::vector<uint32_t> selected;
    m_control.GetSelectedFiles(selected);
    EXPECT_EQ(selected, std::vector<uint32_t>{m_files[3]});
    EXPECT_EQ(m_beeps, 0);
    // With 0 as the second argument the call succeeds and moves the focus, but opens no editor.
    EXPECT_TRUE(m_control.BeginRename(4, 0));
    EXPECT_EQ(m_control.GetRenameEdit(), nullptr);
    EXPECT_EQ(m_control.GetFocusIndex(), 4);
}

TEST_F(ThumbControlExRenameTest, TheEditorShowsTheNameOverTheCellAndAConfirmedNameRenamesTheFile) {
    struct SCase {
        int index;
        QString typed;
        QString stored;
    };
    // A name typed without an extension gets the old one, so Elderberry becomes Elderberry.jpg; a
    // typed extension stays, even a different one or one after a further dot.
    const SCase cases[] = {
        {5, u"Elderberry"_qs, u"Elderberry.jpg"_qs},
        {6, u"fig.png"_qs, u"fig.png"_qs},
        {7, u"grape.old.tif"_qs, u"grape.old.tif"_qs},
    };
    for (const SCase& c : cases) {
        ASSERT_TRUE(m_control.BeginRename(c.index, 1));
        CThumbListEdit* edit = m_control.GetRenameEdit();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->GetText(), Names()[c.index] + u".jpg"_qs);
        EXPECT_TRUE(m_control.GetItemRect(c.index).ToQRect().contains(edit->geometry()));
        EXPECT_EQ(m_control.GetRenameState(), 1);
        // TypeName calls BeginRename again while the editor is still open on this item, so a
        // second call has to succeed as well.
        TypeName(c.index, c.typed);
        EXPECT_EQ(m_control.GetRenameEdit(), nullptr) << c.typed.toStdString();
        EXPECT_EQ(StoredName(m_files[size_t(c.index)]), c.stored);
        EXPECT_TRUE(QFileInfo::exists(Path(c.stored)));
        EXPECT_EQ(NameOf(c.index), c.stored);
    }
    EXPECT_EQ(m_beeps, 0);
}

TEST_F(ThumbControlExRenameTest, NamesThatLeaveTheFolderOrCannotExistAreRefusedAndTheEditorOpensAgain) {
    // The last two are too long: 300 + 4 bytes, and 126 x 2 + 4 = 256 bytes, one above the limit
    // although the name has only 130 characters.
    const QStringList refused = {u"a/b.jpg"_qs, u".."_qs, u"."_qs, QString(300, u'x') + u".jpg"_qs,
                                 QString(126, u'\u00e9') + u".jpg"_qs};
    int beeps = 0;
    for (const QString& name : refused) {
        TypeName(8, name);
        EXPECT_EQ(++beeps, m_beeps) << name.toStdString();
        // The frame was never asked, so the control itself turned the name down.
        EXPECT_TRUE(m_frame.renames.isEmpty()) << name.toStdString();
        EXPECT_EQ(StoredName(m_files[8]), u"Guava.jpg"_qs);
        EXPECT_TRUE(QFileInfo::exists(Path(u"Guava.jpg"_qs)));
        ASSERT_NE(m_control.GetRenameEdit(), nullptr) << name.toStdString();
        EXPECT_EQ(m_control.GetRenameIndex(), 8);
        // Closes the reopened editor without saving, so the next name starts afresh and no further
        // beep upsets the count.
        m_control.EndRename(true);
    }
    // 125 two-byte letters and ".jpg" fit in 255 bytes; 126 of them, 130 characters, do not.
    TypeName(8, QString(125, u'\u00e9') + u".jpg"_qs);
    EXPECT_EQ(m_beeps, beeps);
    EXPECT_EQ(StoredName(m_files[8]), QString(125, u'\u00e9') + u".jpg"_qs);
}

TEST_F(ThumbControlExRenameTest, AFailedRenameOpensTheEditorAgain) {
    // juniper.jpg is the file at index 11. The name itself is valid, so it reaches the frame,
    // which finds the target taken and returns false.
    TypeName(10, u"juniper.jpg"_qs);
    EXPECT_EQ(m_frame.renames, QStringList{u"juniper.jpg"_qs});
    EXPECT_EQ(StoredName(m_files[10]), u"iris.jpg"_qs);
    ASSERT_NE(m_control.GetRenameEdit(), nullptr);
    EXPECT_EQ(m_control.GetRenameIndex(), 10);
}

TEST_F(ThumbControlExRenameTest, AnOpenRenameEndsSavedOnFocusLossAndCancelledByTheWheel) {
    ASSERT_TRUE(m_control.BeginRename(11, 1));
    m_control.GetRenameEdit()->selectAll();
    QTest::keyClicks(m_control.GetRenameEdit(), u"cedar"_qs);
    // The click and the explicit setFocus both lead to the button, so the focus leaves the editor
    // either way.
    QTest::mouseClick(&m_elsewhere, Qt::LeftButton);
    m_elsewhere.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(m_control.GetRenameEdit(), nullptr);
    EXPECT_EQ(StoredName(m_files[11]), u"cedar.jpg"_qs);

    ASSERT_TRUE(m_control.BeginRename(12, 1));
    m_control.GetRenameEdit()->selectAll();
    QTest::keyClicks(m_control.GetRenameEdit(), u"spruce"_qs);
    Wheel();
    EXPECT_EQ(m_control.GetRenameEdit(), nullptr);
    EXPECT_EQ(m_control.GetRenameIndex(), -1);
    // Gives a save that might still be queued the chance to run, so that the stored name proves
    // the cancellation.
    QApplication::processEvents();
    EXPECT_EQ(StoredName(m_files[12]), u"kiwi.jpg"_qs);
}

TEST_F(ThumbControlExRenameTest, TheFrameHasTheThumbnailKeysWhileTheControlHasTheFocus) {
    m_elsewhere.setFocus();
    QApplication::processEvents();
    // SetUp and the move to the button have recorded tables already; clearing here leaves only
    // those of one focus gain and one loss.
    m_frame.tables.clear();
    m_control.setFocus();
    QApplication::processEvents();
    m_elsewhere.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(m_frame.tables, (std::vector<int64_t>{2644, -1}));
    const auto& keys = ThumbControlResources::ThumbAccelerators();
    const auto rename = std::find_if(keys.begin(), keys.end(), [](const auto& a) { return a.command == 32821; });
    // Stops the test before the iterator is dereferenced if no key has the command.
    ASSERT_NE(rename, keys.end());
    EXPECT_EQ(rename->key, QKeyCombination(Qt::Key_F2));
}

TEST_F(ThumbControlExRenameTest, TypedLettersFindTheNextNameWithThatStartAndAPauseStartsAgain) {
    using namespace std::chrono_literals;
    // Keys nine tenths into a second, so that the pause below spans two second boundaries.
    m_control.now = std::chrono::steady_clock::time_point(1000s + 900ms);
    m_control.SetFocusItem(0, true);
    QTest::keyClick(&m_control, Qt::Key_B);
    EXPECT_EQ(m_control.GetFocusIndex(), 1);
    m_control.now += 900ms;
    QTest::keyClick(&m_control, Qt::Key_A);
    // The prefix is now "ba", which Banana still matches, so the focus stays instead of going on
    // to bath.
    EXPECT_EQ(m_control.GetFocusedFile(), m_files[1]);
    m_control.now += 900ms;
    QTest::keyClick(&m_control, Qt::Key_T);
    EXPECT_EQ(NameOf(m_control.GetFocusIndex()), u"bath.jpg"_qs);
    // Across two whole seconds but within 2,000 ms the prefix goes on.
    m_control.now += 1999ms;
    QTest::keyClick(&m_control, Qt::Key_H);
    EXPECT_EQ(NameOf(m_control.GetFocusIndex()), u"bath.jpg"_qs);
    // Exactly 2,000 ms is already a pause: G starts a new prefix and finds grape, whereas "bathg"
    // would match nothing and leave the focus on bath.
    m_control.now += 2000ms;
    QTest::keyClick(&m_control, Qt::Key_G);
    EXPECT_EQ(NameOf(m_control.GetFocusIndex()), u"grape.jpg"_qs);
    m_control.now += 100ms;
    QTest::keyClick(&m_control, Qt::Key_U);
    EXPECT_EQ(NameOf(m_control.GetFocusIndex()), u"Guava.jpg"_qs);
    // No match keeps the focus; a key that types nothing keeps the prefix.
    QTest::keyClick(&m_control, Qt::Key_Q);
    EXPECT_EQ(NameOf(m_control.GetFocusIndex()), u"Guava.jpg"_qs);
    // After the pause A stands alone, and the search wraps from Guava at 8 past the end of the
    // list to apple at 0.
    m_control.now += 5s;
    QTest::keyClick(&m_control, Qt::Key_A);
    EXPECT_EQ(NameOf(m_control.GetFocusIndex()), u"apple.jpg"_qs);
}
