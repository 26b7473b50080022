/*
 * Draws a caption bar with a picture, a title, an optional description and a right-hand column,
 * and lets the user edit the description in place. The setters store a value, renew the cached
 * heights or column width that depend on it and ask for a repaint; the rectangles for painting and
 * mouse hits are derived from those caches. A click opens a child editor over the bar, whose
 * closing report arrives through WindowProc. A changed text is first offered to the parent window
 * and is kept only if the parent accepts it. OnCreate loads the pictures and first heights, so it
 * has to run before the bar is measured or painted.
 */
#include "dbwindow/DBCaption.h"

#include "KSWindowMessage.h"
#include "KSWindowMessageEvent.h"
#include "Locale.h"
#include "TQGUIHTMLRenderer.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "TQMessageBox.h"
#include "TQPaintManager.h"
#include "TQToolTip.h"
#include "foundation/TQResources.h"
#include "shell/RessourceCache.h"
#include "shell/SettingsData.h"
#include "shell/TavoraApp.h"
#include "thumbs/TIIconSupport.h"
#include "thumbs/ThumbListEdit.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <utility>

namespace {

constexpr uint32_t WS_VSCROLL = 0x00200000u;
constexpr uint32_t ES_MULTILINE = 0x0004u;
constexpr uint32_t ES_AUTOVSCROLL = 0x0040u;
constexpr uint32_t ES_AUTOHSCROLL = 0x0080u;
constexpr int64_t OneMegabyte = 1'048'576;
constexpr int32_t IconSpace = 24;
constexpr int32_t MaxDescriptionLines = 10;

// Without an application object the bar counts as unlocked.
bool IsIdleLocked() {
    const CTavoraApp* app = TavoraApp();
    return app && app->IsIdleLocked();
}

// The last element of a path stays whole and as much of its start as fits goes before
// "..."; a path whose last element alone does not fit is cut at its end.
QString PathEllipsis(const QString& path, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(path) <= width)
        return path;
    // Either kind of slash may separate elements, and the later one wins. In "/photos/2004/trip"
    // the cut is 12, so "/trip" is kept with its slash.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const QString dots = u"..."_qs;
    // With no separator (-1), or only a leading one (0), there is no start to keep before the
    // dots.
    if (cut <= 0)
        return metrics.elidedText(path, Qt::ElideRight, width);
    const QString last = path.mid(cut);
    const auto fits = [&](qsizetype keep) {
        return metrics.horizontalAdvance(path.left(keep) + dots + last) <= width;
    };
    // Once this has passed, a start of length 0 is known to fit, which the search below relies on
    // for its lower bound.
    if (!fits(0))
        return metrics.elidedText(dots + last, Qt::ElideRight, width);
    // No character is narrower than a pixel, so no longer start can fit.
    qsizetype low = 0;
    qsizetype high = std::min<qsizetype>(cut, std::max(width, 0));
    while (low < high) {
        // Rounds up so that the range always shrinks: with low 3 and high 4, rounding down would
        // test 3 again without end.
        const qsizetype middle = (low + high + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    return path.left(low) + dots + last;
}

// The description as one paragraph whose line breaks the layout keeps.
QString WithLineSeparators(QString text) {
    // The pairs go first; otherwise "\r\n" would turn into two separators and show an empty line.
    text.replace(u"\r\n"_qs, u"\n"_qs);
    text.replace(u'\n', QChar::LineSeparator);
    text.replace(u'\r', QChar::LineSeparator);
    return text;
}

QPixmap PictureOf(uint32_t id) {
    const QIcon icon = CTQResources::Icon(id);
    // An icon that reports no sizes is asked for 16 x 16; otherwise the first size listed is
    // taken.
    const QList<QSize> sizes = icon.availableSizes();
    return icon.pixmap(sizes.isEmpty() ? QSize(16, 16) : sizes.front());
}

} // namespace

uint32_t CDBCaption::Message() {
    static const uint32_t message = KSWindowMessage::Register(u"TQDBCaption_Msg"_qs);
    return message;
}

CDBCaption::CDBCaption() : m_tip(std::make_unique<CTQToolTip>()) {
    // Tracking delivers mouse moves with no button down, which the cursor change needs. The opaque
    // attribute obliges paintEvent to fill the whole bar, since Qt no longer clears it beforehand.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// An open editor goes without being committed: its last report finds no editor here.
CDBCaption::~CDBCaption() {
    const std::unique_ptr<CThumbListEdit> editor(std::exchange(m_editor, nullptr).data());
    m_tip.reset();
}

int CDBCaption::OnCreate() {
    RegisterTavora4Pictures();
    for (size_t i = 0; i < KindPictures.size(); ++i)
        m_pictures[i] = PictureOf(KindPictures[i]);
    // The slot after the kind pictures holds the more-text marker, which PaintDescription fetches
    // from the end of the array.
    m_pictures[KindPictures.size()] = PictureOf(IdMoreTextPicture);
    m_tip->CreateInstance(0, this);
    m_tip->Activate(true, false);
    ComputeHeights();
    return 0;
}

// Concerns the contents, not the widget: when false, the bar still paints its background and
// frame, but texts, editing and tooltips are off.
void CDBCaption::SetShown(bool shown) {
    m_shown = shown;
    update();
}

void CDBCaption::SetKind(int32_t kind) {
    m_kind = kind;
    update();
}

void CDBCaption::SetTitle(const QString& title) {
    m_title = title;
    update();
}

void CDBCaption::SetFiltered(bool filtered) {
    m_filtered = filtered;
    update();
}

// The subtitle can widen the right column, which in turn narrows the title and the description.
void CDBCaption::SetSubtitle(const QString& subtitle) {
    m_subtitle = subtitle;
    ComputeRightWidth();
    update();
}

// Does not resize the bar. Going from empty to filled or back changes GetHeight, so the owner has
// to ask for it again.
void CDBCaption::SetDescription(const QString& description) {
    m_description = description;
    ComputeHeights();
    update();
}

void CDBCaption::SetCountAndSize(uint32_t count, int64_t size) {
    m_count = count;
    m_size = size;
    ComputeRightWidth();
    update();
}

// With both fonts 13 high, no leading and three lines, the title takes max(13, 15) + 16 = 31 and
// the description 39: 70 in all, or 31 when the description is empty.
int CDBCaption::GetHeight() const {
    return m_titleHeight + (m_description.isEmpty() ? 0 : m_descriptionHeight);
}

// A size of zero or less gives no text, even if the count is not zero. Exactly 1,048,576 bytes
// still counts as KB (1024); one byte more switches to MB.
QString CDBCaption::GetSizeText() const {
    if (m_size <= 0)
        return QString();
    const CLocale locale;
    const QString count = locale.FormatNumber(m_count);
    if (m_size <= OneMegabyte)
        return u"%1 / %2 KB"_qs.arg(count, locale.FormatNumber(double(m_size) / 1024.0));
    return u"%1 / %2 MB"_qs.arg(count, locale.FormatNumber(double(m_size) / double(OneMegabyte)));
}

// A folder's title is treated as a path and is shortened before its last element; other titles
// lose their end.
QString CDBCaption::ShownTitle() const {
    const QFontMetrics metrics(TIIconResources().BoldFont);
    const int width = RectWidth(TitleRect());
    if (m_kind == KindFolder)
        return PathEllipsis(m_title, metrics, width);
    return metrics.elidedText(m_title, Qt::ElideRight, std::max(width, 0));
}

void CDBCaption::ComputeHeights() {
    const CRessourceCache& resources = TIIconResources();
    m_titleHeight = std::max(resources.BoldMetrics.Height, 15) + 16;
    // A setting of 0 gives one line and 25 gives ten, so the height stays positive and bounded.
    m_descriptionLines = std::clamp(TIIconSettings().CaptionHeight, 1, MaxDescriptionLines);
    m_descriptionHeight = m_descriptionLines * resources.NormalMetrics.Height +
                          (m_descriptionLines - 1) * resources.BoldMetrics.ExternalLeading;
}

// Has to run whenever the subtitle, count or size changes. Texts of 90 and 120 pixels give max(90,
// 120) + 24 = 144.
void CDBCaption::ComputeRightWidth() {
    const QFontMetrics metrics(TIIconResources().GUIFont);
    m_rightWidth = std::max(metrics.horizontalAdvance(m_subtitle),
                            metrics.horizontalAdvance(GetSizeText())) +
                   24;
}

CRect CDBCaption::ClientRect() const { return CRect::FromQRect(rect()); }

// In a client area 800 wide with a right column of 144, the title runs from 32 to 800 - 8 - 144 =
// 648. In a narrow bar the width can become negative, which ShownTitle allows for.
CRect CDBCaption::TitleRect() const {
    CRect area = ClientRect();
    area.left += 8 + IconSpace;
    area.right -= 8 + m_rightWidth;
    area.top += 4;
    area.bottom -= 4;
    return area;
}

// Measured up from the bottom edge, whether or not there is a description. With a client bottom of
// 31 and a description height of 39 it spans -15 to 24, so an empty bar still has a place to
// click.
CRect CDBCaption::DescriptionRect() const {
    CRect area = ClientRect();
    area.left += 8 + IconSpace;
    area.right -= 8 + m_rightWidth;
    area.bottom += 1 - 8;
    area.top = area.bottom - m_descriptionHeight;
    return area;
}

// The cursor and the click both ask here, so the edit cursor appears just where a click may open
// the editor.
bool CDBCaption::MayEditAt(const QPoint& point) const {
    return m_editable && m_shown && !IsIdleLocked() &&
           DescriptionRect().ToQRect().contains(point);
}

void CDBCaption::UpdateCursor(const QPoint& point) {
    if (!MayEditAt(point)) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    const QPixmap picture = PictureOf(IdDescriptionCursor);
    // The hot spot lies near the lower left corner: (1, 14) for a picture 16 high.
    setCursor(QCursor(picture, 1, picture.height() - 2));
}

void CDBCaption::mouseMoveEvent(QMouseEvent* event) {
    UpdateCursor(event->position().toPoint());
    CTQWnd::mouseMoveEvent(event);
}

void CDBCaption::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    UpdateCursor(at);
    // An editor already open is left alone; a second one would replace the pointer to the first.
    if (event->button() == Qt::LeftButton && !m_editor && MayEditAt(at))
        OpenEditor();
    CTQWnd::mousePressEvent(event);
}

bool CDBCaption::OpenEditor() {
    auto edit = std::make_unique<CThumbListEdit>();
    CRect box = ClientRect();
    box.left += 2;
    box.top += 2;
    box.right -= 2;
    box.bottom -= 2;
    // On failure the unique_ptr still owns the editor and deletes it, and m_editor stays null.
    if (!edit->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                          ES_AUTOHSCROLL,
                      box, this, EditorId))
        return false;
    // The bar owns it as its child from now on.
    m_editor = edit.release();
    m_editor->setFont(TIIconResources().NormalFont);
    m_editor->SetText(m_description);
    m_editor->setFocus();
    return true;
}

