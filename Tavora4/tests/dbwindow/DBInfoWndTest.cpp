/*
 * Tests the information page shown for a database or drive node. A subclass replaces the engine's
 * answers with preset ones and records each page before passing it on, so tests can examine both
 * the raw markup and what the HTML control finally displays. Building depends on visibility:
 * showing the window only requests a page, and the request is carried out in a later turn of the
 * event queue. SetMode on a shown window builds at once, which is what the DatabasePage helper
 * relies on.
 */
#include "KSWindowMessageEvent.h"
#include "PaneTestApp.h"
#include "QhtmWnd.h"
#include "TQCoreResultCodes.h"
#include "TQGUIHTMLWnd.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "UserLocaleGuard.h"
#include "dbwindow/DBInfoWnd.h"
#include "res/Tavora4Strings.h"

#include <QMouseEvent>
#include <QTextCursor>


namespace {

constexpr int64_t MB = 1'048'576;

// The page as the engine's answers make it, with every page the window was given.
class CRecordingInfoWnd : public CDBInfoWnd {
public:
    bool open = true;
    // Status returned with the statistics; anything but success must keep them off the page.
    uint32_t result = TQErr::Ok;
    CTQEngine::STQStats stats;
    QString nameAndPath = u"/archive/Photos.tqd"_qs;
    QStringList pages;

protected:
    void SetPage(const QString& html) override {
        // Recorded first, then passed on, so the control really displays the page and links in it
        // can be clicked.
        pages << html;
        CDBInfoWnd::SetPage(html);
    }
    bool IsDatabaseOpen() const override { return open; }
    uint32_t GetStats(CTQEngine::STQStats& out) override {
        // Filled in even when the result is an error, so a page that ignored the result would show
        // these numbers.
        out = stats;
        return result;
    }
    QString GetNameAndPath() override { return nameAndPath; }
};

// Clicks the middle of the word, handing the press and the release straight to the page so
// that no turn of the event loop exposes the shown window.
void ClickLink(CQhtmWnd& control, const QString& word) {
    QTextCursor inside(control.document());
    // Aims at the middle of the first occurrence, so the word must be on the page and its first
    // occurrence must be the link. For "here." that is two characters in.
    inside.setPosition(int(control.document()->toPlainText().indexOf(word) + word.size() / 2));
    // cursorRect answers in viewport coordinates, which is why the events are sent to the viewport
    // and not to the control.
    const QPoint at = control.cursorRect(inside).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, control.viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(control.viewport(), &event);
    }
}

} // namespace

class DBInfoWndTest : public PaneAppFixture {
protected:
    // German formatting applies to the whole fixture: 12345 appears as 12.345 and two percent as
    // 2,00%.
    DBInfoWndTest() : m_locale(QLocale(QLocale::German, QLocale::Germany)) {
        Settings().AppResourceFolder = u"/opt/tavora/appres/"_qs;
        m_host.resize(640, 480);
        // A constructor cannot use the ASSERT macros, since they return from the function.
        EXPECT_TRUE(m_wnd.Create(WS_CHILD | WS_VISIBLE, CRect{0, 0, 640, 480}, &m_host, 1300));
        m_wnd.stats.Version = 0x0400;
        m_wnd.stats.DatabaseSize = 2 * MB;
        m_wnd.stats.TotalImageSize = 100 * MB;
        m_wnd.stats.Images = 12345;
    }

    // The page of the database node, built while the window is shown.
    QString DatabasePage() {
        // Forgets earlier pages, so the first entry is the one built by this call. If none is
        // built, value(0) gives an empty string instead of failing.
        m_wnd.pages.clear();
        m_host.show();
        m_wnd.SetEngine(&m_engine);
        m_wnd.SetMode(0, 0);
        return m_wnd.pages.value(0);
    }
    // The surrounding tags pin the match to a whole cell; a bare 2,00% would also be found inside
    // 12,00%.
    static QString Value(const QString& text) {
        return u"<font color=\"#666666\">"_qs + text + u"</font>&nbsp;</td></tr>"_qs;
    }
    // Runs the queued calls and no other events, which stands for one turn of the event loop.
    void RunTurn() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }

    UserLocaleGuard m_locale;
    CTQWinEngine m_engine;
    QWidget m_host;
    CRecordingInfoWnd m_wnd;
};

