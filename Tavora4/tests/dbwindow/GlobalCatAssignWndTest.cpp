/*
 * Drives the category popup by key presses and checks what it leaves behind: the files held by
 * categories in the database, the status text, the beeps, the messages to its parent and the
 * painted pixels. Each test makes categories with shortcodes, opens the popup over the parent
 * window and presses keys. One popup can be open at a time, so the tests close it and let its
 * deferred deletion run before they open the next. In the expected messages, 1 follows a key that
 * worked and 2 follows the closing.
 */
#include "dbwindow/GlobalCatAssignWnd.h"
#include "dialogs/GroupDialogFixture.h"

#include "TQCoreResultCodes.h"
#include "shell/RessourceCache.h"
#include "thumbs/TIIconSupport.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <memory>

namespace {

// Whether any pixel of the band of rows [top, bottom) is not white.
bool Inked(const QImage& image, int top, int bottom) {
    // Two columns at each side are left out, so the popup's border at the left and right does not
    // count as ink. The callers choose rows that leave out the border at the top and bottom.
    for (int y = top; y < bottom; ++y)
        for (int x = 2; x < image.width() - 2; ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white))
                return true;
    return false;
}

} // namespace

// A parent window of 600 x 400 that records the popup's messages, over a database with
// three files and categories made per test.
class GlobalCatAssignWndTest : public GroupDialogTest {
protected:
    void SetUp() override {
        GroupDialogTest::SetUp();
        // A failed assertion in the base set-up leaves that function but not this one, so without
        // the check the files would be added to a database that may not be open.
        if (HasFatalFailure())
            return;
        m_files = AddFiles(3);
        m_parent.resize(600, 400);
        m_parent.show();
    }
    void TearDown() override {
        // A test may end with its popup open. It is closed and deleted here, while the parent and
        // the engine still exist, and so the next test can open its own.
        if (CGlobalCatAssignWnd* open = CGlobalCatAssignWnd::Open())
            QTest::keyClick(open, Qt::Key_Escape);
        Settle();
        GroupDialogTest::TearDown();
    }
    // A test runs no event loop that would carry out deleteLater, so the pending deletions are
    // sent by hand.
    static void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    uint32_t AddCoded(const QString& name, const QString& shortcode, uint32_t parent = 0) {
        const uint32_t oid = AddCategory(name, {}, 0, parent);
        // The shortcode is set in a second write, on the category as read back from the engine.
        CTQGroup group = Category(oid);
        group.Shortcut() = shortcode;
        EXPECT_EQ(m_engine.SetGroup(group), TQErr::Ok);
        return oid;
    }
    // An empty list stands for the three files of the fixture. The expected 1 means that a popup
    // was opened, so this helper is for use when none is open; a request during an open popup
    // answers 0.
    CGlobalCatAssignWnd* Show(bool remove = false, std::vector<uint32_t> files = {}) {
        EXPECT_EQ(ShowGlobalCategoryAssign(&m_parent, &m_engine, files.empty() ? m_files : files, remove), 1);
        return CGlobalCatAssignWnd::Open();
    }
    std::vector<uintptr_t> Messages() const {
        std::vector<uintptr_t> codes;
        for (const auto& [wParam, lParam] : m_parent.received) {
            // Each message must carry 0 as its second value; the codes are returned in the order
            // of arrival.
            EXPECT_EQ(lParam, 0);
            codes.push_back(wParam);
        }
        return codes;
    }

    MessageRecorder m_parent{CGlobalCatAssignWnd::NotifyMessage};
    std::vector<uint32_t> m_files;
};