intptr_t CDBCaption::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == CThumbListEdit::Message())
        return OnEditorMessage(wParam, lParam);
    if (message == CTQGUIMessages::Tooltip())
        return OnToolTipMessage(wParam, lParam);
    return CTQWnd::WindowProc(message, wParam, lParam);
}

// The editor may be the sender of the report that ends it, so it goes when its event is done.
intptr_t CDBCaption::OnEditorMessage(uintptr_t wParam, intptr_t lParam) {
    if (wParam != 0 || !m_editor)
        return 0;
    // Cleared before the commit: CommitEditor moves the focus away from the editor, and a further
    // report caused by that finds null and returns.
    const QPointer<CThumbListEdit> editor = std::exchange(m_editor, nullptr);
    try {
        // A zero lParam closes the editor and drops its text.
        if (lParam != 0)
            CommitEditor(*editor);
    } catch (const std::exception& e) {
        // A failed commit is shown to the user, and the editor is still closed below.
        TQMessageBox::ShowException(e);
    }
    // The QPointer turns null if the editor was destroyed during the commit.
    if (editor) {
        editor->hide();
        editor->deleteLater();
    }
    return 0;
}

void CDBCaption::CommitEditor(CThumbListEdit& editor) {
    setFocus();
    const QString text = editor.GetText();
    // An unchanged text is not sent to the parent.
    if (text == m_description)
        return;
    // The parent gets a raw pointer into the local string, valid only until this function returns;
    // a receiver that keeps the text must copy it.
    const std::optional<intptr_t> reply = KSWindowMessageEvent::Send(
        QPointer<QObject>(parentWidget()), Message(), 0, reinterpret_cast<intptr_t>(text.utf16()));
    // Only a nonzero answer accepts the text. No reply counts as 0, and the old description stays.
    if (reply.value_or(0) != 0)
        SetDescription(text);
}

