/*
 * Drives a real CTQGUIHTMLWnd through its public calls, command ids and mouse clicks, and checks
 * the texts, files, messages and settings that result. The fixture stands between the window and
 * the outside: lambdas answer for the dialogs, a notifier widget answers its messages, and a
 * temporary folder holds the profile, the log and saved pages. A typical test creates the window,
 * puts text and a selection in the editor, runs a command and compares the source. Commands that
 * change the text need edit mode, which the Edit helper turns on. Two plain tests cover link
 * numbers and file filters without a window.
 */
#include "CommandRecorder.h"
#include "FileDialogFilter.h"
#include "HTMLEdit.h"
#include "QDLLogfile.h"
#include "QhtmWnd.h"
#include "TQCmdUI.h"
#include "TQFile.h"
#include "TQGUIHTMLWnd.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "TQProfile.h"
#include "TQToolBar.h"
#include "TempFolder.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>
#include <limits>

namespace {

// A notifier that answers the window's messages as a test tells it.
class Notifier : public CommandRecorder {
public:
    // Sent back as the reply to a message that carries a record. Zero means refusal: no command is
    // posted and no variable is inserted.
    intptr_t answer = 0;
    QString variable;
    // Copies taken before Text is filled in, so they show what the window sent and not what the
    // notifier wrote back.
    std::vector<CTQGUIHTMLWnd::SMsg> records;

protected:
    // Notes the message first, then reads LParam as a pointer to the sender's record. With a null
    // pointer there is nothing to copy or fill, and no reply is set. Text is written through that
    // pointer, which is how the variable gets back to the window. Events of other types must still
    // reach QWidget.
    bool event(QEvent* event) override {
        if (event->type() != KSWindowMessageEvent::EventType())
            return QWidget::event(event);
        auto& m = static_cast<KSWindowMessageEvent&>(*event);
        received.push_back({m.Message(), m.WParam()});
        if (auto* record = reinterpret_cast<CTQGUIHTMLWnd::SMsg*>(m.LParam())) {
            records.push_back(*record);
            if (m.WParam() == CTQGUIHTMLWnd::MsgInsertVariable)
                record->Text = variable;
            m.SetReply(answer);
        }
        return true;
    }
};

// Member order matters because destruction runs in reverse: wnd goes first, before the host given
// to it as parent and before the notifier and log whose addresses it was handed. The folder goes
// last, after the log opened inside it.
class HTMLWndTest : public ::testing::Test {
protected:
    // A fatal failure here makes the test framework skip the test body but still run TearDown.
    void SetUp() override {
        CTQProfile::SetFile(folder.Path(u"profile.conf"));
        ASSERT_TRUE(log.Open(folder.Path(u"log.txt"), 10));
        wnd.SetLogFile(&log);
        wnd.SetNotifierWindow(&notifier, 33);
        // The lambdas capture this and read the members when a dialog is asked for, so a test can
        // set colour, font or chosen at any point before its command.
        CTQGUIHTMLWnd::SetDialogs({[this](const QColor&) { return colour; },
                                   [this]() { return font; },
                                   [this](bool open, const QString& start, const QString& filter,
                                          const QString&) {
                                       asked.push_back({open, start, filter});
                                       return chosen;
                                   }});
    }
    // These settings are static and would carry over into the next test. The dialog lambdas in
    // particular hold a pointer to this fixture, which is destroyed after the test.
    void TearDown() override {
        CTQGUIHTMLWnd::SetDialogs({});
        CTQProfile::SetFile(QString());
        CTQGUIMessages::SetTQMainWindow(nullptr);
    }

    // The host is shown because a Qt child counts as visible only when its ancestors are, and
    // several tests check isVisible. A failed ASSERT leaves this helper, not the test that called
    // it.
    void Create(bool variableButton = true) {
        wnd.ShowVarButton(variableButton);
        ASSERT_TRUE(wnd.Create(WS_CHILD | WS_VISIBLE, CRect{0, 0, 400, 300}, &host, 5000));
        host.resize(400, 300);
        host.show();
    }

    // Edit mode with the editor holding text and the selection from start to end.
    void Edit(const QString& text, int start, int end) {
        wnd.SetEditMode(true);
        wnd.Editor()->setPlainText(text);
        QTextCursor cursor = wnd.Editor()->textCursor();
        // The first call moves anchor and position together, the second moves the position alone.
        // Equal start and end therefore give a bare caret.
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        // textCursor returned a copy, so the selection takes effect only once it is set back.
        wnd.Editor()->setTextCursor(cursor);
    }