TEST_F(GlobalCatAssignWndTest, EachKeyWorksOnTheFirstCategoryWhoseShortcodeIsExactlyThatKey) {
    const uint32_t parent = AddCategory(u"Parent"_qs);
    // The category lies below another one so that the status must show the whole path,
    // "Parent.Child", and not the bare name.
    const uint32_t child = AddCoded(u"Child"_qs, u"A"_qs, parent);
    const uint32_t lower = AddCoded(u"Lower"_qs, u"b"_qs);
    // Two categories share the shortcode C; the one made first must get the files and the other
    // must stay empty.
    const uint32_t first = AddCoded(u"First"_qs, u"C"_qs);
    const uint32_t second = AddCoded(u"Second"_qs, u"C"_qs);
    const uint32_t twoLetters = AddCoded(u"Two"_qs, u"DD"_qs);
    const uint32_t digit = AddCoded(u"Digit"_qs, u"7"_qs);
    // A category without a shortcode must not be met by a key without a character.
    const uint32_t uncoded = AddCategory(u"Uncoded"_qs);
    const struct {
        Qt::Key key;
        QString status;
        // 0 marks a key without a matching category: it must beep, send no message and leave the
        // categories as they were.
        uint32_t assigned;
    } cases[] = {
        {Qt::Key_A, u"(A): Parent.Child"_qs, child},
        {Qt::Key_B, QString(), 0},
        {Qt::Key_C, u"(C): First"_qs, first},
        {Qt::Key_D, QString(), 0},
        {Qt::Key_7, u"(7): Digit"_qs, digit},
        {Qt::Key_F5, QString(), 0},
        {Qt::Key_Left, QString(), 0},
        {Qt::Key_Space, QString(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key 0x" << std::hex << int(c.key));
        // The count of 3 after the key proves something only if the categories were empty before,
        // so each case checks that the one before it has been undone.
        for (uint32_t category : {child, lower, first, second, twoLetters, digit, uncoded}) {
            ASSERT_EQ(Held(category, m_files), 0u) << "before, category " << category;
        }
        CGlobalCatAssignWnd* popup = Show();
        ASSERT_NE(popup, nullptr);
        // The popup of the case before sent its closing message to the same parent, so the record
        // is emptied before the key is pressed.
        m_parent.received.clear();
        m_beeps = 0;
        QTest::keyClick(popup, c.key);
        EXPECT_EQ(popup->StatusText(), c.status);
        EXPECT_TRUE(popup->IsActive());
        // The chosen category must hold the three files and each other one none, so a key that
        // also reached a second category would fail here.
        for (uint32_t category : {child, lower, first, second, twoLetters, digit, uncoded})
            EXPECT_EQ(Held(category, m_files), category == c.assigned ? 3u : 0u) << "category " << category;
        EXPECT_EQ(m_beeps, c.assigned ? 0 : 1);
        EXPECT_EQ(Messages(), c.assigned ? std::vector<uintptr_t>{1} : std::vector<uintptr_t>{});
        QTest::keyClick(popup, Qt::Key_Escape);
        Settle();
        if (c.assigned) {
            CTQGroup group = Category(c.assigned);
            // The files are taken out again so that the next case starts from empty categories.
            group.RemoveImage(m_files);
            ASSERT_EQ(m_engine.SetGroup(group), TQErr::Ok);
        }
    }
}

TEST_F(GlobalCatAssignWndTest, RemoveModeTakesTheFilesOutAndAKeyWithoutMatchEmptiesTheStatus) {
    const uint32_t category = AddCategory(u"Holiday"_qs, {m_files[0], m_files[1], m_files[2]});
    CTQGroup group = Category(category);
    group.Shortcut() = u"H"_qs;
    ASSERT_EQ(m_engine.SetGroup(group), TQErr::Ok);
    CGlobalCatAssignWnd* popup = Show(true, {m_files[0], m_files[2]});
    QTest::keyClick(popup, Qt::Key_H);
    EXPECT_EQ(popup->StatusText(), u"(H): Holiday"_qs);
    // Files 0 and 2 were handed to the popup, so of the three held before just file 1 remains.
    EXPECT_EQ(Held(category, m_files), 1u);
    EXPECT_TRUE(Category(category).Images().Test(m_files[1]));
    // Taking them out again is no failure.
    QTest::keyClick(popup, Qt::Key_H);
    EXPECT_EQ(m_beeps, 0);
    QTest::keyClick(popup, Qt::Key_X);
    EXPECT_EQ(popup->StatusText(), QString());
    EXPECT_EQ(m_beeps, 1);
    // Both presses of H report 1, although the second had nothing left to remove; the key X
    // reports nothing.
    EXPECT_EQ(Messages(), (std::vector<uintptr_t>{1, 1}));
}

TEST_F(GlobalCatAssignWndTest, AssigningFilesAlreadyThereIsNoFailure) {
    const uint32_t category = AddCoded(u"Done"_qs, u"K"_qs);
    CGlobalCatAssignWnd* popup = Show();
    QTest::keyClick(popup, Qt::Key_K);
    // The second press meets files that are already in the category: the count stays 3, and
    // neither press may beep.
    QTest::keyClick(popup, Qt::Key_K);
    EXPECT_EQ(popup->StatusText(), u"(K): Done"_qs);
    EXPECT_EQ(Held(category, m_files), 3u);
    EXPECT_EQ(m_beeps, 0);
}

TEST_F(GlobalCatAssignWndTest, ASecondRequestWhileOpenOnlyRaisesThePopup) {
    const uint32_t category = AddCoded(u"Kept"_qs, u"A"_qs);
    CGlobalCatAssignWnd* popup = Show(false, {m_files[0]});
    QWidget sibling(&m_parent);
    sibling.show();
    sibling.raise();
    // The second request differs in its files and in its mode, so that any part of it taken over
    // would show in the result of the key below.
    EXPECT_EQ(ShowGlobalCategoryAssign(&m_parent, &m_engine, {m_files[1], m_files[2]}, true), 0);
    EXPECT_EQ(CGlobalCatAssignWnd::Open(), popup);
    EXPECT_EQ(m_parent.childAt(m_parent.rect().center()), popup);
    // The first call's files and mode stay.
    QTest::keyClick(popup, Qt::Key_A);
    // One file, the first, is assigned. With the second request's files and remove mode, the
    // category would have stayed empty.
    EXPECT_EQ(Held(category, m_files), 1u);
    EXPECT_TRUE(Category(category).Images().Test(m_files[0]));
}

TEST_F(GlobalCatAssignWndTest, EscClosesThePopupTellsTheParentAndAllowsTheNextOne) {
    // The guarded pointer turns null once the popup is deleted. Until the deferred deletion runs,
    // the closed popup still exists and can be asked for its state.
    QPointer<CGlobalCatAssignWnd> popup = Show();
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_FALSE(popup->IsActive());
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(CGlobalCatAssignWnd::Open(), nullptr);
    // The popup holds the mouse while it is open, so closing must release it, or other windows
    // would get no clicks.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(Messages(), std::vector<uintptr_t>{2});
    Settle();
    EXPECT_TRUE(popup.isNull());
    // Opening again succeeds after the first popup is gone; this second one is closed by TearDown.
    EXPECT_NE(Show(), nullptr);
}

TEST_F(GlobalCatAssignWndTest, AModalWindowOverTheParentClosesThePopup) {
    QPointer<CGlobalCatAssignWnd> popup = Show();
    QDialog dialog(&m_parent);
    dialog.setModal(true);
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(CGlobalCatAssignWnd::Open(), nullptr);
    // Losing the parent to a modal window sends the same code, 2, as closing with Esc.
    EXPECT_EQ(Messages(), std::vector<uintptr_t>{2});
    Settle();
    EXPECT_TRUE(popup.isNull());
}

TEST_F(GlobalCatAssignWndTest, ARefusedWriteBeepsAndShowsTheEnginesMessage) {
    const uint32_t category = AddCoded(u"Locked"_qs, u"L"_qs);
    // The category has to be made before this point, as the database is opened again for reading
    // only and would refuse it afterwards.
    m_engine.Close();
    CTQEngine::STQCreateInfo info;
    info.Path = m_dir.Path(u"db.tqd4");
    info.ReadOnly = true;
    ASSERT_EQ(m_engine.Open(info), TQErr::Ok);
    CGlobalCatAssignWnd* popup = Show();
    QTest::keyClick(popup, Qt::Key_L);
    // After a refused write, the engine's message takes the place of the category's name behind
    // the shortcode.
    EXPECT_EQ(popup->StatusText(), u"(L): "_qs + CTQWinEngine::GetErrorMessage(TQCoreErr::ReadOnly));
    EXPECT_NE(popup->StatusText(), u"(L): Locked"_qs);
    EXPECT_EQ(m_beeps, 1);
    EXPECT_EQ(Held(category, m_files), 0u);
    // The refusal does not close the popup, so the user can read the reason or press another key.
    EXPECT_TRUE(popup->IsActive());
}

TEST_F(GlobalCatAssignWndTest, ASystemOrSealedCategoryIsRefusedWithABeepAndItsReason) {
    const QString reason = u"This category is either sealed or a system category. "
                           u"You cannot assign or un-assign images manually."_qs;
    const struct {
        uint32_t flags;
        bool remove;
    } cases[] = {
        {CTQGroup::GroupSealed, false},
        {CTQGroup::GroupSealed, true},
        {CTQGroup::GroupSystem, false},
        {CTQGroup::GroupSystem, true},
        {CTQGroup::GroupSystem | CTQGroup::GroupSealed, false},
    };
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags << " remove " << c.remove);
        // The protected category holds the first file, so that both directions would change it.
        const uint32_t category = AddCategory(u"Protected%1"_qs.arg(++made), {m_files[0]}, c.flags);
        CTQGroup group = Category(category);
        group.Shortcut() = u"P"_qs;
        ASSERT_EQ(m_engine.SetGroup(group), TQErr::Ok);
        CGlobalCatAssignWnd* popup = Show(c.remove);
        // Emptied in each case, since the popup before this one reported its closing with 2.
        m_parent.received.clear();
        m_beeps = 0;
        QTest::keyClick(popup, Qt::Key_P);
        EXPECT_EQ(popup->StatusText(), u"(P): "_qs + reason);
        EXPECT_EQ(m_beeps, 1);
        // Assigning the three files would raise the count from 1 to 3 and removing them would
        // lower it to 0, so a count of 1 shows a refusal in both directions.
        EXPECT_EQ(Held(category, m_files), 1u);
        EXPECT_TRUE(Category(category).Images().Test(m_files[0]));
        EXPECT_EQ(Messages(), std::vector<uintptr_t>{});
        EXPECT_TRUE(popup->IsActive());
        QTest::keyClick(popup, Qt::Key_Escape);
        Settle();
        // The next case's category takes the shortcode.
        group = Category(category);
        // The first category with a matching shortcode is taken, so a P left here would make the
        // next case test this category again.
        group.Shortcut().clear();
        ASSERT_EQ(m_engine.SetGroup(group), TQErr::Ok);
    }
}