intptr_t CDBCaption::OnToolTipMessage(uintptr_t code, intptr_t record) {
    CTQGUIHTMLWnd::SMsg* msg = CTQToolTip::TextRequest(code, record);
    if (!msg)
        return 0;
    // Reset before the checks, so a request turned down with 0 also leaves with a cleared value.
    msg->Value = 0;
    // The request carries a screen position, while the bar's rectangle is in its own coordinates.
    const QPoint at = mapFromGlobal(msg->Point.ToQPoint());
    if (!rect().contains(at) || !m_editable || !m_shown || m_editor)
        return 0;
    if (m_description.isEmpty()) {
        msg->Text = u"Click the caption bar to enter a description for this folder."_qs;
        return 1;
    }
    // The tip is markup, so the description is encoded; a "<" typed by the user would otherwise be
    // read as the start of a tag.
    msg->Text = u"<b>Description</b><br><br><font color=\"#0000ff\">%1</font></br><br>Click the "
                u"caption bar to change the description for this folder."_qs.arg(
                    CTQGUIHTMLRenderer::HTMLEncode(m_description));
    return 1;
}

bool CDBCaption::PreTranslateMessage(MSG* msg) {
    m_tip->RelayEvent(msg);
    // The tooltip only watches the message; false lets it go on to its normal handling.
    return false;
}

