// The hot spots of a thumbnail cell: the tips of its status places, the information tip,
// the rename on the file name, the rating and label menu on the rating bar and the pointer
// over the name.
#include "ThumbDragDropFixture.h"

#include "BitVector.h"
#include "KSWindowMessageEvent.h"
#include "QhtmWnd.h"
#include "TQCatFileTransform.h"
#include "TQFormat.h"
#include "TQGUIHTMLWnd.h"
#include "TQGUIMessages.h"
#include "TQToolTip.h"
#include "thumbs/TIIcon.h"

#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The expected tips take their link markup from the tool tip class's own builder, so these tests
// pin the command number and the caption of a link, not the way it is written.
QString Link(uint32_t command, const QString& caption) {
    return CTQToolTip::BuildCommandLink(command, caption);
}

class ThumbHotSpotTest : public ThumbDragDropTest {
protected:
    void SetUp() override {
        ThumbDragDropTest::SetUp();
        // A failed ASSERT in the base SetUp leaves just that function, so the failure has to be
        // asked for here before the fixture is used any further.
        if (HasFatalFailure())
            return;
        Settings().ShowXMPRatingLabel = true;
        // This runner takes the place of the popup. It notes the action texts and the position and
        // answers at once with menuChoice, so no modal menu waits for input. It captures this and
        // must not outlive the test, hence the restore in TearDown.
        m_previousMenu = CThumbControlEx::SetMenuRunner([this](QMenu& menu, const QPoint& at) {
            for (const QAction* action : menu.actions())
                menuTexts << action->text();
            menuAt.push_back(at);
            return menuChoice;
        });
    }
    void TearDown() override {
        CThumbControlEx::SetMenuRunner(m_previousMenu);
        // Drops the clock and cursor functions a test may have installed; one of them refers to a
        // local variable of its test.
        CTQToolTip::SetEnvironment({});
        ThumbDragDropTest::TearDown();
    }

    CTIIcon& Icon(int index) { return *Control().GetIcon(index); }
    // Client points of an item's places.
    QPoint Moved(const CRect& place, int index) { return place.ToQRect().translated(Cell(index).topLeft()).center(); }
    // The icon's places are relative to its cell, so Moved adds the cell's top left corner: a
    // place centred on (10, 8) in a cell at (100, 0) gives the client point (110, 8).
    QPoint BookmarkPlace(int index) { return Moved(Icon(index).GetBookmarkRect(), index); }
    QPoint TransformPlace(int index) { return Moved(Icon(index).GetTransformRect(), index); }
    QPoint Corner(int index) { return Cell(index).topLeft() + QPoint(3, 3); }
    QPoint RatingBar(int index) {
        CRect bar;
        // EXPECT and not ASSERT, since a function that returns a value cannot use ASSERT. If the
        // icon reports no bar, the point is worked out from the untouched rectangle and the test
        // has already failed.
        EXPECT_TRUE(Icon(index).GetRatingRect(bar));
        return Moved(bar, index);
    }
    QPoint Caption(int index) { return Moved(Icon(index).GetCaptionRect(), index); }
    // Inside the thumbnail, below the status marks.
    QPoint Thumb(int index) { return {Cell(index).center().x(), Cell(index).top() + 24}; }
    // The case table names its places instead of holding points, because a point depends on the
    // index and on where the cell stands when the case runs.
    enum EPlace { BookmarkAt, RatingAt, CornerAt, TransformAt, ThumbAt };
    QPoint At(EPlace place, int index) {
        switch (place) {
        case BookmarkAt: return BookmarkPlace(index);
        case RatingAt: return RatingBar(index);
        case CornerAt: return Corner(index);
        case TransformAt: return TransformPlace(index);
        default: return Thumb(index);
        }
    }

