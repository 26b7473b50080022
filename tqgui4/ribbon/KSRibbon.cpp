/*
 * Draws a row of picture cells inside a rectangle of a parent widget, follows the mouse over them
 * and reports clicks, label changes and entering or leaving to a target object. The parent passes
 * its messages to RelayEvent, which updates the hot and pressed state; a timer decides when the
 * hot item's label appears. State changes end in Paint(nullptr), which makes the parent repaint,
 * and the parent's painting in turn hands its painter to Paint. Pictures come from a prepared
 * strip whose row is chosen by the item's state.
 */
#include "KSRibbon.h"

#include "KSRibbonStrip.h"
#include "KSWindowMessageEvent.h"
#include "RibbonCmdUI.h"
#include "TQGUIHTMLWnd.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "TQPaintManager.h"
#include "TQStringTable.h"
#include "TQToolTip.h"

#include <QCursor>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <chrono>

namespace {

// One environment serves all ribbons. An empty tickCount or cursor function in it means the real
// clock or cursor is used.
KSRibbon::Environment& World() {
    static KSRibbon::Environment environment;
    return environment;
}

// DrawText's centred, bottom, single-line format of the label.
constexpr uint32_t kLabelFormat = 41;
// The label keeps this much space below it.
constexpr int kLabelBottomGap = 2;
// The tool tip's widest text, and the first value of its timing, which it keeps for
// callers; the ribbon's tip has no quiet period and no delay before it shows.
constexpr int kTipWidth = 300;
constexpr int kTipInitial = 5000;

// Right and bottom edges are outside: a rectangle from 0 to 10 contains 9 but not 10.
bool Contains(const CRect& rect, CPoint p) {
    return p.x >= rect.left && p.x < rect.right && p.y >= rect.top && p.y < rect.bottom;
}

} // namespace

KSRibbon::SFillStyle::SFillStyle() : Background(std::make_unique<KSPIP>()) {}

void KSRibbon::SetEnvironment(Environment environment) {
    World() = std::move(environment);
}