    bool Command(uint32_t id) { return wnd.OnCmdMsg(id, CN_COMMAND, nullptr); }

    // Takes the same route as Command but with the update code, so a handler writes its verdict
    // into ui instead of acting. The return value of OnCmdMsg is not looked at.
    bool Enabled(uint32_t id) {
        CCmdUI ui;
        ui.m_nID = id;
        wnd.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui);
        return ui.IsEnabled();
    }

    struct Asked {
        bool open;
        QString start;
        QString filter;
    };

    TempFolder folder;
    CQDLLogfile log;
    Notifier notifier;
    QWidget host;
    CTQGUIHTMLWnd wnd;
    std::optional<QColor> colour;
    std::optional<QFont> font;
    QString chosen;
    std::vector<Asked> asked;
};

TEST_F(HTMLWndTest, DictionaryKeysAreReplacedEverywhere) {
    Create();
    wnd.HTMLDict().Set(u"{B}"_qs, u"{A}"_qs);
    wnd.HTMLDict().Set(u"{A}"_qs, u"x"_qs);
    // An empty key has to be skipped: replacing the empty string with QString::replace would put
    // the value between all characters.
    wnd.HTMLDict().Set(QString(), u"never"_qs);
    const struct {
        QString text;
        QString shown;
    } cases[] = {{u"plain text"_qs, u"plain text"_qs},
                 {u"{A}-{A}<b>{A}</b>"_qs, u"x-x<b>x</b>"_qs},
                 // Keys go in order: {A} before {B}, so {B}'s value stays as written.
                 {u"{B}{a}"_qs, u"{A}{a}"_qs}};
    for (const auto& c : cases) {
        wnd.SetText(c.text, false);
        EXPECT_EQ(wnd.GetText(), c.shown);
        EXPECT_EQ(wnd.HtmlControl().WindowText(), c.shown);
    }
}

TEST_F(HTMLWndTest, TheScrollPositionIsKeptOnlyWhenAsked) {
    Create();
    const QString page = QString(u"<p>line</p>"_qs).repeated(200);
    wnd.SetText(page, false);
    // Lets the layout finish before the range is read. The assertion on the maximum guards the
    // rest: a shorter page would clamp setValue(100) and the comparison would say nothing about
    // keeping the position.
    QCoreApplication::processEvents();
    QScrollBar* bar = wnd.HtmlControl().verticalScrollBar();
    ASSERT_GT(bar->maximum(), 100);
    bar->setValue(100);
    wnd.SetText(page + u"<p>more</p>"_qs, true);
    EXPECT_EQ(wnd.HtmlControl().GetScrollPos(), 100);
    wnd.SetText(page, false);
    EXPECT_EQ(wnd.HtmlControl().GetScrollPos(), 0);
}

TEST_F(HTMLWndTest, EditModeShowsTheSubstitutedSourceAndBack) {
    Create();
    // Substitution happens when the text is set, so the editor receives the value and the key is
    // gone from the source. Switching back hands the editor's text to the display, where
    // toPlainText drops the tags and gives Ann!.
    wnd.HTMLDict().Set(u"{Name}"_qs, u"<b>Ann</b>"_qs);
    wnd.SetText(u"Hello {Name}"_qs, false);
    wnd.SetEditMode(true);
    EXPECT_TRUE(wnd.GetEditMode());
    EXPECT_EQ(wnd.Editor()->toPlainText(), u"Hello <b>Ann</b>"_qs);
    EXPECT_TRUE(wnd.Editor()->isVisible());
    EXPECT_TRUE(wnd.ReBar()->isVisible());
    EXPECT_FALSE(wnd.HtmlControl().isVisible());
    // Text set in edit mode goes to the editor.
    wnd.SetText(u"{Name}!"_qs, false);
    EXPECT_EQ(wnd.GetText(), u"<b>Ann</b>!"_qs);
    wnd.SetEditMode(false);
    EXPECT_EQ(wnd.GetText(), u"<b>Ann</b>!"_qs);
    EXPECT_EQ(wnd.HtmlControl().toPlainText(), u"Ann!"_qs);
    EXPECT_FALSE(wnd.Editor()->isVisible());
    EXPECT_FALSE(wnd.ReBar()->isVisible());
}