    struct STip {
        QString text;
        int delay;
    };
    // Asks the control for the tip at the point, as its tool tip does.
    STip TipAt(QPoint at) {
        // The request lives on this stack and travels by address in LParam. Send delivers it
        // before returning, and the answer is then read from the same object.
        CTQGUIHTMLWnd::SMsg request;
        request.Point = CPoint::FromQPoint(Viewport()->mapToGlobal(at));
        KSWindowMessageEvent::Send(QPointer<QObject>(&Control()), CTQGUIMessages::Tooltip(), 0,
                                   reinterpret_cast<intptr_t>(&request));
        // The delay is read after the request, because the tests expect it to go with the info tip
        // setting in force when the tip was asked for: 50 with info tips on, 1000 with them off.
        return {request.Text, Control().ToolTip().GetDelayTime()};
    }
    void Bookmark(uint32_t file) {
        CBitVector marks;
        marks.Set(file);
        ASSERT_EQ(m_engine.SetBookmarks(marks), TQErr::Ok);
    }
    void Rotate(uint32_t file) {
        CTQCatFileTransform transform;
        transform.Rotate(90);
        ASSERT_EQ(m_engine.SetFileTransform(file, transform), TQErr::Ok);
    }
    // ReadOwner alone takes away the write permission, which is what makes the file read-only for
    // these tests.
    void MakeReadOnly(const QString& path) { ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner)); }

    QStringList menuTexts;
    std::vector<QPoint> menuAt;
    // Must be set before the press, as the runner reads it while the press is being handled. Left
    // at 0 it stands for a menu closed without a choice.
    uint32_t menuChoice = 0;
    CThumbControlEx::MenuRunner m_previousMenu;
};

} // namespace

