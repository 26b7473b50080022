// "Find Folder" over a database of real folders: the two passes, the check boxes, the wait
// for the keyboard to rest and what "Goto" returns.
#include "AdminDialogFixture.h"

#include "admin/DlgFindFolder.h"

#include <QTest>

namespace {

// "a/trip" with "day" and "day/night" below it, "b/tripod", and "b/other" with the friendly
// name "Round Trip" and a comment.
class DlgFindFolderTest : public AdminDialogTest {
protected:
    // A fatal assertion in the base SetUp() leaves only that function, so HasFatalFailure() has to
    // be asked here before anything builds on the base.
    void SetUp() override {
        AdminDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const QString& folder : {u"a/trip/day/night"_qs, u"b/tripod"_qs, u"b/other"_qs})
            Make(folder);
        for (const QString& folder : {u"a/trip"_qs, u"a/trip/day"_qs, u"a/trip/day/night"_qs, u"b/tripod"_qs})
            m_oids[folder] = Catalogue(folder);
        CTQFolder other = Record(Catalogue(u"b/other"_qs));
        other.SetFriendlyName(u"Round Trip"_qs);
        // The word "holiday" stands in the middle of the comment and nowhere in a path or friendly
        // name, so a hit on it can come from the comment alone.
        other.Comment() = u"  Summer holiday "_qs;
        ASSERT_EQ(m_engine.SetFolder(other), TQErr::Ok);
    }
    // Cuts the test's root folder and the slash after it from each row, so the expected lists hold
    // on any machine. With the root "/tmp/x", the row "/tmp/x/a/trip/" becomes "a/trip/".
    QStringList Entries(CDlgFindFolder& dialog) const {
        QStringList entries;
        for (int row = 0; row < dialog.Matches().count(); ++row)
            entries << dialog.Matches().item(row)->text().mid(m_dir.Folder().size() + 1);
        return entries;
    }
    std::map<QString, uint32_t> m_oids;
};

TEST_F(DlgFindFolderTest, ANameFindsTheFolderAndEverythingBelowItEachOnce) {
    // "trip" in the path pass also lists "day" and "day/night", which merely lie below a match.
    // With friendly names on, those two drop out and "b/other" comes in through "Round Trip",
    // whatever the case. A text of blanks counts as empty and finds nothing rather than
    // everything.
    const struct {
        QString text;
        bool comments;
        bool friendly;
        QStringList entries;
    } cases[] = {
        {u"trip"_qs, false, false, {u"a/trip/"_qs, u"a/trip/day/"_qs, u"a/trip/day/night/"_qs, u"b/tripod/"_qs}},
        {u" Day "_qs, false, false, {u"a/trip/day/"_qs, u"a/trip/day/night/"_qs}},
        {u"trip"_qs, false, true, {u"a/trip/"_qs, u"b/other/"_qs, u"b/tripod/"_qs}},
        {u"holiday"_qs, false, false, {}},
        {u"holiday"_qs, true, false, {u"b/other/"_qs}},
        {u"holiday"_qs, true, true, {u"b/other/"_qs}},
        {u"   "_qs, true, false, {}},
        {QString(), false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + (c.comments ? " comments" : "") + (c.friendly ? " friendly" : ""));
        CDlgFindFolder dialog(&m_engine, QString());
        dialog.show();
        EXPECT_FALSE(dialog.CommentsBox().isChecked());
        EXPECT_FALSE(dialog.FriendlyNamesBox().isChecked());
        dialog.TextEdit().setText(c.text);
        dialog.CommentsBox().setChecked(c.comments);
        dialog.FriendlyNamesBox().setChecked(c.friendly);
        // Called directly, so the result does not depend on the timer that the edits above may
        // have started.
        dialog.Search();
        EXPECT_EQ(Entries(dialog), c.entries);
    }
}

TEST_F(DlgFindFolderTest, SeveralKeystrokesSearchOnceAfterTheLastAndABoxSearchesAtOnce) {
    CDlgFindFolder dialog(&m_engine, u"tripod"_qs);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"Find Folder"_qs);
    // A text given to the constructor is searched without any typing, and it is left selected so
    // that the next key replaces it.
    EXPECT_EQ(Entries(dialog), QStringList{u"b/tripod/"_qs});
    EXPECT_EQ(dialog.TextEdit().selectedText(), u"tripod"_qs);
    dialog.TextEdit().clear();
    // The timer is fired here rather than waited for, so a loaded machine cannot fail it.
    QTest::keyClicks(&dialog.TextEdit(), u"night"_qs);
    EXPECT_EQ(dialog.SearchTimer().interval(), CDlgFindFolder::TypingDelayMs);
    // The old result is still listed although the text has changed, which shows that no keystroke
    // searched by itself.
    EXPECT_EQ(Entries(dialog), QStringList{u"b/tripod/"_qs});
    ASSERT_TRUE(FireTimer(dialog, u"100"_qs));
    EXPECT_EQ(Entries(dialog), QStringList{u"a/trip/day/night/"_qs});
    EXPECT_FALSE(dialog.SearchTimer().isActive());
    dialog.TextEdit().setText(u"round"_qs);
    // The click aims at the left edge, where the indicator is, because the middle of a wide check
    // box can lie outside the part that reacts.
    QTest::mouseClick(&dialog.FriendlyNamesBox(), Qt::LeftButton, {},
                      QPoint(6, dialog.FriendlyNamesBox().height() / 2));
    EXPECT_TRUE(dialog.SearchTimer().isActive());
    // The box cuts the typing delay to 0, so the search runs as soon as events are handled.
    EXPECT_EQ(dialog.SearchTimer().interval(), 0);
    ASSERT_TRUE(FireTimer(dialog, u"100"_qs));
    EXPECT_EQ(Entries(dialog), QStringList{u"b/other/"_qs});
}

TEST_F(DlgFindFolderTest, GotoReturnsTheSelectedFolderAndNoneWithoutASelection) {
    CDlgFindFolder none(&m_engine, u"trip"_qs);
    none.show();
    // Accepting without a selection still closes the dialog as Accepted, so a caller has to test
    // the folder for 0 and not rely on the result.
    none.accept();
    EXPECT_EQ(none.result(), int(QDialog::Accepted));
    EXPECT_EQ(none.GetSelectedFolder(), 0u);

    CDlgFindFolder chosen(&m_engine, u"trip"_qs);
    chosen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chosen));
    CExtentListWidget& list = chosen.Matches();
    ASSERT_EQ(list.count(), 4);
    // Item rectangles are valid only after a layout, and the click position below is taken from
    // one.
    list.doItemsLayout();
    // Row 1 is "a/trip/day/", not the first match, so returning simply the top row would fail the
    // test.
    const QPoint at = list.visualItemRect(list.item(1)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(chosen.result(), int(QDialog::Accepted));
    EXPECT_EQ(chosen.GetSelectedFolder(), m_oids[u"a/trip/day"_qs]);
}

} // namespace