bool CDBCaption::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    // An open editor gets the command first, and the base class sees it only if the editor does
    // not take it.
    if (m_editor && m_editor->OnCmdMsg(id, ui))
        return true;
    return CTQWnd::OnCmdMsg(id, code, ui);
}

void CDBCaption::changeEvent(QEvent* event) {
    CTQWnd::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        update();
}

void CDBCaption::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const CRessourceCache& resources = TIIconResources();
    const COLORREF base = m_filtered ? resources.CaptionFilteredColor : resources.CaptionColor;
    const CRect client = ClientRect();
    painter.fillRect(rect(), QColorOf(base));
    const bool gradient = TIIconSettings().GradientUI;
    // With the gradient setting off, both ends have the base color and the fill comes out flat.
    CTQPaintManager::Instance().GradientFill(
        &painter, client, gradient ? CTQPaintManager::LightenColor(base, 100) : base,
        gradient ? CTQPaintManager::DarkenColor(base, 30) : base, false);
    if (m_shown)
        PaintTexts(painter);
    // The frame is drawn last so that no text or picture covers it.
    PaintFrame(painter);
}

void CDBCaption::PaintTexts(QPainter& painter) const {
    const CRessourceCache& resources = TIIconResources();
    painter.setPen(
        QColorOf(m_filtered ? resources.CaptionFilteredTextColor : resources.CaptionTextColor));
    painter.setFont(resources.BoldFont);
    painter.drawText(TitleRect().ToQRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     ShownTitle());
    if (!m_description.isEmpty())
        PaintDescription(painter, DescriptionRect());
    painter.setFont(resources.GUIFont);
    const QFontMetrics metrics(resources.GUIFont);
    const CRect client = ClientRect();
    // In a client area 800 wide with m_rightWidth 144 the column spans 644 to 788. It starts 4
    // pixels inside the title's area, but the widest text, 120, is right-aligned and begins at
    // 668.
    const QRect column(client.right - m_rightWidth - 12, client.top + 4, m_rightWidth,
                       GetHeight());
    const int lineHeight = resources.GUIMetrics.Height + resources.GUIMetrics.ExternalLeading;
    const auto drawRight = [&](int top, const QString& text) {
        const QRect line(column.left(), top, column.width(), column.bottom() + 1 - top);
        painter.drawText(line, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine,
                         metrics.elidedText(text, Qt::ElideRight, column.width()));
    };
    drawRight(column.top(), m_subtitle);
    drawRight(column.top() + lineHeight, GetSizeText());
    // A kind out of range gets the first or last kind picture; the - 1 and the clamp keep the
    // index off the marker's slot.
    const size_t kind = size_t(std::clamp(m_kind, 0, int32_t(KindPictures.size()) - 1));
    painter.drawPixmap(8, 4, m_pictures[kind]);
}