TEST_F(ThumbHotSpotTest, EachPlaceOfACellExplainsItselfAndTheFirstPlaceWins) {
    Bookmark(m_here[1]);
    Rotate(m_here[2]);
    MakeReadOnly(FilePath(m_here[3]));
    // The away picture becomes read-only here and off-line through Unplug, so its corner has two
    // tips to choose between at the end of the test.
    MakeReadOnly(AwayPath() + u"/pic12.jpg"_qs);
    Unplug();
    Advance(std::chrono::minutes(2));
    m_window.SetContentKind(ContentCategory);
    // The order gives the indexes used below: 0 has no mark, 1 is bookmarked, 2 is rotated, 3 is
    // read-only and 4 is the picture from the unplugged folder.
    m_window.ShowFiles({m_here[0], m_here[1], m_here[2], m_here[3], m_away[0]}, m_category, 1.0);
    const QString notBookmarked =
        u"<b>This file is currently not bookmarked</b><br>Use <b>Ctrl+B</b> to toggle the bookmark"_qs +
        Link(32817, u"<br><br>Click here to set the bookmark."_qs);
    const QString bookmarked = u"<b>This file has a bookmark.</b><br>Use <b>Ctrl+B</b> to toggle the bookmark"_qs +
                               Link(32817, u"<br><br>Click here to remove the bookmark."_qs) +
                               Link(32883, u"<br>Click here to view the <b>My Bookmarks</b> collection."_qs);
    const QString rating = u"<b>Rating and Label Indicator</b>.<br>Click on the bar to edit..."_qs;
    const QString readOnly =
        u"<b>This file is marked read-only on disk.</b>"_qs + Link(32874, u"<br><br>Click here to change the read-only setting."_qs);
    const QString rotated = u"<b>This file has been virtually rotated.</b><br>Use the <b>Transform</b> context menu "
                            u"to reset or change the virtual orientation of the image."_qs +
                            Link(34242, u"<br><br>Click here to reset all transformations."_qs);
    // The last case has info tips on over the bookmark place: the text is still that of the place,
    // while the delay drops to 50. So the place decides the text and the setting decides the
    // delay, which is checked even where no tip is expected.
    const struct {
        const char* name;
        bool infoTips;
        int index;
        EPlace place;
        QString text; // empty: no tip
        int delay;
    } cases[] = {
        {"bookmark place, no bookmark", false, 0, BookmarkAt, notBookmarked, 1000},
        {"bookmark place, bookmarked", false, 1, BookmarkAt, bookmarked, 1000},
        {"rating bar", false, 0, RatingAt, rating, 1000},
        {"corner of a read-only file", false, 3, CornerAt, readOnly, 1000},
        {"corner of a writable file", false, 0, CornerAt, QString(), 1000},
        {"transform place of a rotated file", false, 2, TransformAt, rotated, 1000},
        {"transform place of an upright file", false, 0, TransformAt, QString(), 1000},
        {"thumbnail, info tips off", false, 0, ThumbAt, QString(), 1000},
        {"bookmark place, info tips on", true, 0, BookmarkAt, notBookmarked, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().ShowInfoTips = c.infoTips ? 1 : 0;
        const STip tip = TipAt(At(c.place, c.index));
        EXPECT_EQ(tip.text, c.text);
        EXPECT_EQ(tip.delay, c.delay);
    }
    // Off line wins over read-only.
    const STip offline = TipAt(Corner(4));
    EXPECT_TRUE(offline.text.startsWith(u"<b>This file is off-line</b><br>Either the media is not in the drive"_qs));
    EXPECT_TRUE(offline.text.contains(u"Use the "_qs + Link(35374, u"Relocate"_qs) + u" command"_qs));
}

TEST_F(ThumbHotSpotTest, InfoTipsShowTheFileInformationAsText) {
    // No file on disk can carry the slash; the catalog's name can.
    CTQCatFile record(0, u"<a href=\"command:32826\">x</a>.jpg"_qs, m_folder);
    // The picture on disk has a plain name and the catalog record keeps the one with markup, so
    // the tip has to take the name from the record to pass.
    const uint32_t marked = AddPicture(record, WriteJpeg(u"plain.jpg"_qs, {70, 50}, qRgb(9, 9, 9)));
    m_window.ShowFiles({m_here[0], marked}, m_folder, 1.0);
    Settings().ShowInfoTips = 1;
    const STip plain = TipAt(Thumb(0));
    EXPECT_EQ(plain.delay, 50);
    EXPECT_TRUE(plain.text.contains(u"pic00.jpg"_qs)) << plain.text.toStdString();
    EXPECT_TRUE(plain.text.contains(u"<br>"_qs));
    // The tip is shown as HTML, where a line feed would be mere white space; the lines have to be
    // parted by <br> instead.
    EXPECT_FALSE(plain.text.contains(u'\n'));
    const STip tricky = TipAt(Thumb(1));
    // The name must arrive escaped, with < as &lt; and the quote as &quot;. Unescaped it would
    // become a live link in the tip and a click on it would run command 32826.
    EXPECT_TRUE(tricky.text.contains(u"&lt;a href=&quot;command:32826&quot;&gt;x&lt;/a&gt;.jpg"_qs))
        << tricky.text.toStdString();
    EXPECT_FALSE(tricky.text.contains(u"<a "_qs));
}

TEST_F(ThumbHotSpotTest, BadgesOfAResultSetExplainTheMatch) {
    CTQCatFile reference;
    ASSERT_EQ(m_engine.GetFile(m_here[1], reference), TQErr::Ok);
    // The reference is the very picture shown at index 1, so that cell is sure to be a binary
    // identical match, while index 0 is handed over as an original.
    Control().MarkMatches({m_here[0]}, reference);
    Grab();
    // The badge rectangles are read after Grab has painted the control. Unlike the other places
    // they are used as client points, with no cell offset added.
    const QPoint original = Icon(0).GetOriginalBadgeRect().ToQRect().center();
    const QPoint identical = Icon(1).GetIdenticalBadgeRect().ToQRect().center();
    // An empty rectangle would mean that no badge was placed, and its centre would then ask for
    // the tip of some other spot.
    ASSERT_FALSE(Icon(0).GetOriginalBadgeRect().ToQRect().isEmpty());
    ASSERT_FALSE(Icon(1).GetIdenticalBadgeRect().ToQRect().isEmpty());
    EXPECT_EQ(TipAt(original).text, u"This match is also an <b>original</b> in this result set.<br>If you delete this "
                                    u"match, you will also remove the original from the current result set."_qs);
    EXPECT_EQ(TipAt(identical).text, u"This match is a <b>binary identical</b> copy of the original image."_qs);
}

TEST_F(ThumbHotSpotTest, APressOnTheNameRenamesOnlyAWritableFile) {
    MakeReadOnly(FilePath(m_here[3]));
    Advance(std::chrono::minutes(2));
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, Caption(3));
    // The press on a read-only file still focuses and selects it like any other press; just the
    // rename is held back.
    EXPECT_EQ(Control().GetRenameEdit(), nullptr);
    EXPECT_EQ(Control().GetFocusIndex(), 3);
    std::vector<uint32_t> selected;
    Control().GetSelectedFiles(selected);
    EXPECT_EQ(selected, Here({3}));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, Caption(3));

    // Item 5 is neither selected nor focused at this moment, so the first press on a name is
    // enough to open the edit.
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, Caption(5));
    ASSERT_NE(Control().GetRenameEdit(), nullptr);
    EXPECT_EQ(Control().GetRenameIndex(), 5);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, Caption(5));
}