TEST_F(GlobalCatAssignWndTest, ThePopupShowsItsPromptAndStatusInABorderedBoxCentredOverTheParent) {
    AddCoded(u"Shown"_qs, u"S"_qs);
    CGlobalCatAssignWnd* popup = Show();
    // A box of 350 x 50 centred in 600 x 400: (600 - 350) / 2 = 125 and (400 - 50) / 2 = 175.
    EXPECT_EQ(popup->geometry(), QRect(125, 175, 350, 50));
    EXPECT_EQ(popup->property("TQCtrlId").toInt(), 8967);
    EXPECT_EQ(QWidget::mouseGrabber(), popup);
    EXPECT_EQ(m_parent.focusWidget(), popup);
    const int line = QFontMetrics(TIIconResources().GUIFont).height();
    // The prompt starts 6 rows down and the status follows 5 rows below it. With a font 15 rows
    // high, the prompt takes the rows 6 to 20 and the status begins at row 26.
    const int statusTop = 6 + line + 5;
    QImage shown = popup->grab().toImage();
    for (const QPoint corner : {QPoint(0, 0), QPoint(349, 0), QPoint(0, 49), QPoint(349, 49)})
        EXPECT_EQ(shown.pixelColor(corner), QColor(Qt::black));
    EXPECT_TRUE(Inked(shown, 6, 6 + line));
    // Row 49 is the black border, and since the bottom is exclusive, 49 ends the band just above
    // it.
    EXPECT_FALSE(Inked(shown, statusTop, 49));
    QTest::keyClick(popup, Qt::Key_S);
    // The popup is painted anew into the image, which therefore shows the status set by the key
    // just pressed.
    shown = popup->grab().toImage();
    EXPECT_TRUE(Inked(shown, statusTop, 49));
    // A key without a match empties the status line at the next paint.
    QTest::keyClick(popup, Qt::Key_Q);
    shown = popup->grab().toImage();
    EXPECT_FALSE(Inked(shown, statusTop, 49));
}

