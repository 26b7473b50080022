/*
 * Places a progress bar over part of a status bar pane and borrows the pane's text for its label.
 * Create attaches the control and saves the old text, Resize recomputes label and geometry, and
 * Clear hides the control and puts a text back. The parent link marks it as created: SetPos,
 * SetStep, Resize and Clear do nothing without it.
 */
#include "foundation/ProgressBar.h"

#include "TQGUIMessages.h"
#include "TQStringTable.h"
#include "TQWnd.h"
#include "foundation/PaneStatusBar.h"
#include "res/Tavora4Strings.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMainWindow>

namespace {

constexpr uint32_t IdleMessageId = 57345;
constexpr uint32_t AFX_IDW_STATUS_BAR = 0xE801;

} // namespace

CProgressBar::CProgressBar() { setTextVisible(false); }

CProgressBar::~CProgressBar() { Clear(); }

// The main window's message bar when it is a frame, else its descendant with the
// framework's status-bar id.
CPaneStatusBar* CProgressBar::GetStatusBar() {
    const QWidget* window = CTQGUIMessages::TQMainWindow();
    if (window == nullptr)
        return nullptr;
    const bool frame = qobject_cast<const QMainWindow*>(window) != nullptr;
    for (QStatusBar* bar : window->findChildren<QStatusBar*>()) {
        const bool chosen = frame ? bar->parentWidget() == window : CTQWnd::GetDlgCtrlID(bar) == AFX_IDW_STATUS_BAR;
        // The first match decides: if it is not a pane status bar, the result is null and the
        // search ends.
        if (chosen)
            return dynamic_cast<CPaneStatusBar*>(bar);
    }
    return nullptr;
}

// The bar the control lives in; null before Create and while the bar is being destroyed
// (its own part is gone by the time its children are).
CPaneStatusBar* CProgressBar::StatusBar() const { return dynamic_cast<CPaneStatusBar*>(parentWidget()); }

bool CProgressBar::Create(const QString& message, int size, int maxValue, bool /*smooth*/, int pane) {
    CPaneStatusBar* bar = GetStatusBar();
    if (bar == nullptr)
        return false;
    // The parent is set first because SetStep and Resize find the bar through it. The control is
    // shown before Resize, which writes the label only while it is not hidden.
    setParent(bar);
    setGeometry(bar->GetItemRect(pane));
    show();
    SetRange(0, maxValue, 1);
    SetStep(1);
    m_strMessage = message;
    m_nSize = size;
    m_nPane = pane;
    // Read before Resize overwrites the pane's text with the label.
    m_strPrevText = bar->GetPaneText(pane);
    bar->installEventFilter(this);
    Resize();
    return true;
}

void CProgressBar::SetRange(int lower, int upper, int step) {
    setRange(lower, upper);
    m_nStep = step;
}

void CProgressBar::SetPos(int pos) {
    if (!StatusBar())
        return;
    show();
    setValue(pos);
}

void CProgressBar::SetStep(int step) {
    if (!StatusBar())
        return;
    show();
    m_nStep = step;
}

void CProgressBar::StepIt() {
    const int next = value() + m_nStep;
    // At 95 of 100 a step of 10 would give 105, so the bar returns to its minimum; landing on 100
    // exactly stays there.
    setValue(next > maximum() ? minimum() : next);
}

void CProgressBar::SetSize(int percent) {
    m_nSize = percent;
    Resize();
}

void CProgressBar::Resize() {
    CPaneStatusBar* bar = StatusBar();
    if (bar == nullptr)
        return;
    if (!isHidden()) {
        bar->SetPaneText(m_nPane, m_strMessage, false);
        bar->update();
    }
    const QFontMetrics metrics(bar->font());
    const QRect pane = bar->GetItemRect(m_nPane);
    int left = pane.left();
    int right = pane.left() + pane.width();
    if (!m_strMessage.isEmpty())
        left += metrics.horizontalAdvance(m_strMessage) + 4 * metrics.horizontalAdvance(QLatin1Char(' '));
    // With a pane from 2 to 202, 56 pixels of label and spaces and a size of 50, left is 58 and
    // right is 202 - 50 * 144 / 100 = 130, so the control is 72 wide. A label wider than the pane
    // gives width 0, not a negative one.
    right = std::max(left, right - (100 - m_nSize) * (right - left) / 100);
    const QRect rect(left, pane.top(), right - left, std::max(0, pane.height() - 1));
    if (rect != m_rcLast) {
        setGeometry(rect);
        m_rcLast = rect;
    }
}

void CProgressBar::Clear() {
    CPaneStatusBar* bar = StatusBar();
    if (bar == nullptr)
        return;
    hide();
    // Done ahead of the lookup below, which falls back to an empty text when the id has no string.
    RegisterTavora4Strings();
    bar->SetPaneText(m_nPane, m_nPane == 0 ? TQStringTable::Lookup(IdleMessageId).value_or(QString())
                                           : m_strPrevText, false);
    bar->update();
}

bool CProgressBar::eventFilter(QObject* watched, QEvent* event) {
    // Qt sends this event after the bar has its new size, so the pane rectangles are already
    // current. The event still goes on to the bar.
    if (event->type() == QEvent::Resize && watched == parentWidget())
        Resize();
    return QProgressBar::eventFilter(watched, event);
}
