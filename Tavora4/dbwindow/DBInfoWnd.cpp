/*
 * Shows one of two generated HTML pages in an embedded HTML window that fills this one: the
 * database's figures in mode 0, an explanation of drive nodes in other modes. Refresh picks the
 * page, builds it as a string and hands it over; without an engine the page is empty. While the
 * window is hidden, Refresh only marks the page stale, and the next show queues the rebuild. The
 * pages carry placeholders: command links are filled in by the builders, the picture folder
 * through the dictionary entry made in OnCreate.
 */
#include "dbwindow/DBInfoWnd.h"

#include "Locale.h"
#include "OleDateTime.h"
#include "TQGUIHTMLRenderer.h"
#include "TQGUIHTMLWnd.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "res/Tavora4Strings.h"
#include "shell/TavoraApp.h"
#include "thumbs/TIIconSupport.h"
#include "shell/SettingsData.h"

#include <QMetaObject>
#include <algorithm>

namespace {

const QString FontOpen = u"<font color=\"#666666\">"_qs;
const QString BlueOpen = u"<font color=\"blue\">"_qs;
const QString FontClose = u"</font>"_qs;
const QString TableOpen = u"<tr><td><table cellpadding=\"0\" cellspacing=\"2\" border=\"0\">"_qs;
// Closes the table of TableOpen, its cell and row, then the page's outer table and the body, so a
// page has to open its outer table right before TableOpen.
const QString FrameEnd = u"</table></td></tr></table></body></html>"_qs;
const QString Separator = u"<tr><td colspan=\"2\" bgcolor=\"#DDDDDD\"><img src=\"{APPRES}space.gif\" "
                          u"width=\"400\" height=\"1\"></td></tr>"_qs;

QString BodyOpen(const QString& textColor) {
    return u"<html><body bgcolor=\"#ffffff\" textcolor=\"%1\" marginleft=\"0\" margintop=\"0\" "
           u"marginright=\"0\" marginbottom=\"0\" >"_qs.arg(textColor);
}

// A row of label and value, then the separator row.
void AddRow(QString& page, const QString& label, const QString& value, bool nowrap) {
    // Label and value enter the markup as they are, so the caller must encode text that may
    // contain markup characters.
    page += u"<tr><td>&nbsp;"_qs + FontOpen + label + FontClose + u"</td><td"_qs +
            (nowrap ? u" nowrap>"_qs : u">"_qs) + FontOpen + value + FontClose +
            u"&nbsp;</td></tr>"_qs + Separator;
}

QString FileSize(int64_t bytes) {
    // Without an application object the size stays an empty string and the row shows only its
    // label.
    const CTavoraApp* app = TavoraApp();
    return app ? app->FormatFileSize(bytes) : QString();
}

// The database's own size against a hundredth of the images it indexes.
QString Ratio(const CTQEngine::STQStats& stats) {
    if (stats.TotalImageSize == 0)
        return u"n/a"_qs;
    // With 2,000,000,000 bytes of images and a database of 50,000,000, the divisor is 20,000,000
    // and the result 2.5 percent. The lower bound of 1 takes effect for totals below 100 bytes.
    const double divisor = std::max(double(stats.TotalImageSize) / 100.0, 1.0);
    return CLocale().FormatNumber(double(stats.DatabaseSize) / divisor) + u'%';
}

void AddStatisticsRows(QString& page, const CTQEngine::STQStats& stats) {
    const CLocale locale;
    const COleDateTime updated = COleDateTime::FromTimeT(stats.LastUpdate);
    const auto row = [&page](uint32_t label, const QString& value) {
        AddRow(page, LoadTavora4String(label), value, true);
    };
    // The low byte is the part after the point and the bits above it the part before, each padded
    // to two decimal digits: 0x010C gives 01.12.
    row(400, u"%1.%2"_qs.arg(stats.Version >> 8, 2, 10, QLatin1Char('0'))
                 .arg(stats.Version & 0xFF, 2, 10, QLatin1Char('0')));
    row(409, locale.FormatDate(updated, DATE_SHORTDATE) + u"  "_qs + locale.FormatTime(updated));
    row(401, FileSize(stats.DatabaseSize));
    // The blue font nests inside the grey one that AddRow puts around the value, so the inner
    // colour wins.
    row(403, BlueOpen + FileSize(int64_t(stats.TotalImageSize)) + FontClose);
    row(404, Ratio(stats));
    row(405, locale.FormatNumber(stats.Folders));
    row(406, BlueOpen + locale.FormatNumber(stats.Images) + FontClose);
    row(407, locale.FormatNumber(stats.Categories));
    row(408, locale.FormatNumber(stats.Properties));
}

} // namespace

