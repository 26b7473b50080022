/*
 * Drives a caption bar through its setters, synthetic mouse and key events and window messages,
 * then checks its height, texts, editor, painted pixels and tooltip. The bar sits in a parent
 * widget that logs the descriptions it is offered and replies with a preset answer, so a test
 * decides whether an edit is accepted or refused. The fixture fixes the locale, colours and flat
 * background beforehand, which is what makes exact texts and pixel values comparable. Tests that
 * need geometry call Create first. After an editor has been closed, Settle has to run before the
 * next case opens another one.
 */
#include "KSWindowMessageEvent.h"
#include "PaneTestApp.h"
#include "TQGUIHTMLWnd.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "TQToolTip.h"
#include "UserLocaleGuard.h"
#include "WidgetImage.h"
#include "dbwindow/DBCaption.h"
#include "shell/IdleLock.h"
#include "shell/RessourceCache.h"
#include "thumbs/ThumbListEdit.h"

#include <QMouseEvent>
#include <QTest>
#include <QTextDocument>
#include <QTextBlock>

namespace {

// The view under the bar: records the descriptions it is offered and answers with its choice.
class CDescriptionParent : public QWidget {
public:
    // Reply to the bar's message: 1 accepts the offered description, 0 refuses it and the bar
    // keeps its old text.
    intptr_t answer = 1;
    QStringList offered;

protected:
    bool event(QEvent* event) override {
        // Ordinary events keep their QWidget handling. A window message stops here and counts as
        // handled even if it is not the bar's, but then no reply is set.
        if (event->type() != KSWindowMessageEvent::EventType())
            return QWidget::event(event);
        auto& message = static_cast<KSWindowMessageEvent&>(*event);
        if (message.Message() == CDBCaption::Message()) {
            // The parameter carries the address of null-terminated UTF-16 text. fromUtf16 copies
            // it, so the list stays valid after the sender's buffer is gone.
            offered << QString::fromUtf16(reinterpret_cast<const char16_t*>(message.LParam()));
            message.SetReply(answer);
        }
        return true;
    }
};

// Delivery is synchronous, so the effect can be checked as soon as this returns. A move reports no
// held button and therefore reads as hovering, not dragging.
void SendMouse(QWidget& widget, QEvent::Type type, const QPoint& at) {
    QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

QPoint Centre(const CRect& r) { return r.ToQRect().center(); }

// Sum of the channels, from 0 to 765; good enough to order two shades, not to identify a colour.
int Brightness(QRgb pixel) { return qRed(pixel) + qGreen(pixel) + qBlue(pixel); }

} // namespace

class DBCaptionTest : public PaneAppFixture {
protected:
    DBCaptionTest() : m_locale(QLocale(QLocale::English, QLocale::UnitedStates)) {
        m_app->GetResourceCache().Load();
        // Set after Load, so that these values and not the loaded ones are in place when a bar
        // paints. The pixel checks below repeat them in hexadecimal.
        Resources().CaptionColor = RGB(0, 0, 200);
        Resources().CaptionTextColor = RGB(255, 255, 255);
        Resources().CaptionFilteredColor = RGB(250, 170, 0);
        // A flat background lets a single pixel be compared with the exact colour.
        Settings().GradientUI = false;
    }

    CRessourceCache& Resources() { return m_app->GetResourceCache(); }

    void Create(int width = 600, int height = 60) {
        m_parent.resize(width, height + 20);
        ASSERT_TRUE(m_caption.Create(WS_CHILD | WS_VISIBLE, CRect{0, 0, width, height}, &m_parent, 7));
    }

    // The expected height of the title part, worked out apart from the bar: the bold line height,
    // but at least 15, plus 16. A bold height of 18 gives 34, one of 12 gives 31.
    int TitleBand() const {
        return std::max(m_app->GetResourceCache().BoldMetrics.Height, 15) + 16;
    }

    // Opens the editor with a click into the description.
    CThumbListEdit* OpenEditor() {
        // The rectangle is read at the moment of the click, so it fits the current description and
        // size. The result is null if the bar did not open an editor.
        SendMouse(m_caption, QEvent::MouseButtonPress, Centre(m_caption.DescriptionRect()));
        return m_caption.Editor();
    }