TEST_F(DBInfoWndTest, TheDatabasePageShowsTheStatisticsWithTheRatioRule) {
    // The database size is divided by a whole hundredth of the image size, which is at least 1.
    // 100 MB gives 1,048,576 and so 2,00%; 50 and 99 bytes both round down to 0, count as 1 and
    // give 4.096,00%. No images at all give n/a. The version prints each byte in decimal, so
    // 0x0312 reads 03.18.
    const struct {
        int64_t database;
        uint64_t images;
        uint16_t version;
        QString ratio;
        QString version_text;
    } cases[] = {
        {2 * MB, 100 * MB, 0x0400, u"2,00%"_qs, u"04.00"_qs},
        {2 * MB, 0, 0x0400, u"n/a"_qs, u"04.00"_qs},
        {4096, 50, 0x0312, u"4.096,00%"_qs, u"03.18"_qs},
        {4096, 99, 0x0400, u"4.096,00%"_qs, u"04.00"_qs},
    };
    for (const auto& c : cases) {
        m_wnd.stats.DatabaseSize = c.database;
        m_wnd.stats.TotalImageSize = c.images;
        m_wnd.stats.Version = c.version;
        const QString page = DatabasePage();
        EXPECT_TRUE(page.contains(Value(c.ratio))) << c.ratio.toStdString();
        EXPECT_TRUE(page.contains(Value(c.version_text))) << c.version_text.toStdString();
    }
    m_wnd.stats.DatabaseSize = 2 * MB;
    const QString page = DatabasePage();
    EXPECT_TRUE(page.contains(Value(u"<font color=\"blue\">12.345</font>"_qs)));
    EXPECT_TRUE(page.contains(Value(u"2,00 MB"_qs)));
}

TEST_F(DBInfoWndTest, TheRowsComeInTheirOrderEachWithASeparator) {
    const QString page = DatabasePage();
    qsizetype last = page.indexOf(u"&nbsp;<font color=\"#666666\">Database</font></td><td>"_qs);
    ASSERT_GE(last, 0);
    // The order on the page, not the numeric one: 409 comes second. Each label must be found
    // behind the previous one.
    for (const uint32_t id : {400, 409, 401, 403, 404, 405, 406, 407, 408}) {
        const qsizetype at = page.indexOf(u"<font color=\"#666666\">"_qs + LoadTavora4String(id) +
                                          u"</font></td><td nowrap>"_qs);
        EXPECT_GT(at, last) << id;
        last = at;
    }
    // One separator for each of the nine rows above and one for the database row before them.
    EXPECT_EQ(page.count(u"<img src=\"{APPRES}space.gif\" width=\"400\" height=\"1\">"_qs), 10);
    EXPECT_TRUE(page.startsWith(u"<html><body bgcolor=\"#ffffff\" textcolor=\"#888888\""_qs));
    EXPECT_TRUE(page.endsWith(u"</table></td></tr></table></body></html>"_qs));
    EXPECT_FALSE(page.contains(u"{DRN}"_qs));
}

TEST_F(DBInfoWndTest, WithoutStatisticsOnlyTheDatabaseRowAndTheDriveNodeRowRemain) {
    const struct {
        bool open;
        // The two failures are separate: an open database whose statistics fail, and a closed one
        // whose status would be success.
        uint32_t result;
    } cases[] = {{true, TQCoreErr::NotOpen}, {false, TQErr::Ok}};
    for (const auto& c : cases) {
        m_wnd.open = c.open;
        m_wnd.result = c.result;
        const QString page = DatabasePage();
        EXPECT_EQ(page.count(u"space.gif"_qs), 1) << c.open;
        EXPECT_TRUE(page.contains(u"/archive/Photos.tqd"_qs));
        EXPECT_FALSE(page.contains(LoadTavora4String(400)));
        EXPECT_TRUE(page.contains(u"To show or hide drive nodes, "_qs +
                                  CTQGUIHTMLWnd::BuildCommandLink(35407, u"click here."_qs)));
    }
}

TEST_F(DBInfoWndTest, NoEngineShowsAnEmptyPage) {
    m_host.show();
    m_wnd.SetMode(0, 0);
    // One page was set and it is empty, which differs from no page being set.
    EXPECT_EQ(m_wnd.pages, QStringList{QString()});
}