TEST_F(ThumbHotSpotTest, TheRatingBarOpensTheRatingAndLabelMenu) {
    ShowHere();
    m_window.SelectFiles(Here({2, 4, 6}));
    menuChoice = 34338;
    QTest::mousePress(Viewport(), Qt::LeftButton, Qt::ControlModifier, RatingBar(4));
    std::vector<uint32_t> selected;
    Control().GetSelectedFiles(selected);
    EXPECT_EQ(selected, Here({2, 4, 6})) << "Control keeps the selection";
    ASSERT_EQ(menuAt.size(), 1u);
    // The menu opens at the pressed point itself, in screen coordinates, not at a corner of the
    // bar.
    EXPECT_EQ(menuAt[0], Viewport()->mapToGlobal(RatingBar(4)));
    // The empty string between the ratings and the labels is the separator, whose action has no
    // text.
    EXPECT_EQ(menuTexts, (QStringList{u"Rating: N&one\tCtrl+0"_qs, u"&1\tCtrl+1"_qs, u"&2\tCtrl+2"_qs,
                                      u"&3\tCtrl+3"_qs, u"&4\tCtrl+4"_qs, u"&5\tCtrl+5"_qs, QString(),
                                      u"Label: &None\tCtrl+Shift+0/Ctrl+Shift+9"_qs, u"&Red\tCtrl+Shift+1"_qs,
                                      u"&Yellow\tCtrl+Shift+2"_qs, u"&Green\tCtrl+Shift+3"_qs,
                                      u"&Blue\tCtrl+Shift+4"_qs, u"&Purple\tCtrl+Shift+5"_qs}));
    // The chosen command is posted, not sent, so it reaches the recorder once the posted events
    // are delivered.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(m_commands.commands, std::vector<uint32_t>{34338});
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::ControlModifier, RatingBar(4));

    // Without Control the bar's item alone is rated.
    menuTexts.clear();
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, RatingBar(6));
    Control().GetSelectedFiles(selected);
    EXPECT_EQ(selected, Here({6}));
    EXPECT_EQ(Control().GetFocusIndex(), 6);
    // The positions were not cleared along with the texts, so the count of two covers both
    // presses.
    EXPECT_EQ(menuAt.size(), 2u);
}

TEST_F(ThumbHotSpotTest, TheNameShowsTheEditPointer) {
    QTest::mouseMove(Viewport(), Caption(2));
    // WA_SetCursor tells whether the viewport has a cursor of its own. The second move stays in
    // the same cell, so leaving the name is enough to take the pointer away again.
    EXPECT_TRUE(Viewport()->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(Viewport()->cursor().shape(), Qt::BitmapCursor);
    QTest::mouseMove(Viewport(), Thumb(2));
    EXPECT_FALSE(Viewport()->testAttribute(Qt::WA_SetCursor));
}

// The link of the read-only tip, clicked in the shown tip, posts its command.
TEST_F(ThumbHotSpotTest, ALinkInTheTipRunsItsCommand) {
    MakeReadOnly(FilePath(m_here[3]));
    Advance(std::chrono::minutes(2));
    const QPoint cursor = Viewport()->mapToGlobal(Corner(3));
    uint32_t now = 100000;
    // Clock, cursor position and active window come from the test, so the tip does not depend on
    // the real mouse. The timer is then called by hand and nothing has to wait for the delay.
    CTQToolTip::SetEnvironment({[&now] { return now; }, [cursor] { return cursor; },
                                [this] { return std::make_pair(true, static_cast<QWidget*>(&m_parent)); }});
    CTQToolTip& tip = Control().ToolTip();
    tip.Activate(true, true);
    tip.OnTimer(CTQToolTip::kShowTimer);
    ASSERT_TRUE(tip.Visible());
    tip.Window()->show();
    auto* html = tip.Window()->findChild<CQhtmWnd*>();
    ASSERT_NE(html, nullptr);
    QTextCursor inside(html->document());
    const int at = int(html->document()->toPlainText().indexOf(u"Click here"_qs));
    ASSERT_GE(at, 0);
    // One character past the start of the caption lies inside the link, so the click cannot fall
    // on its left edge.
    inside.setPosition(at + 1);
    QTest::mouseClick(html->viewport(), Qt::LeftButton, {}, html->cursorRect(inside).center());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(m_commands.commands, std::vector<uint32_t>{32874});
}