// Leading white space and a sign are accepted, reading stops at the first character that is not a
// digit, and no digits give 0. Out-of-range values stop at the 32-bit limits; wcstol itself would
// return 99999999999 whole where long has 64 bits.
TEST(HTMLLinkNumber, ReadsAsWcstolOnA32BitLong) {
    const struct {
        QString text;
        int32_t number;
    } cases[] = {{u" 12 "_qs, 12},
                 {u"12abc"_qs, 12},
                 {u"+7"_qs, 7},
                 {u"-40"_qs, -40},
                 {u"abc"_qs, 0},
                 {QString(), 0},
                 {u"99999999999"_qs, std::numeric_limits<int32_t>::max()},
                 {u"-99999999999"_qs, std::numeric_limits<int32_t>::min()},
                 {u"\t\n 5"_qs, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(CQhtmWnd::LinkNumber(c.text), c.number) << c.text.toStdString();
    // The prefix matches whatever its case, since the links in the tests below use lower case.
    EXPECT_TRUE(CQhtmWnd::IsCommandLink(u"Command:"_qs));
    EXPECT_FALSE(CQhtmWnd::IsCommandLink(u"http://x"_qs));
}

// Clicks the link whose text starts with the word.
void ClickLink(CQhtmWnd& control, const QString& word) {
    QTextCursor inside(control.document());
    // One past the first letter puts the caret between two letters, so the click lands inside the
    // word and not on its edge. The first occurrence is taken; an absent word gives -1 + 1 = 0,
    // the start of the document.
    inside.setPosition(control.document()->toPlainText().indexOf(word) + 1);
    QTest::mouseClick(control.viewport(), Qt::LeftButton, {}, control.cursorRect(inside).center());
}

// A click first sends the notifier a record with the number and the control id 33, and a nonzero
// reply lets the command go on to the main window. Without a notifier nobody can agree, so nothing
// is posted. The last row shows that an oversized id is sent as 2147483647 and not rejected.
TEST_F(HTMLWndTest, ACommandLinkPostsWhenTheNotifierAgrees) {
    Create();
    CommandRecorder mainWindow;
    CTQGUIMessages::SetTQMainWindow(&mainWindow);
    const struct {
        QString id;
        intptr_t answer;
        bool notifier;
        int32_t value;
    } cases[] = {{u" 12 "_qs, 1, true, 12},
                 {u" 12 "_qs, 0, true, 12},
                 {u" 12 "_qs, 1, false, 12},
                 {u"99999999999"_qs, 1, true, std::numeric_limits<int32_t>::max()}};
    for (const auto& c : cases) {
        notifier.answer = c.answer;
        notifier.records.clear();
        mainWindow.received.clear();
        wnd.SetNotifierWindow(c.notifier ? &notifier : nullptr, 33);
        wnd.SetText(QStringLiteral("<p><a href=\"command:\" id=\"%1\">Run</a></p>").arg(c.id),
                    false);
        ClickLink(wnd.HtmlControl(), u"Run"_qs);
        // The command is posted, not sent, so it arrives at the main window once events are
        // processed.
        QCoreApplication::processEvents();
        const bool posted = c.notifier && c.answer;
        EXPECT_EQ(mainWindow.Got(CTQGUIMessages::Command(), uint32_t(c.value)), posted);
        EXPECT_EQ(mainWindow.received.size(), posted ? 1u : 0u);
        ASSERT_EQ(notifier.records.size(), c.notifier ? 1u : 0u);
        if (c.notifier) {
            EXPECT_EQ(notifier.records[0].Value, c.value);
            EXPECT_EQ(notifier.records[0].ID, 33u);
        }
    }
}

// The link's id sits on its first letter only; every letter of it is the same link.
TEST_F(HTMLWndTest, EveryLetterOfACommandLinkPostsItsCommand) {
    Create();
    CommandRecorder mainWindow;
    CTQGUIMessages::SetTQMainWindow(&mainWindow);
    notifier.answer = 1;
    wnd.SetText(u"<p>Now <a href=\"command:\" id=\"41\">run the job</a> or <a href=\"command:\" "
                u"id=\"42\">stop</a></p>"_qs,
                false);
    QTextDocument& page = *wnd.HtmlControl().document();
    // Offsets count from the start of the link text: 5 falls between t and h of "the", 10 between
    // o and b of "job". Both lie well past the first letter, and the two links together show that
    // a click does not pick up its neighbour's id.
    const struct {
        QString text;
        int offset;
        uint32_t command;
    } cases[] = {{u"run the job"_qs, 5, 41}, {u"run the job"_qs, 10, 41}, {u"stop"_qs, 2, 42}};
    for (const auto& c : cases) {
        mainWindow.received.clear();
        QTextCursor inside(&page);
        inside.setPosition(int(page.toPlainText().indexOf(c.text)) + c.offset);
        QTest::mouseClick(wnd.HtmlControl().viewport(), Qt::LeftButton, {},
                          wnd.HtmlControl().cursorRect(inside).center());
        QCoreApplication::processEvents();
        EXPECT_TRUE(mainWindow.Got(CTQGUIMessages::Command(), c.command)) << c.offset;
        EXPECT_EQ(mainWindow.received.size(), 1u) << c.offset;
    }
    mainWindow.received.clear();
    // Plain text beside a link must post nothing.
    ClickLink(wnd.HtmlControl(), u"Now"_qs);
    QCoreApplication::processEvents();
    EXPECT_TRUE(mainWindow.received.empty());
}

// The target lies below 200 lines, so reaching it has to move the scroll position well past 100.
// The page is laid out before the click, since the click point comes from the layout.
TEST_F(HTMLWndTest, AnAnchorLinkScrollsToItsName) {
    Create();
    wnd.SetText(u"<p><a href=\"#end\">Down</a></p>"_qs + QString(u"<p>line</p>"_qs).repeated(200) +
                    u"<p><a name=\"end\">End</a></p>"_qs,
                false);
    QCoreApplication::processEvents();
    ClickLink(wnd.HtmlControl(), u"Down"_qs);
    EXPECT_GT(wnd.HtmlControl().GetScrollPos(), 100);
}

// The caret ends up behind the whole fragment, with or without a selection. For the first row that
// is 1 for a, 3 for the opening tag, 1 for the selected b and 4 for the closing tag, 9 in total.
// Without a selection the link command supplies its own sample text.
TEST_F(HTMLWndTest, FragmentsWrapTheSelection) {
    Create();
    const struct {
        uint32_t command;
        int start;
        int end;
        QString text;
        int caret;
    } cases[] = {{41004, 1, 2, u"a<b>b</b>c"_qs, 9},
                 {41004, 1, 1, u"a<b></b>bc"_qs, 8},
                 {41005, 0, 3, u"<i>abc</i>"_qs, 10},
                 {41003, 3, 3, u"abc<td></td>"_qs, 12},
                 {41009, 0, 0, u"<a href=\"http://YourSite\">YourSite</a>abc"_qs, 38},
                 {41012, 3, 3,
                  u"abc<img src=\"{Application.Bitmaps}/appres/space.gif\" width=\"10\" "
                  u"height=\"10\" border=\"0\">"_qs,
                  87}};
    for (const auto& c : cases) {
        Edit(u"abc"_qs, c.start, c.end);
        EXPECT_TRUE(Enabled(c.command));
        EXPECT_TRUE(Command(c.command));
        EXPECT_EQ(wnd.Editor()->toPlainText(), c.text) << c.command;
        EXPECT_EQ(wnd.Editor()->textCursor().position(), c.caret) << c.command;
        EXPECT_FALSE(wnd.Editor()->textCursor().hasSelection());
    }
    Edit(QString(), 0, 0);
    Command(41001);
    EXPECT_EQ(wnd.Editor()->toPlainText(),
              u"<table cellpadding=\"0\" cellspacing=\"0\" border=\"1\" width=\"100%\">\n"
              u"<tr><td bgcolor=\"#AEAEAE\">Column Value</td></tr>\n</table>"_qs);
}

// Point sizes are cut to whole numbers and held between 3 and 999: 2.0 gives 3, 12.9 gives 12 and
// 5000 gives 999. An empty family falls back to Arial,Helvetica.
TEST_F(HTMLWndTest, TheFontAndColourDialogsFillTheirTags) {
    Create();
    const auto fontOf = [](const QString& family, qreal points) {
        QFont f;
        f.setFamily(family);
        f.setPointSizeF(points);
        return f;
    };
    const struct {
        QFont font;
        QString tag;
    } cases[] = {
        {fontOf(u"Serif"_qs, 2.0), u"<font face=\"Serif\" size=\"3pt\" color=\"#000000\">"_qs},
        {fontOf(u"Serif"_qs, 12.9), u"<font face=\"Serif\" size=\"12pt\" color=\"#000000\">"_qs},
        {fontOf(u"Serif"_qs, 5000), u"<font face=\"Serif\" size=\"999pt\" color=\"#000000\">"_qs},
        {fontOf(QString(), 10),
         u"<font face=\"Arial,Helvetica\" size=\"10pt\" color=\"#000000\">"_qs}};
    for (const auto& c : cases) {
        font = c.font;
        Edit(u"x"_qs, 0, 1);
        Command(41006);
        EXPECT_EQ(wnd.Editor()->toPlainText(), c.tag + u"x</font>"_qs);
    }
    // An empty optional stands for a cancelled dialog, which must leave text and selection content
    // alone.
    font.reset();
    Edit(u"x"_qs, 0, 1);
    Command(41006);
    EXPECT_EQ(wnd.Editor()->toPlainText(), u"x"_qs);

    // A colour goes in front of the selection without replacing it, and its hex digits are upper
    // case here, unlike those of HTMLColor.
    colour = QColor(0x12, 0xAB, 0xFF);
    Edit(u"x"_qs, 0, 1);
    Command(41007);
    EXPECT_EQ(wnd.Editor()->toPlainText(), u"#12ABFFx"_qs);
}

TEST_F(HTMLWndTest, CommandsWaitForEditMode) {
    Create(false);
    for (uint32_t id : {57601u, 57603u, 41004u, 41011u, 57643u})
        EXPECT_FALSE(Enabled(id)) << id;
    Edit(u"abc"_qs, 0, 0);
    EXPECT_TRUE(Enabled(41004));
    EXPECT_TRUE(Enabled(57601));
    // Without the variable button the command stays disabled; undo needs something to undo.
    EXPECT_FALSE(Enabled(41011));
    Edit(u"abc"_qs, 0, 0);
    // Clears whatever the set-up of the text left in the history, so undo starts disabled. The
    // bold command then adds one step, and a single undo takes out both tags.
    wnd.Editor()->document()->clearUndoRedoStacks();
    EXPECT_FALSE(Enabled(57643));
    Command(41004);
    EXPECT_TRUE(Enabled(57643));
    Command(57643);
    EXPECT_EQ(wnd.Editor()->toPlainText(), u"abc"_qs);
}

// The counts include the separators, so 20 entries are 18 buttons and 2 separators, and leaving
// out the variable button gives 19. CommandToIndex is negative for a command that has no button.
TEST_F(HTMLWndTest, TheEditToolBarHasTheButtonsOfItsResource) {
    const struct {
        bool variable;
        int count;
    } cases[] = {{true, 20}, {false, 19}};
    for (const auto& c : cases) {
        // A fresh window for each row, since the variable button is chosen before Create.
        CTQGUIHTMLWnd window;
        window.ShowVarButton(c.variable);
        ASSERT_TRUE(window.Create(WS_CHILD, CRect{0, 0, 400, 300}, &host, 1));
        CTQToolBar& bar = *window.ToolBar();
        EXPECT_EQ(bar.GetCount(), c.count);
        int separators = 0;
        for (int i = 0; i < bar.GetCount(); ++i)
            separators += bar.GetButtonStyle(i) & TBBS_SEPARATOR ? 1 : 0;
        EXPECT_EQ(separators, 2);
        EXPECT_EQ(bar.CommandToIndex(41011) >= 0, c.variable);
        EXPECT_EQ(bar.CommandToIndex(57601), 0);
        EXPECT_EQ(bar.ButtonWidget(0)->toolTip(), u"Load from file (Ctrl+O)"_qs);
        EXPECT_EQ(CTQWnd::GetDlgCtrlID(&bar), 12001u);
        EXPECT_EQ(CTQWnd::GetDlgItem(&window, 997), window.ReBar());
        EXPECT_EQ(CTQWnd::GetDlgItem(&window, 996), window.Editor());
        EXPECT_EQ(CTQWnd::GetDlgItem(&window, 995), &window.HtmlControl());
    }
}

TEST_F(HTMLWndTest, AToolBarClickRunsTheCommand) {
    Create();
    Edit(u"abc"_qs, 0, 3);
    CTQToolBar& bar = *wnd.ToolBar();
    // The enabled state of the buttons is brought up to date by this call, and Qt ignores clicks
    // on a disabled button. The same call is needed after leaving edit mode before the button goes
    // grey.
    CTQGUIMessages::SendIdleUpdateCmdUI(&wnd, 1, 0);
    QWidget* bold = bar.ButtonWidget(bar.CommandToIndex(41004));
    ASSERT_TRUE(bold->isEnabled());
    QTest::mouseClick(bold, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(wnd.Editor()->toPlainText(), u"<b>abc</b>"_qs);

    wnd.SetEditMode(false);
    CTQGUIMessages::SendIdleUpdateCmdUI(&wnd, 1, 0);
    EXPECT_FALSE(bold->isEnabled());
}

TEST_F(HTMLWndTest, TheEditorReportsItsFocus) {
    Create();
    // The editor keeps long lines whole, with a tab stop of four average characters.
    EXPECT_EQ(wnd.Editor()->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(wnd.Editor()->tabStopDistance(),
              4 * wnd.Editor()->fontMetrics().averageCharWidth());
    // Focus events are sent by hand, so the test does not depend on the desktop giving this window
    // the focus.
    QFocusEvent in(QEvent::FocusIn);
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(wnd.Editor(), &in);
    QCoreApplication::sendEvent(wnd.Editor(), &out);
    EXPECT_TRUE(notifier.Got(CTQGUIMessages::HTMLCtrlWnd(), 2));
    EXPECT_TRUE(notifier.Got(CTQGUIMessages::HTMLCtrlWnd(), 3));
}

// Two conditions must hold before anything is inserted: a nonzero reply and a text that is not
// empty. The second row has a text but a refusal, the third an agreement but no text, and both
// leave the editor as it was.
TEST_F(HTMLWndTest, AVariableComesFromTheNotifier) {
    Create(true);
    const struct {
        intptr_t answer;
        QString variable;
        QString text;
    } cases[] = {{1, u"{V}"_qs, u"{V}x"_qs}, {0, u"{V}"_qs, u"x"_qs}, {1, QString(), u"x"_qs}};
    for (const auto& c : cases) {
        notifier.answer = c.answer;
        notifier.variable = c.variable;
        Edit(u"x"_qs, 0, 0);
        Command(41011);
        EXPECT_EQ(wnd.Editor()->toPlainText(), c.text);
    }
}

// A failed read must not clear the window: the missing file leaves the earlier text in place, and
// the readable one then replaces it.
TEST_F(HTMLWndTest, LoadFileKeepsTheTextWhenItCannotRead) {
    Create();
    wnd.SetText(u"before"_qs, false);
    wnd.LoadFile(folder.Path(u"missing.html"), false);
    EXPECT_EQ(wnd.GetText(), u"before"_qs);

    const QString page = folder.Path(u"page.html");
    ASSERT_TRUE(CTQFile::WriteTextFile(page, u"<b>file</b>"_qs, CTQFile::eEncodingUTF8));
    wnd.LoadFile(page, false);
    EXPECT_EQ(wnd.GetText(), u"<b>file</b>"_qs);
}

TEST_F(HTMLWndTest, OpenAndSaveGoThroughTheDialogAndRememberTheFolder) {
    Create();
    Edit(u"<p>Grüße</p>"_qs, 0, 0);
    chosen = folder.Path(u"saved.html");
    Command(57603);
    const QByteArray bytes = ReadFile(chosen);
    // The page is saved as UTF-16 in little-endian order behind a two-byte mark. Its 12 characters
    // take 24 bytes, which are compared after skipping the mark.
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    EXPECT_EQ(bytes.mid(2), QByteArray(reinterpret_cast<const char*>(u"<p>Grüße</p>"), 24));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].open);
    EXPECT_EQ(asked[0].filter, u"HTML Files (*.htm;*.html) (*.htm *.html);;All Files (*.*) (*.*)"_qs);
    EXPECT_EQ(wnd.GetSaveLoadDir(), folder.Folder() + u'/');
    EXPECT_EQ(CTQProfile::GetString(u"Settings\\HTMLEdit"_qs, u"LastDir"_qs), folder.Folder() + u'/');

    // Emptying the editor first proves that the text comes back from the file.
    wnd.Editor()->clear();
    Command(57601);
    EXPECT_EQ(wnd.Editor()->toPlainText(), u"<p>Grüße</p>"_qs);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[1].open);
    // The second dialog starts in the folder of the file just saved, with the trailing slash kept.
    EXPECT_EQ(asked[1].start, folder.Folder() + u'/');
    // The display is not touched by opening.
    EXPECT_EQ(wnd.HtmlControl().WindowText(), QString());
}

// The toPlainText of a QPlainTextEdit gives line ends as a bare \n, so the exact source is checked
// through GetText and the bytes on disk. The blank line in the middle makes a lost or doubled line
// end show up.
TEST_F(HTMLWndTest, TheSourceKeepsItsLineEndsThroughSaveOpenAndViewMode) {
    Create();
    const QString source = u"<p>a</p>\r\n\r\n<p>b</p>\r\n"_qs;
    Edit(source, 0, 0);
    EXPECT_EQ(wnd.GetText(), source);
    chosen = folder.Path(u"lines.html");
    Command(57603);
    EXPECT_EQ(ReadFile(chosen).mid(2),
              QByteArray(reinterpret_cast<const char*>(source.utf16()), source.size() * 2));
    wnd.Editor()->clear();
    Command(57601);
    EXPECT_EQ(wnd.GetText(), source);
    wnd.SetEditMode(false);
    EXPECT_EQ(wnd.GetText(), source);
}

TEST_F(HTMLWndTest, ARefusedSaveIsLogged) {
    Create();
    Edit(u"x"_qs, 0, 0);
    chosen = folder.Path(u"no/such/folder/saved.html");
    // Checked before the command so that the error found afterwards must come from the save into a
    // folder that does not exist.
    EXPECT_FALSE(log.HadErrors());
    Command(57603);
    EXPECT_TRUE(log.HadErrors());
}

TEST_F(HTMLWndTest, APictureKeepsItsNameAndShows) {
    Create();
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    // The name is chosen to be awkward: quotes would end the src attribute and are escaped, while
    // # would start a fragment if the path were parsed as a URL. The backslash must stay as part
    // of the name.
    const QString picture = folder.Path(u"a\\b \"c\"#1.jpg");
    ASSERT_TRUE(red.save(picture, "JPG"));
    chosen = picture;
    Edit(QString(), 0, 0);
    Command(41010);
    const QString text = wnd.Editor()->toPlainText();
    EXPECT_EQ(text, QStringLiteral("<img src=\"%1/a\\b &quot;c&quot;#1.jpg\" border=\"0\">")
                        .arg(folder.Folder()));
    // Pictures have their own remembered folder, separate from the LastDir used for pages.
    EXPECT_EQ(CTQProfile::GetString(u"Settings\\HTMLEdit"_qs, u"LastImgDir"_qs),
              folder.Folder() + u'/');
    EXPECT_EQ(asked.back().filter,
              u"JPEG Images (*.jpg;*.jpeg) (*.jpg *.jpeg);;GIF Images (*.gif) (*.gif);;"
              u"PNG Images (*.png) (*.png)"_qs);

    wnd.SetEditMode(false);
    const QImage shown = wnd.HtmlControl().viewport()->grab().toImage();
    // The point is meant to fall inside the 40 by 40 picture at the top left of the page. The
    // limits are loose because JPEG does not keep colours exactly.
    const QColor pixel = shown.pixelColor(20, 20);
    EXPECT_GT(pixel.red(), 200);
    EXPECT_LT(pixel.green(), 60);
}

// The input alternates labels and patterns separated by bars. Semicolons inside a pattern list
// become spaces, pairs are joined by two semicolons, and the closing double bar may be missing, as
// in the third row.
TEST(FileDialogFilterTest, ConvertsTheSystemsFilters) {
    const struct {
        QString filter;
        QString qt;
    } cases[] = {{u"A|*.a;*.b|B|*.c||"_qs, u"A (*.a *.b);;B (*.c)"_qs},
                 {u"All|*.*||"_qs, u"All (*.*)"_qs},
                 {u"Odd|*.x"_qs, u"Odd (*.x)"_qs},
                 {QString(), QString()}};
    for (const auto& c : cases)
        EXPECT_EQ(FileDialogFilter(c.filter), c.qt);
}

} // namespace