TEST_F(GlobalCatAssignWndTest, ALongCategoryNameIsShortenedAtItsEnd) {
    // 300 wide letters cannot fit in the box, so the status has to be cut.
    AddCoded(QString(300, u'W'), u"W"_qs);
    CGlobalCatAssignWnd* popup = Show();
    QTest::keyClick(popup, Qt::Key_W);
    const QString shown = popup->ShownStatus();
    EXPECT_TRUE(shown.startsWith(u"(W): WWW"_qs));
    // The cut end is marked by the single ellipsis character, not by three dots.
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    // The text has 6 pixels of margin at the left and at the right, which leaves 350 - 12 = 338
    // for it.
    EXPECT_LE(QFontMetrics(TIIconResources().GUIFont).horizontalAdvance(shown), 350 - 12);
    const QImage image = popup->grab().toImage();
    // The columns 1 to 5 and 344 to 348 are the margins between the border and the text. They must
    // stay white, so a text drawn too wide would be seen even if its measured width were right.
    for (int y = 1; y < 49; ++y)
        for (int x : {1, 2, 3, 4, 5, 344, 345, 346, 347, 348})
            ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
}

TEST_F(GlobalCatAssignWndTest, NoParentOrNoEngineOpensNothing) {
    EXPECT_EQ(ShowGlobalCategoryAssign(nullptr, &m_engine, m_files, false), 0);
    EXPECT_EQ(ShowGlobalCategoryAssign(&m_parent, nullptr, m_files, false), 0);
    EXPECT_EQ(CGlobalCatAssignWnd::Open(), nullptr);
    // Looks among the parent's children as well, since a popup that was made but not registered as
    // open would not show in Open().
    EXPECT_TRUE(m_parent.findChildren<CGlobalCatAssignWnd*>().isEmpty());
}
