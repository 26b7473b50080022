/*
 * Keeps a label's colours, underline and size in step with its link state, and opens its URL on a
 * left click. The setters store a value and have ApplyLook rebuild palette and font from all of
 * them. A click goes through GotoURL to a launcher shared by every control, and the result code
 * decides between the visited colour and an error box.
 */
#include "foundation/HyperLink.h"

#include "TQMessageBox.h"
#include "WindowPlacementRecord.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QProcess>

namespace {

// What a shell open answered: above 32 started, 31 no application for the address.
constexpr int kStarted = 33;
constexpr int kNoAssociation = 31;

bool DefaultLauncher(const QString& url) {
    // The address is the one argument of the handler: never a command line.
    return QProcess::startDetached(u"xdg-open"_qs, {url});
}

// Built on first use, so it is ready even for a caller that runs during static initialization.
CHyperLink::Launcher& CurrentLauncher() {
    static CHyperLink::Launcher launcher = DefaultLauncher;
    return launcher;
}

// A COLORREF holds red in its lowest byte: RGB(0, 0, 238) is 0x00EE0000 and becomes a pure blue
// here, so the number cannot be handed to QColor as it is.
QColor FromColorRef(COLORREF colour) {
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

} // namespace

CHyperLink::CHyperLink(QWidget* parent) : QLabel(parent) {
    // A static text starts at the top left; a dialog may centre it.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setCursor(Qt::ArrowCursor);
    ApplyLook();
}

CHyperLink::~CHyperLink() = default;

// The change reaches all links at once; a caller that replaces the launcher for a while passes the
// returned one back to restore it.
CHyperLink::Launcher CHyperLink::SetLauncher(Launcher launcher) {
    Launcher previous = CurrentLauncher();
    CurrentLauncher() = launcher ? std::move(launcher) : Launcher(DefaultLauncher);
    return previous;
}

void CHyperLink::SetURL(const QString& url) {
    m_strURL = url;
    // The fit measures the label's text, not the URL, so a new URL alone does not change the size
    // needed.
    PositionWindow();
    setToolTip(url);
}

void CHyperLink::SetColours(COLORREF link, COLORREF visited) {
    m_crLinkColour = link;
    m_crVisitedColour = visited;
    ApplyLook();
}

void CHyperLink::SetVisited(bool visited) {
    m_bVisited = visited;
    ApplyLook();
}

void CHyperLink::SetUnderline(bool underline) {
    m_bUnderline = underline;
    ApplyLook();
}

void CHyperLink::SetLinkCursor(const QCursor& cursor) {
    setCursor(cursor);
}

void CHyperLink::ApplyLook() {
    // Working on copies of the current palette and font keeps their other colours and the font's
    // family and size.
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, FromColorRef(m_bVisited ? m_crVisitedColour : m_crLinkColour));
    setPalette(pal);
    QFont underlined = font();
    underlined.setUnderline(m_bUnderline);
    setFont(underlined);
    update();
}

void CHyperLink::PreSubclassWindow() {
    m_bSubclassed = true;
    // The two checks fill each other's gap: with only a text, it becomes the URL; with only a URL,
    // it becomes the text. With neither, both stay empty.
    if (m_strURL.isEmpty())
        m_strURL = text();
    if (text().isEmpty())
        setText(m_strURL);
    PositionWindow();
    setToolTip(m_strURL);
}

void CHyperLink::showEvent(QShowEvent* event) {
    // Later showings skip this, so a URL or text changed in between is not overwritten or fitted
    // again.
    if (!m_bSubclassed)
        PreSubclassWindow();
    QLabel::showEvent(event);
}

void CHyperLink::PositionWindow() {
    if (!m_bAdjustToFit)
        return;
    // Each fit starts from the present geometry, which an earlier fit may have shrunk already; the
    // edge or centre the alignment names stays in place.
    QRect r = geometry();
    const QSize extent = QFontMetrics(font()).size(Qt::TextSingleLine, text());
    const Qt::Alignment align = alignment();
    if (align & Qt::AlignVCenter) {
        // With a height of 40 and a text of 16, spare is 24: top and bottom each move in by 12. An
        // odd spare leaves one pixel over.
        const int spare = r.height() - extent.height();
        r.adjust(0, spare / 2, 0, -spare / 2);
    } else {
        r.setHeight(extent.height());
    }
    // For a control at x 10, 100 wide, with a text of 60: centred it starts at 30, right-aligned
    // at 50, otherwise it stays at 10. A text wider than the control makes spare negative and
    // widens it.
    const int spare = r.width() - extent.width();
    if (align & Qt::AlignHCenter)
        r.adjust(spare / 2, 0, -spare / 2, 0);
    else if (align & Qt::AlignRight)
        r.setLeft(r.right() + 1 - extent.width());
    else
        r.setWidth(extent.width());
    setGeometry(r);
}

int CHyperLink::GotoURL(const QString& url, int /*showCommand*/) {
    return CurrentLauncher()(url) ? kStarted : kNoAssociation;
}

void CHyperLink::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Releasing the button after dragging off the link opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        OnClicked();
}

void CHyperLink::OnClicked() {
    const int result = GotoURL(m_strURL, SW_SHOW);
    // The launcher only tells whether the handler started, so a handler that fails later still
    // counts as visited.
    if (result > 32) {
        SetVisited(true);
        return;
    }
    // A failure also takes back the visited colour of an earlier success.
    SetVisited(false);
    QApplication::beep();
    ReportError(result);
}

QString CHyperLink::ErrorText(int code) {
    // GotoURL fails only with 31; a code without a case, such as 7, gives "Unknown Error (7)
    // occurred."
    switch (code) {
    case 0: return u"The operating system is out\nof memory or resources."_qs;
    case 2: return u"The specified file was not found."_qs;
    case 3: return u"The specified path was not found."_qs;
    case 5: return u"The operating system denied\naccess to the specified file."_qs;
    case 8: return u"There was not enough memory to complete the operation."_qs;
    case 11: return u"The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."_qs;
    case 26: return u"A sharing violation occurred. "_qs;
    case 27: return u"The filename association is\nincomplete or invalid."_qs;
    case 28: return u"The DDE transaction could not\nbe completed because the request timed out."_qs;
    case 29: return u"The DDE transaction failed."_qs;
    case 30:
        return u"The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."_qs;
    case 31: return u"There is no application associated\nwith the given filename extension."_qs;
    case 32: return u"The specified dynamic-link library was not found."_qs;
    default: return u"Unknown Error (%1) occurred."_qs.arg(code);
    }
}

void CHyperLink::ReportError(int code) {
    TQMessageBox::Show(u"Unable to open hyperlink:\n\n"_qs + ErrorText(code), MB_OK | MB_ICONWARNING);
}