uint32_t KSRibbon::TickCount() {
    if (World().tickCount)
        return World().tickCount();
    using namespace std::chrono;
    // The cast makes the count wrap about every 49.7 days. Callers must compare times by unsigned
    // subtraction, which survives it: 5 - 4294967290 gives 11.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

KSRibbon::KSRibbon(uint32_t id, CTQPaintManager* paintManager, QWidget* parent, QObject* target)
    : m_id(id), m_paintManager(paintManager), m_parent(parent), m_target(target),
      m_tip(std::make_unique<CTQToolTip>()) {
    // The timer runs for the ribbon's whole life; OnHoverTimer returns early while the ribbon is
    // hidden or has no parent.
    m_hover.setInterval(kHoverPeriod);
    m_hover.callOnTimeout([this] { OnHoverTimer(); });
    m_hover.start();
    if (parent)
        m_tip->CreateInstance(kTipWidth, parent);
    m_tip->Activate(true, false);
    m_tip->SetTiming(kTipInitial, 0, 0);
}

KSRibbon::~KSRibbon() = default;

void KSRibbon::SetPaintManager(CTQPaintManager* paintManager, QWidget* parent, QObject* target) {
    m_paintManager = paintManager;
    m_parent = parent;
    m_target = target;
}

CTQPaintManager& KSRibbon::PaintManager() const {
    return m_paintManager ? *m_paintManager : CTQPaintManager::Instance();
}

// A null strip keeps the present pictures and only changes the cell size. The converted image is
// stored, so painting need not convert the strip each time.
void KSRibbon::SetItemImage(const KSPIP* strip, CSize cell) {
    if (strip)
        m_strip.Copy(*strip);
    m_cell = cell;
    m_stripImage = KSRibbonStrip::Image(m_strip);
    Paint(nullptr);
}

void KSRibbon::SetItemImage(const QString& file, CSize cell, int width, int height, int sharpen,
                            CQDLLogfile* log) {
    m_cell = cell;
    m_strip.SetLogFile(log);
    // A width or height of 0 keeps the file's own size, and then sharpening is skipped too.
    if (m_strip.Load(file, 0, 0) && width != 0 && height != 0) {
        m_strip.Resize(width, height, KSPIP::eBicubic, false);
        m_strip.Sharpen(sharpen);
    }
    m_stripImage = KSRibbonStrip::Image(m_strip);
    Paint(nullptr);
}

void KSRibbon::CreateAndSetItemImage(KSPIP* pictures, CSize cell) {
    if (!pictures)
        return;
    // The frames of the pressed band take the gradient colours in force now. Set the fill style
    // first, and call this again after changing those colours.
    KSPIP strip = KSRibbonStrip::Build(*pictures, cell, m_fill.TopColor, m_fill.BottomColor);
    SetItemImage(&strip, cell);
}

void KSRibbon::SetRect(const CRect& rect) {
    m_rect = rect;
}

// With MarginTop 3, MarginBottom 2, Border 1 and cells 24 high this gives 2 + 2 + 24 + 3 = 31. A
// label in a font 13 high adds 13 and a second MarginTop, giving 47.
int KSRibbon::GetMinHeight(bool withText) const {
    int height = m_fill.MarginBottom + 2 * m_fill.Border + CellHeight() + m_fill.MarginTop;
    if (withText && m_fill.ShowLabel) {
        if (const QFontMetrics* metrics = PaintManager().GetFontMetrics(CTQPaintManager::FontNormal))
            height += metrics->height();
        height += m_fill.MarginTop;
    }
    return height;
}

// Spacing lies only between cells: three cells of 24 with Spacing 2 and side margins of 4 need 72
// + 4 + 8 = 84.
int KSRibbon::GetMinWidth() const {
    const int n = int(m_items.size());
    return n * CellWidth() + (n - 1) * m_fill.Spacing + m_fill.MarginRight + m_fill.MarginLeft;
}

bool KSRibbon::IdleUpdateCmdUI(uint32_t, int32_t) {
    CRibbonCmdUI ui(this);
    // The handlers may change the list, so the pass walks a copy of the keys.
    std::vector<std::pair<int, uint32_t>> keys;
    keys.reserve(m_items.size());
    for (const SItem& item : m_items)
        keys.emplace_back(item.Index, item.CommandID);
    for (const auto& [index, command] : keys) {
        ui.m_nIndex = uint32_t(index);
        ui.m_nID = command;
        ui.DoUpdate(m_target.data(), false);
    }
    return ui.Changed();
}

void KSRibbon::Show(bool on) {
    m_visible = on;
    if (on)
        Paint(nullptr);
}

// While off, the cells are drawn from the disabled band and OnTQToolTipMsg supplies no text.
void KSRibbon::Enable(bool on) {
    m_enabled = on;
    Paint(nullptr);
}

// Searches by the stored Index, not by list position. The pointer is good only until the list next
// changes.
KSRibbon::SItem* KSRibbon::Find(int index) {
    auto it = std::find_if(m_items.begin(), m_items.end(),
                           [index](const SItem& item) { return item.Index == index; });
    return it == m_items.end() ? nullptr : &*it;
}

const KSRibbon::SItem* KSRibbon::Find(int index) const {
    return const_cast<KSRibbon*>(this)->Find(index);
}

KSRibbon::SItem* KSRibbon::FindByCommand(uint32_t id) {
    auto it = std::find_if(m_items.begin(), m_items.end(),
                           [id](const SItem& item) { return item.CommandID == id; });
    return it == m_items.end() ? nullptr : &*it;
}

const KSRibbon::SItem* KSRibbon::FindByCommand(uint32_t id) const {
    return const_cast<KSRibbon*>(this)->FindByCommand(id);
}

// The new Index is written into the caller's item as well as the stored copy.
void KSRibbon::AddItem(SItem& item) {
    item.Index = int(m_items.size());
    m_items.push_back(item);
    Paint(nullptr);
}

// On failure the caller's item is left untouched.
bool KSRibbon::GetItem(int index, SItem& out) const {
    const SItem* item = Find(index);
    if (item)
        out = *item;
    return item != nullptr;
}

bool KSRibbon::GetItemByCommandID(uint32_t id, SItem& out) const {
    const SItem* item = FindByCommand(id);
    if (item)
        out = *item;
    return item != nullptr;
}

void KSRibbon::SetItem(int index, const SItem& item) {
    if (SItem* at = Find(index)) {
        *at = item;
        // The given item may carry another Index; restoring it keeps the item reachable under the
        // number the caller used.
        at->Index = index;
    }
    Paint(nullptr);
}

void KSRibbon::SetItemByCommandID(uint32_t id, const SItem& item, bool repaint) {
    if (SItem* at = FindByCommand(id)) {
        *at = item;
        // Only the command is kept here. Index is taken from the given item, so start from a copy
        // fetched with GetItemByCommandID.
        at->CommandID = id;
    }
    if (repaint)
        Paint(nullptr);
}

void KSRibbon::DeleteItem(int index) {
    auto it = std::find_if(m_items.begin(), m_items.end(),
                           [index](const SItem& item) { return item.Index == index; });
    if (it != m_items.end())
        m_items.erase(it);
    Paint(nullptr);
}

void KSRibbon::RemoveAllItems() {
    m_items.clear();
    Paint(nullptr);
}

bool KSRibbon::IsChecked(uint32_t id) const {
    const SItem* item = FindByCommand(id);
    return item && item->Checked;
}

// With a painter it draws at once; without one it asks the parent for an immediate repaint. That
// repaint can run before this returns, so callers update their state first, and painting code must
// not pass null.
void KSRibbon::Paint(QPainter* painter) {
    if (painter) {
        DoPaint(painter);
        return;
    }
    if (m_parent && m_visible)
        m_parent->repaint(m_rect.ToQRect());
}

void KSRibbon::DoPaint(QPainter* painter) {
    const int width = RectWidth(m_rect);
    const int height = RectHeight(m_rect);
    if (!m_visible || width <= 0 || height <= 0)
        return;
    // Qt's backing store already buffers the parent's painting, so the ribbon draws
    // straight into the parent's painter, clipped to its rectangle.
    painter->save();
    painter->translate(m_rect.left, m_rect.top);
    // Coordinates are now relative to the ribbon's corner. Intersecting keeps any clip the parent
    // has already set.
    painter->setClipRect(0, 0, width, height, Qt::IntersectClip);
    if (m_fill.Background && m_fill.Background->HasImage())
        m_fill.Background->BitBlt(painter, 0, 0, width, height, m_fill.BackgroundX,
                                  m_fill.BackgroundY);
    else
        PaintManager().GradientFill(painter, CRect{0, 0, width, height}, m_fill.TopColor,
                                    m_fill.BottomColor, false);
    // Alpha fades only the cells: background and label are drawn at the painter's full opacity.
    painter->setOpacity(m_fill.Alpha / 255.0);
    // Cells follow the list's order, whatever the items' Index values.
    for (size_t cell = 0; cell < m_items.size(); ++cell)
        DrawItem(*painter, m_items[cell], int(cell));
    painter->setOpacity(1.0);
    DrawLabel(*painter);
    painter->restore();
}

void KSRibbon::DrawItem(QPainter& painter, const SItem& item, int cell) const {
    if (item.State != 0 && item.State != 1)
        return;
    const bool hot = item.Index == m_hot;
    const bool check = item.Style == 1;
    // Band 2 stays for a disabled ribbon or an item with State 1. Otherwise a hot, pressed cell
    // moves one pixel down and right, with band 3 for a check item and 0 for a plain one; a
    // checked item has band 3, and the rest have 1 when hot and 0 at rest.
    int band = 2;
    bool shifted = false;
    if (m_enabled && item.State == 0) {
        if (hot && m_pressed) {
            band = check ? 3 : 0;
            shifted = true;
        } else if (check && item.Checked) {
            band = 3;
        } else {
            band = hot ? 1 : 0;
        }
    }
    // With MarginLeft 4, cells 24 wide and Spacing 2, cell 2 starts at 4 + 2 * 26 = 56. HitCell
    // reverses this sum, so change both together.
    const int x = m_fill.MarginLeft + cell * (CellWidth() + m_fill.Spacing);
    const int y = m_fill.MarginTop;
    // A checked cell at rest sits on a lighter ground.
    if (m_enabled && item.State == 0 && check && item.Checked && !hot) {
        const COLORREF ground = CTQPaintManager::LightenColor(m_fill.TopColor, 48);
        // The ground is painted solid whatever Alpha says; the saved opacity then returns for the
        // picture.
        const qreal opacity = painter.opacity();
        painter.setOpacity(1.0);
        painter.fillRect(x, y, CellWidth(), CellHeight(),
                         QColor(GetRValue(ground), GetGValue(ground), GetBValue(ground)));
        painter.setOpacity(opacity);
    }
    // Image picks the column and band the row: Image 3 in band 1 with 24 by 24 cells is cut from
    // (72, 24).
    const QRect source(item.Image * CellWidth(), band * CellHeight(), CellWidth(), CellHeight());
    painter.drawImage(QPoint(x + (shifted ? 1 : 0), y + (shifted ? 1 : 0)), m_stripImage, source);
}

void KSRibbon::DrawLabel(QPainter& painter) const {
    if (!m_fill.ShowLabel || m_hot < 0 || !m_labelShown)
        return;
    const SItem* hot = Find(m_hot);
    if (!hot)
        return;
    QString text = hot->Text;
    if (text.isEmpty()) {
        // An item without its own text uses the string resource of its command, up to the first
        // newline: "Open\nOpens a file" shows "Open". A missing resource gives no label.
        const QString resource = TQStringTable::Lookup(hot->CommandID).value_or(QString());
        text = resource.section(u'\n', 0, 0);
    }
    if (text.isEmpty())
        return;
    const CRect area{0, 0, RectWidth(m_rect), RectHeight(m_rect) - kLabelBottomGap};
    PaintManager().DrawText(&painter, CTQPaintManager::FontNormal, area, text, m_fill.TextColor,
                            kLabelFormat);
}

// With MarginLeft 4, cells 24 wide and Spacing 2, x = 56 gives 52 / 26 = 2, a hit on cell 2, which
// covers 56 to 79; x = 80 falls in the gap and misses. A negative result means no cell. The number
// is not checked against the item count, so callers look it up with Find. Without vertical, y is
// ignored.
int KSRibbon::HitCell(CPoint point, bool vertical) const {
    const int sum = CellWidth() + m_fill.Spacing;
    // Cells and spacing may add up to 0 before a cell size is set; a step of 1 avoids dividing by
    // zero.
    const int step = sum > 0 ? sum : 1;
    const int i = (point.x - m_fill.MarginLeft) / step;
    const int left = m_fill.MarginLeft + i * (CellWidth() + m_fill.Spacing);
    const bool across = point.x >= left && point.x < left + CellWidth();
    const bool down = point.y >= 0 && point.y < CellHeight();
    return across && (down || !vertical) ? i : -1;
}

void KSRibbon::DoSend(uint32_t wParam, intptr_t lParam) {
    if (m_target)
        KSWindowMessageEvent::Send(m_target, CTQGUIMessages::Ribbon(), wParam, lParam);
}

void KSRibbon::ShowText(bool on) {
    // Returning early here means the target hears of changes only, however often ClearHot runs.
    if (on == m_labelShown)
        return;
    m_labelShown = on;
    DoSend(m_id, on ? TextShown : TextHidden);
}

void KSRibbon::ClearHot() {
    m_hot = -1;
    m_pressed = false;
    ShowText(false);
    Paint(nullptr);
}

void KSRibbon::RelayEvent(const MSG* msg) {
    if (!msg)
        return;
    // Stored before anything else, because CursorInRibbon takes its position from here, both for
    // the handlers below and for later ticks of the hover timer.
    m_lastMessage = *msg;
    if (m_toolTips)
        m_tip->RelayEvent(msg);
    const uint32_t message = msg->message;
    const bool mouse = message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN ||
                       message == WM_LBUTTONUP;
    if (mouse && m_visible && m_parent) {
        const CPoint p = CursorInRibbon();
        const auto flags = uint32_t(msg->wParam);
        if (message == WM_MOUSEMOVE)
            OnMouseMove(flags, p);
        else if (message == WM_LBUTTONDOWN)
            OnLButtonDown(flags, p);
        else
            OnLButtonUp(flags, p);
    } else if (message == WM_MOUSELEAVE && m_mouseInside) {
        // Clearing the flag keeps OnHoverTimer from sending MouseLeft a second time for the same
        // departure.
        m_mouseInside = false;
        m_tip->Activate(false, false);
        ClearHot();
        DoSend(m_id, MouseLeft);
    }
}

// Goes from screen to parent to ribbon coordinates. Without a parent the result lies outside every
// cell.
CPoint KSRibbon::CursorInRibbon() const {
    if (!m_parent)
        return {-1, -1};
    const QPoint p = m_parent->mapFromGlobal(m_lastMessage.pt.ToQPoint());
    return {p.x() - m_rect.left, p.y() - m_rect.top};
}

void KSRibbon::OnMouseMove(uint32_t, CPoint point) {
    const int width = RectWidth(m_rect);
    // The tool tip is active only in the top strip, one cell high; entering and leaving count for
    // the whole rectangle.
    if (point.y >= 0 && point.y < CellHeight() && point.x >= 0 && point.x < width) {
        if (m_toolTips && !m_tip->Visible())
            m_tip->Activate(true, true);
    } else {
        m_tip->Activate(false, false);
    }
    if (Contains(CRect{0, 0, width, RectHeight(m_rect)}, point)) {
        if (!m_mouseInside) {
            // Qt reports the mouse leaving the parent without being asked.
            m_mouseInside = true;
            DoSend(m_id, MouseEntered);
        }
        const int i = HitCell(point, true);
        if (i < 0) {
            ClearHot();
        } else if (i != m_hot) {
            // The label's delay starts anew with each cell, and the old label goes before the hot
            // cell changes.
            m_lastChange = TickCount();
            ShowText(false);
            m_hot = i;
            Paint(nullptr);
        }
    } else if (m_hot != -1) {
        ClearHot();
    }
}

void KSRibbon::OnLButtonDown(uint32_t, CPoint) {
    m_pressed = true;
    Paint(nullptr);
}

// The cell under the release point decides the command, as OnLButtonDown records no cell.
void KSRibbon::OnLButtonUp(uint32_t, CPoint point) {
    m_pressed = false;
    const int i = HitCell(point, true);
    // The ribbon-wide enabled flag does not block clicks; a disabled item does.
    if (SItem* item = i < 0 ? nullptr : Find(i); item && item->State != 1) {
        const uint32_t command = item->CommandID;
        if (item->Style == 1) {
            SItem toggled = *item;
            toggled.Checked = !toggled.Checked;
            // The toggle is stored before the command is posted, so a handler that asks IsChecked
            // gets the new state.
            SetItem(i, toggled);
        }
        CTQGUIMessages::PostCommand(command, m_target.data());
    }
    m_lastChange = TickCount();
    ShowText(false);
    m_labelDelay = kLabelDelay;
    Paint(nullptr);
}

// Works from the last relayed position, not the live cursor. Besides showing the label, it notices
// a mouse that has moved off the ribbon but is still within the parent, where no WM_MOUSELEAVE
// arrives.
void KSRibbon::OnHoverTimer() {
    if (!m_visible || !m_parent)
        return;
    const CPoint p = CursorInRibbon();
    const bool inside = Contains(CRect{0, 0, RectWidth(m_rect), RectHeight(m_rect)}, p);
    if (!inside)
        m_hot = -1;
    const uint32_t now = TickCount();
    if (m_hot != -1) {
        if (!m_labelShown && now - m_lastChange > uint32_t(m_labelDelay)) {
            ShowText(true);
            // With no delay left, moving to a neighbouring cell shows its label almost at once.
            // The full delay returns below, when kLabelFollow milliseconds have passed since the
            // last change.
            m_labelDelay = 0;
            Paint(nullptr);
        }
    } else if (m_labelShown) {
        ShowText(false);
        Paint(nullptr);
    }
    if (m_labelDelay == 0 && now - m_lastChange > uint32_t(kLabelFollow))
        m_labelDelay = kLabelDelay;
    if (!inside && m_mouseInside) {
        m_mouseInside = false;
        m_tip->Activate(false, false);
        DoSend(m_id, MouseLeft);
    }
}

intptr_t KSRibbon::OnTQToolTipMsg(uint32_t code, intptr_t record) {
    CTQGUIHTMLWnd::SMsg* msg = CTQToolTip::TextRequest(code, record);
    if (!msg)
        return 0;
    if (!m_visible || !m_enabled || !m_parent)
        return 0;
    const QPoint screen = World().cursor ? World().cursor() : QCursor::pos();
    const CPoint cursor = CPoint::FromQPoint(m_parent->mapFromGlobal(screen));
    // The cursor is still in the parent's coordinates here, as is m_rect; HitCell needs it
    // relative to the ribbon's corner.
    if (!Contains(m_rect, cursor))
        return 0;
    const int cell = HitCell(CPoint{cursor.x - m_rect.left, cursor.y - m_rect.top}, false);
    const SItem* item = cell < 0 ? nullptr : Find(cell);
    if (!item)
        return 0;
    msg->Text = item->Text;
    return 1;
}