TEST_F(DBInfoWndTest, TheDriveNodePageCarriesItsTwoCommandLinks) {
    m_host.show();
    m_wnd.SetEngine(&m_engine);
    m_wnd.SetMode(1, 3);
    // Assigning the engine to a shown window builds nothing by itself; the single page comes from
    // SetMode.
    ASSERT_EQ(m_wnd.pages.size(), 1);
    const QString page = m_wnd.pages[0];
    EXPECT_EQ(m_wnd.GetDrive(), 3);
    EXPECT_TRUE(page.contains(u"<img src=\"{APPRES}drivenode.png\"><br>"_qs));
    EXPECT_TRUE(page.contains(CTQGUIHTMLWnd::BuildCommandLink(35408, u"Click here"_qs) +
                              u" to Relocate one or more folders"_qs));
    EXPECT_TRUE(page.contains(u"to switch to the classic view, "_qs +
                              CTQGUIHTMLWnd::BuildCommandLink(35407, u"click on this link"_qs)));
    EXPECT_FALSE(page.contains(u"{RELO}"_qs));
    EXPECT_FALSE(page.contains(u"/archive/Photos.tqd"_qs));
    // The recorded page still has the {APPRES} placeholder; the configured folder takes its place
    // only on the way to the control.
    EXPECT_TRUE(m_wnd.HtmlWindow().HtmlControl().WindowText().contains(
        u"/opt/tavora/appres/drivenode.png"_qs));
}

TEST_F(DBInfoWndTest, AClickOnTheLinkPostsTheCommandToTheMainWindow) {
    DatabasePage();
    ClickLink(m_wnd.HtmlWindow().HtmlControl(), u"here."_qs);
    // The command is posted, not sent, so the main window's queue must be emptied before the
    // check.
    QCoreApplication::sendPostedEvents(&m_main);
    EXPECT_EQ(m_main.commands, std::vector<uint32_t>{35407});
}

TEST_F(DBInfoWndTest, TheHtmlWindowsNoticesAreAnsweredOneOnlyForLinks) {
    // Code 0 is the link notice and is answered with 1 even for an empty record; the others get 0.
    for (const uintptr_t code : {0u, 1u, 2u, 3u}) {
        CTQGUIHTMLWnd::SMsg record;
        const auto reply =
            KSWindowMessageEvent::Send(QPointer<QObject>(&m_wnd), CTQGUIMessages::HTMLCtrlWnd(),
                                       code, reinterpret_cast<intptr_t>(&record));
        EXPECT_EQ(reply.value_or(-1), code == 0 ? 1 : 0) << code;
    }
}

TEST_F(DBInfoWndTest, APageIsBuiltOnlyWhenTheWindowCanBeSeen) {
    m_wnd.SetEngine(&m_engine);
    EXPECT_TRUE(m_wnd.pages.isEmpty());
    m_wnd.OnDocumentUpdate(nullptr, 0, nullptr);
    // The mode is chosen while the window is hidden. It builds nothing now, and the page appears
    // once the window is shown for a whole turn.
    m_wnd.SetMode(0, 0);
    EXPECT_TRUE(m_wnd.pages.isEmpty());

    // The database node, then a folder, in one turn: the page is never built.
    m_host.show();
    // Hidden again before the turn runs, so the pending request finds nothing to show and is
    // dropped.
    m_wnd.hide();
    RunTurn();
    EXPECT_TRUE(m_wnd.pages.isEmpty());

    // Shown twice in one turn: built once.
    m_wnd.show();
    m_wnd.hide();
    m_wnd.show();
    EXPECT_TRUE(m_wnd.pages.isEmpty());
    RunTurn();
    EXPECT_EQ(m_wnd.pages.size(), 1);
    RunTurn();
    EXPECT_EQ(m_wnd.pages.size(), 1);

    // With a page already built, neither a document update nor hiding and showing the window
    // builds another.
    m_wnd.OnDocumentUpdate(nullptr, 0, nullptr);
    m_wnd.hide();
    m_wnd.show();
    RunTurn();
    EXPECT_EQ(m_wnd.pages.size(), 1);
}

TEST_F(DBInfoWndTest, TheDatabaseNameIsShownAsText) {
    m_wnd.nameAndPath = u"/archive/<b>&\"x\"</b>.tqd"_qs;
    const QString page = DatabasePage();
    // The raw markup must not contain the name's own tags, while the text shown in the control has
    // to read exactly like the name.
    EXPECT_FALSE(page.contains(u"<b>&"_qs));
    EXPECT_TRUE(m_wnd.HtmlWindow().HtmlControl().document()->toPlainText().contains(
        u"/archive/<b>&\"x\"</b>.tqd"_qs));
}