    // Carries out pending deleteLater calls without running the event loop, so a closed editor is
    // really gone before the next step.
    void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    UserLocaleGuard m_locale;
    // Declared before the bar and so destroyed after it; a parent widget deletes the children it
    // still has, and the bar is a member that must not be deleted that way.
    CDescriptionParent m_parent;
    CDBCaption m_caption;
};

TEST_F(DBCaptionTest, HeightIsTheTitleBandPlusTheDescriptionLinesOfTheSettings) {
    const CRessourceCache& r = Resources();
    // Line heights come from the normal font but the gaps between lines from the bold one. With a
    // height of 14 and a leading of 2, three lines take 3 * 14 + 2 * 2 = 46.
    const auto lines = [&](int n) {
        return n * r.NormalMetrics.Height + (n - 1) * r.BoldMetrics.ExternalLeading;
    };
    // The setting counts as a number of lines held within 1 to 10: 0 and -5 act as 1, and 11 acts
    // as 10. An empty description takes no lines whatever the setting is.
    const struct {
        int32_t setting;
        QString description;
        int height;
    } cases[] = {
        {1, QString(), TitleBand()},          {1, u"Beach"_qs, TitleBand() + lines(1)},
        {3, u"Beach"_qs, TitleBand() + lines(3)}, {0, u"Beach"_qs, TitleBand() + lines(1)},
        {-5, u"Beach"_qs, TitleBand() + lines(1)}, {11, u"Beach"_qs, TitleBand() + lines(10)},
        {10, QString(), TitleBand()},
    };
    Create();
    EXPECT_GE(TitleBand(), 31);
    for (const auto& c : cases) {
        // Written before the description is set, so the new line count is in force whether the
        // height is worked out then or on request.
        Settings().CaptionHeight = c.setting;
        m_caption.SetDescription(c.description);
        EXPECT_EQ(m_caption.GetHeight(), c.height) << c.setting << " " << c.description.size();
    }
}

TEST_F(DBCaptionTest, ANewBarIsNotEditableAndShowsNoSize) {
    EXPECT_FALSE(m_caption.IsEditable());
    EXPECT_EQ(m_caption.SelectionCount(), 0u);
    EXPECT_EQ(m_caption.SelectionSize(), 0);
    EXPECT_TRUE(m_caption.GetSizeText().isEmpty());
}

TEST_F(DBCaptionTest, TheSizeTextFollowsTheUserLocale) {
    // Overrides the US English locale of the fixture for this test, which swaps the grouping and
    // decimal signs.
    const UserLocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    Create();
    m_caption.SetCountAndSize(12'345, 1'048'576);
    EXPECT_EQ(m_caption.GetSizeText(), u"12.345 / 1.024,00 KB"_qs);
}

TEST_F(DBCaptionTest, CountAndSizeShowKilobytesUpToOneMegabyteAndNothingWithoutASize) {
    // The switch to megabytes comes after 1,048,576 bytes: that size is still 1,024.00 KB, and one
    // byte more is 1.00 MB. A single byte rounds to 0.00 KB but is shown, while a size of zero or
    // below empties the whole text, count included. A count of zero does not.
    const struct {
        uint32_t count;
        int64_t size;
        QString text;
    } cases[] = {
        {12, 1'048'576, u"12 / 1,024.00 KB"_qs}, {12, 1'048'577, u"12 / 1.00 MB"_qs},
        {1234, 2048, u"1,234 / 2.00 KB"_qs},     {12, 0, QString()},
        {12, -1, QString()},                      {0, 5 * 1'048'576, u"0 / 5.00 MB"_qs},
        {1, 1, u"1 / 0.00 KB"_qs},                {12'345, 3'145'728, u"12,345 / 3.00 MB"_qs},
    };
    Create();
    const QFontMetrics gui(Resources().GUIFont);
    for (const auto& c : cases) {
        m_caption.SetCountAndSize(c.count, c.size);
        EXPECT_EQ(m_caption.GetSizeText(), c.text) << c.size;
        // The padding of 24 stays even when the text is empty, so the column is then exactly 24
        // wide.
        EXPECT_EQ(m_caption.GetRightColumnWidth(), gui.horizontalAdvance(c.text) + 24) << c.size;
    }
    // Subtitle and size text share the right column, and the wider one sets its width. The last
    // case's size text is still in place here.
    m_caption.SetSubtitle(u"A subtitle much wider than the count"_qs);
    EXPECT_EQ(m_caption.GetRightColumnWidth(),
              gui.horizontalAdvance(u"A subtitle much wider than the count"_qs) + 24);
}

TEST_F(DBCaptionTest, ALongFolderPathKeepsItsLastElementAndACategoryLosesItsEnd) {
    // The path below has 224 characters, far more than a bar of 300 pixels can show.
    Create(300);
    const QString path = u"/photos/"_qs + QString(200, u'a') + u"/Summer holidays"_qs;
    m_caption.SetTitle(path);
    m_caption.SetKind(CDBCaption::KindFolder);
    // A folder title is shortened before its last element, so the folder's own name stays
    // readable. The dots are three full stops, not the single ellipsis character.
    const QString folder = m_caption.ShownTitle();
    EXPECT_TRUE(folder.startsWith(u"/photos/"_qs)) << folder.toStdString();
    EXPECT_TRUE(folder.endsWith(u"/Summer holidays"_qs)) << folder.toStdString();
    EXPECT_TRUE(folder.contains(u".../Summer holidays"_qs)) << folder.toStdString();
    const QFontMetrics bold(Resources().BoldFont);
    EXPECT_LE(bold.horizontalAdvance(folder), RectWidth(m_caption.TitleRect()));

    // Changing the kind alone must shorten the same title anew; here the end is cut, and the last
    // element goes with it.
    m_caption.SetKind(CDBCaption::KindCategory);
    const QString category = m_caption.ShownTitle();
    EXPECT_TRUE(category.startsWith(u"/photos/aaa"_qs)) << category.toStdString();
    EXPECT_FALSE(category.contains(u"Summer"_qs)) << category.toStdString();

    // A title that fits is shown unchanged, without dots.
    m_caption.SetTitle(u"/photos/Summer"_qs);
    m_caption.SetKind(CDBCaption::KindFolder);
    EXPECT_EQ(m_caption.ShownTitle(), u"/photos/Summer"_qs);
}

TEST_F(DBCaptionTest, EditingSendsOnlyChangedTextsAndKeepsTheOldOneWhenRefused) {
    // Return offers the text only if it differs from the old one: typing x and deleting it leaves
    // "old", so nothing is sent. Escape drops a changed text unsent. In the last case the text is
    // offered once, but the answer 0 leaves the description as it was.
    const struct {
        const char* keys;
        bool backspace;
        Qt::Key end;
        intptr_t answer;
        QStringList offered;
        QString description;
    } cases[] = {
        {"new", false, Qt::Key_Return, 1, {u"oldnew"_qs}, u"oldnew"_qs},
        {"new", false, Qt::Key_Escape, 1, {}, u"old"_qs},
        {"x", true, Qt::Key_Return, 1, {}, u"old"_qs},
        {"", false, Qt::Key_Return, 1, {}, u"old"_qs},
        {"new", false, Qt::Key_Return, 0, {u"oldnew"_qs}, u"old"_qs},
    };
    Create();
    m_caption.SetEditable(true);
    for (const auto& c : cases) {
        // Puts the starting text back, since an accepted edit from the case before would otherwise
        // carry over.
        m_caption.SetDescription(u"old"_qs);
        m_parent.offered.clear();
        m_parent.answer = c.answer;
        CThumbListEdit* editor = OpenEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->GetText(), u"old"_qs);
        EXPECT_EQ(editor->font(), Resources().NormalFont);
        // The editor covers the bar except for a margin of 2 pixels on each side: 596 by 56 in a
        // bar of 600 by 60.
        EXPECT_EQ(editor->geometry(), m_caption.rect().adjusted(2, 2, -2, -2));
        // Typing has to append, so that "old" and "new" make "oldnew" wherever the cursor starts.
        editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor, QString::fromLatin1(c.keys));
        if (c.backspace)
            QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClick(editor, c.end);
        // The bar lets go of the editor at once, before the deferred deletion in Settle has run.
        EXPECT_EQ(m_caption.Editor(), nullptr);
        Settle();
        EXPECT_EQ(m_parent.offered, c.offered) << c.keys << " " << c.end;
        EXPECT_EQ(m_caption.GetDescription(), c.description) << c.keys << " " << c.end;
    }
}

TEST_F(DBCaptionTest, TabKeepsTheEditorOpen) {
    Create();
    m_caption.SetEditable(true);
    CThumbListEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    // Tab neither ends the edit like Return nor offers the text; the same editor object must
    // remain.
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(m_caption.Editor(), editor);
    EXPECT_TRUE(m_parent.offered.isEmpty());
}

TEST_F(DBCaptionTest, ClicksOpenTheEditorOnlyInTheDescriptionOfAnEditableShownBarWithoutIdleLock) {
    Create();
    // No description has been set, so this also covers clicking into an empty one.
    const QPoint description = Centre(m_caption.DescriptionRect());
    // The first case meets all conditions; each of the others breaks exactly one, the last by
    // pointing into the corner outside the description.
    const struct {
        bool editable;
        bool shown;
        bool locked;
        QPoint at;
        bool opens;
    } cases[] = {
        {true, true, false, description, true},   {true, true, true, description, false},
        {false, true, false, description, false}, {true, false, false, description, false},
        {true, true, false, QPoint(4, 4), false},
    };
    for (const auto& c : cases) {
        m_caption.SetEditable(c.editable);
        m_caption.SetShown(c.shown);
        // Holding the lock in an optional limits it to the locked case and ends it with the
        // iteration.
        std::optional<CIdleLock> lock;
        if (c.locked)
            lock.emplace();
        // Hovering is checked before the press, while no editor is open. BitmapCursor is the shape
        // Qt reports for a cursor made from a picture, so it marks the place where a click would
        // edit.
        SendMouse(m_caption, QEvent::MouseMove, c.at);
        EXPECT_EQ(m_caption.cursor().shape(), c.opens ? Qt::BitmapCursor : Qt::ArrowCursor)
            << c.editable << c.shown << c.locked;
        SendMouse(m_caption, QEvent::MouseButtonPress, c.at);
        EXPECT_EQ(m_caption.Editor() != nullptr, c.opens) << c.editable << c.shown << c.locked;
        // Escape closes the editor without offering anything, so the next case starts from a bar
        // without one.
        if (CThumbListEdit* editor = m_caption.Editor())
            QTest::keyClick(editor, Qt::Key_Escape);
        Settle();
    }
}

TEST_F(DBCaptionTest, TheBarPaintsItsBaseColourIconAndFrame) {
    Create(600, 60);
    // Drops the alpha byte, leaving red, green and blue for the comparison.
    const auto at = [](const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
    const QImage plain = WidgetImage(m_caption);
    EXPECT_EQ(at(plain, 300, 30), 0x0000C8u);
    // The folder icon's yellow body, 5 and 8 pixels into the picture.
    EXPECT_EQ(at(plain, 8 + 5, 4 + 8), 0xF0C850u);
    // Light top and left lines with dark right and bottom lines make a raised edge. 599 and 59 are
    // the last column and row of a 600 by 60 bar.
    EXPECT_EQ(at(plain, 300, 0), QColorOf(GetSysColor(COLOR_BTNHIGHLIGHT)).rgb() & 0xFFFFFF);
    EXPECT_EQ(at(plain, 0, 30), QColorOf(GetSysColor(COLOR_BTNHIGHLIGHT)).rgb() & 0xFFFFFF);
    EXPECT_EQ(at(plain, 599, 30), QColorOf(GetSysColor(COLOR_BTNSHADOW)).rgb() & 0xFFFFFF);
    EXPECT_EQ(at(plain, 300, 59), QColorOf(GetSysColor(COLOR_BTNSHADOW)).rgb() & 0xFFFFFF);

    m_caption.SetKind(CDBCaption::KindBookmarks);
    EXPECT_NE(WidgetImage(m_caption).copy(8, 4, 16, 16), plain.copy(8, 4, 16, 16));

    // The filtered colour replaces the base colour: 250, 170, 0 is FAAA00.
    m_caption.SetFiltered(true);
    EXPECT_EQ(at(WidgetImage(m_caption), 300, 30), 0xFAAA00u);

    Settings().GradientUI = true;
    const QImage gradient = WidgetImage(m_caption);
    // Rows 1 and 58 lie just inside the frame lines at 0 and 59, so the frame does not enter into
    // the comparison.
    EXPECT_GT(Brightness(gradient.pixel(300, 1)), Brightness(gradient.pixel(300, 58)));

    // A bar that is not shown still paints its background but no icon: the spot that was yellow
    // now has the filtered colour, which is still set. The gradient goes off again to make that
    // colour exact.
    m_caption.SetShown(false);
    Settings().GradientUI = false;
    EXPECT_EQ(at(WidgetImage(m_caption), 8 + 5, 4 + 8), 0xFAAA00u);
}

TEST_F(DBCaptionTest, AnOverlongDescriptionPaintsTheMoreTextMarker) {
    const QString word = u"landscape "_qs;
    // The marker depends on text that does not fit into the one line allowed. A million characters
    // and ten thousand lines test extreme lengths; two short lines are already too much.
    const struct {
        QString description;
        bool marker;
    } cases[] = {
        {u"A short one"_qs, false},
        {word.repeated(1024 * 1024 / word.size()), true},
        {u"line\n"_qs.repeated(10000), true},
        {u"one\ntwo"_qs, true},
    };
    Settings().CaptionHeight = 1;
    Create();
    for (const auto& c : cases) {
        m_caption.SetDescription(c.description);
        // The marker is placed from the bottom edge, so the bar must have the height it asks for
        // before it is painted.
        m_caption.resize(600, m_caption.GetHeight());
        const QImage shown = WidgetImage(m_caption);
        // The marker's first dot, two pixels into its picture.
        const bool black = (shown.pixel(16 + 2, m_caption.height() - 4 - 8) & 0xFFFFFF) == 0;
        EXPECT_EQ(black, c.marker) << c.description.left(20).toStdString();
    }
}

TEST_F(DBCaptionTest, TheTipExplainsTheDescriptionWhileItCanBeEdited) {
    Create();
    const QString first = u"Click the caption bar to enter a description for this folder."_qs;
    const QString second = u"<b>Description</b><br><br><font color=\"#0000ff\">%1</font></br><br>"
                           u"Click the caption bar to change the description for this folder."_qs;
    // The tip is given only for code 0, over the bar, while the bar is editable, shown and not
    // being edited. Every later case breaks one of these and expects the reply 0. The ampersand
    // case shows that the description is escaped before it enters the markup.
    const struct {
        QString description;
        bool editable;
        bool shown;
        bool editing;
        uintptr_t code;
        QPoint at;
        intptr_t answer;
        QString text;
    } cases[] = {
        {QString(), true, true, false, 0, QPoint(50, 10), 1, first},
        {u"Dunes & sea"_qs, true, true, false, 0, QPoint(50, 10), 1,
         second.arg(u"Dunes &amp; sea"_qs)},
        {u"Dunes"_qs, false, true, false, 0, QPoint(50, 10), 0, QString()},
        {u"Dunes"_qs, true, false, false, 0, QPoint(50, 10), 0, QString()},
        {u"Dunes"_qs, true, true, true, 0, QPoint(50, 10), 0, QString()},
        {u"Dunes"_qs, true, true, false, 0, QPoint(50, 500), 0, QString()},
        {u"Dunes"_qs, true, true, false, 1, QPoint(50, 10), 0, QString()},
    };
    for (const auto& c : cases) {
        m_caption.SetDescription(c.description);
        m_caption.SetEditable(c.editable);
        m_caption.SetShown(c.shown);
        if (c.editing) {
            ASSERT_NE(OpenEditor(), nullptr);
        }
        CTQGUIHTMLWnd::SMsg record;
        // Old content in the record shows that a refused request clears the text instead of
        // leaving it alone.
        record.Text = u"left over"_qs;
        record.Value = 5;
        record.Point = CPoint::FromQPoint(m_caption.mapToGlobal(c.at));
        // The handler writes its answer into the record through the address passed here. A missing
        // reply turns into -1, which no case expects.
        const auto reply = KSWindowMessageEvent::Send(QPointer<QObject>(&m_caption),
                                                      CTQGUIMessages::Tooltip(), c.code,
                                                      reinterpret_cast<intptr_t>(&record));
        EXPECT_EQ(reply.value_or(-1), c.answer) << c.description.toStdString() << c.code;
        if (c.code == 0) {
            EXPECT_EQ(record.Text, c.text) << c.description.toStdString();
        }
        if (CThumbListEdit* editor = m_caption.Editor())
            QTest::keyClick(editor, Qt::Key_Escape);
        Settle();
    }
}

TEST_F(DBCaptionTest, ALinkInTheDescriptionIsShownAsTextInTheTip) {
    Create();
    // The same kind of link the program uses for commands; as part of a description it must stay
    // plain text.
    const QString link = u"<a href=\"command:\" id=\"35407\">Toggle</a>"_qs;
    m_caption.SetDescription(link);
    m_caption.SetEditable(true);
    CTQGUIHTMLWnd::SMsg record;
    record.Point = CPoint::FromQPoint(m_caption.mapToGlobal(QPoint(50, 10)));
    ASSERT_EQ(KSWindowMessageEvent::Send(QPointer<QObject>(&m_caption), CTQGUIMessages::Tooltip(),
                                         0, reinterpret_cast<intptr_t>(&record)),
              1);
    QTextDocument tip;
    tip.setHtml(record.Text);
    EXPECT_TRUE(tip.toPlainText().contains(link)) << tip.toPlainText().toStdString();
    // Finding the markup as readable text shows that it was escaped; this walk also makes sure
    // that no piece of the tip is a clickable link.
    for (QTextBlock block = tip.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            EXPECT_FALSE(fragment.fragment().charFormat().isAnchor());
        }
    }
}