CDBInfoWnd::CDBInfoWnd() : m_html(std::make_unique<CTQGUIHTMLWnd>()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CDBInfoWnd::~CDBInfoWnd() = default;

int CDBInfoWnd::OnCreate() {
    if (!m_html->Create(WS_CHILD | WS_VISIBLE, CRect{}, this, HtmlWindowId))
        return -1;
    m_html->SetEditMode(false);
    m_html->SetNotifierWindow(this, 1);
    // The pages write picture paths as {APPRES} directly followed by the file name; this entry
    // gives the token its value and so has to exist before a page is set.
    m_html->HTMLDict().Set(u"{APPRES}"_qs, TIIconSettings().AppResourceFolder);
    return 0;
}

void CDBInfoWnd::SetMode(int32_t mode, int32_t drive) {
    m_mode = mode;
    m_drive = drive;
    Refresh();
}

void CDBInfoWnd::OnDocumentUpdate(TQView*, intptr_t, const CDocHint*) {
    if (isVisible())
        update();
}

void CDBInfoWnd::Refresh() {
    // A hidden window does no engine query and no page building; the flag makes showEvent catch up
    // later.
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    m_stale = false;
    if (!m_engine)
        SetPage(QString());
    else
        SetPage(m_mode == 0 ? BuildDatabasePage() : BuildDriveNodePage());
    update();
}

void CDBInfoWnd::showEvent(QShowEvent* event) {
    CTQWnd::showEvent(event);
    if (m_stale)
        BuildWhenShown();
}

// Once per turn of the event loop, and only for a window still shown then.
void CDBInfoWnd::BuildWhenShown() {
    if (m_buildQueued)
        return;
    m_buildQueued = true;
    // With this window as context object, Qt drops the queued call if the window is destroyed
    // first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the test, so a later show can queue again even when nothing is built
            // now.
            m_buildQueued = false;
            // A direct Refresh may already have built the page in the meantime. If the window was
            // hidden again, the page stays stale and the next show queues another attempt.
            if (m_stale && isVisible())
                Refresh();
        },
        Qt::QueuedConnection);
}

void CDBInfoWnd::SetPage(const QString& html) { m_html->SetText(html, false); }

bool CDBInfoWnd::IsDatabaseOpen() const { return m_engine && m_engine->IsOpen(); }

// Needs an engine; BuildDatabasePage ensures that by testing IsDatabaseOpen first.
uint32_t CDBInfoWnd::GetStats(CTQEngine::STQStats& stats) { return m_engine->GetStats(stats); }

QString CDBInfoWnd::GetNameAndPath() { return m_engine ? m_engine->GetNameAndPath() : QString(); }

QString CDBInfoWnd::BuildDatabasePage() {
    QString page = BodyOpen(u"#888888"_qs) + u"<img src=\"{APPRES}dbinfo.png\"><br>"_qs +
                   u"<table align=\"left\" cellspacing=\"8\">"_qs + TableOpen;
    CTQEngine::STQStats stats;
    // If the database is closed or the query fails, the page still appears, with the name row but
    // no figures.
    const bool haveStats = IsDatabaseOpen() && GetStats(stats) == TQErr::Ok;
    // The name and path are the user's: the page shows them as text, never as markup.
    AddRow(page, u"Database"_qs, CTQGUIHTMLRenderer::HTMLEncode(GetNameAndPath()), false);
    if (haveStats)
        AddStatisticsRows(page, stats);
    page += u"<tr><td colspan=\"2\"><br><br><font size=\"10pt\" color=\"#888888\">To show or hide "
            u"drive nodes, {DRN}</font></td></tr>"_qs +
            FrameEnd;
    page.replace(u"{DRN}"_qs, CTQGUIHTMLWnd::BuildCommandLink(IdToggleDriveNodes, u"click here."_qs));
    return page;
}

// The text is fixed and asks nothing of the engine, yet Refresh shows it only when an engine is
// set.
QString CDBInfoWnd::BuildDriveNodePage() {
    const QString large = u"<font size=\"12pt\" color=\"#666666\">"_qs;
    QString page =
        BodyOpen(u"#000000"_qs) + u"<img src=\"{APPRES}drivenode.png\"><br>"_qs +
        u"<table width=\"80%\" align=\"left\" cellspacing=\"8\">"_qs + TableOpen;
    page += u"<tr><td colspan=\"2\">"_qs + large +
            u"A drive node combines all folders indexed on a specific drive on your computer.<br>"
            u"The term drive in this context includes hard disks, removable media like CD and "
            u"DVD drives, USB or Firewire drives and also folders on a network server."_qs +
            FontClose + u"</td></tr>"_qs;
    page += u"<tr><td colspan=\"2\"><br>"_qs + large +
            u"{RELO} to Relocate one or more folders on this drive to another drive or media "
            u"(e.g. after burning the folders on a CD or DVD)."_qs +
            FontClose + u"<br><br>"_qs + large +
            u"If you have moved images but not complete folders to another drive or media, use "
            u"the <b>Single File Relocate</b> command for these files instead. This command can "
            u"be accessed from the thumbnail context menu."_qs +
            FontClose + u"</td></tr>"_qs;
    page += u"<tr><td colspan=\"2\"><br><font size=\"10pt\" color=\"#888888\">To hide drive nodes "
            u"and to switch to the classic view, {DRN}<br>or use the Options menu, then "
            u"Preferences > General.</font></td></tr>"_qs +
            FrameEnd;
    // The links go in last, replacing the tokens left in the sentences above.
    page.replace(u"{DRN}"_qs,
                 CTQGUIHTMLWnd::BuildCommandLink(IdToggleDriveNodes, u"click on this link"_qs));
    page.replace(u"{RELO}"_qs, CTQGUIHTMLWnd::BuildCommandLink(IdRelocateFolders, u"Click here"_qs));
    return page;
}

intptr_t CDBInfoWnd::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // The HTML window's message is answered here and does not reach the base class: 1 for a wParam
    // of 0, otherwise 0.
    if (message == CTQGUIMessages::HTMLCtrlWnd())
        return wParam == 0 ? 1 : 0;
    return CTQWnd::WindowProc(message, wParam, lParam);
}

void CDBInfoWnd::resizeEvent(QResizeEvent* event) {
    CTQWnd::resizeEvent(event);
    // The HTML window is created with an empty rectangle and gets its size here; covering the full
    // area is what lets paintEvent stay empty.
    m_html->setGeometry(0, 0, width(), height());
}

// The HTML window covers the whole window; there is nothing of its own to paint.
void CDBInfoWnd::paintEvent(QPaintEvent*) {}