// Word-wrapped in its area, bottom-aligned while it fits; a description longer than its
// lines ends its last line with "..." and gets the more-text marker. Only what the lines
// can hold is laid out, whatever the description's length.
void CDBCaption::PaintDescription(QPainter& painter, const CRect& area) const {
    const QRect box = area.ToQRect();
    if (box.width() <= 0 || box.height() <= 0)
        return;
    const QFont& font = TIIconResources().NormalFont;
    const QFontMetrics metrics(font);
    const int lineHeight = std::max(metrics.height(), 1);
    // A box lower than one line still gets one.
    const int maxLines = std::max(box.height() / lineHeight, 1);
    // Enough characters to overflow the lines at one pixel each: three lines in a box 200 wide
    // give 4 * 201 = 804. A longer description is cut there and counts as overflowing from the
    // start.
    const qsizetype room = qsizetype(maxLines + 1) * (box.width() + 1);
    const QString text = WithLineSeparators(m_description.left(room));
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<QTextLine> lines;
    bool more = m_description.size() > room;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The line beyond the last that fits is created only to learn that text is left over; it
        // is not kept.
        if (int(lines.size()) == maxLines) {
            more = true;
            line.setLineWidth(box.width());
            break;
        }
        line.setLineWidth(box.width());
        // Positions are relative to the layout, so the drawing below can pass the same origin for
        // every line.
        line.setPosition(QPointF(0, double(lines.size()) * lineHeight));
        lines.push_back(line);
    }
    layout.endLayout();
    painter.save();
    painter.setClipRect(box);
    // Two lines of 15 in a box 60 high start 30 below its top; overflowing text starts at the top.
    // The + 1 is there because QRect::bottom() is the last row inside.
    const int top = more ? box.top() : box.bottom() + 1 - int(lines.size()) * lineHeight;
    const size_t plain = more ? lines.size() - 1 : lines.size();
    for (size_t i = 0; i < plain; ++i)
        lines[i].draw(&painter, QPointF(box.left(), top));
    if (more) {
        // The last line is drawn from its own start through the remaining text and elided to the
        // box. Separators become spaces because this is a single-line draw.
        QString rest = text.mid(lines.back().textStart());
        rest.replace(QChar::LineSeparator, u' ');
        // This drawText takes the baseline, hence the added ascent.
        painter.drawText(box.left(), top + int(plain) * lineHeight + metrics.ascent(),
                         metrics.elidedText(rest, Qt::ElideRight, box.width()));
    }
    // The clip has to be gone before the marker is drawn: the marker starts 16 from the left,
    // outside the description's box, which begins at 32.
    painter.restore();
    if (more) {
        const QPixmap& marker = m_pictures.back();
        const CRect client = ClientRect();
        painter.drawPixmap(client.left + 16, client.bottom - 4 - marker.height(), marker);
    }
}

// The light edges stop one pixel short, which leaves the top right and bottom left corners to the
// dark ones.
void CDBCaption::PaintFrame(QPainter& painter) const {
    const QRect r = rect();
    const QColor light = QColorOf(GetSysColor(COLOR_BTNHIGHLIGHT));
    const QColor dark = QColorOf(GetSysColor(COLOR_BTNSHADOW));
    painter.fillRect(r.left(), r.top(), r.width() - 1, 1, light);
    painter.fillRect(r.left(), r.top(), 1, r.height() - 1, light);
    painter.fillRect(r.right(), r.top(), 1, r.height(), dark);
    painter.fillRect(r.left(), r.bottom(), r.width(), 1, dark);
}
