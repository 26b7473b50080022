/*
 * Builds a tool bar on QToolBar that is driven by numeric command ids and style bits. Each action
 * carries its id and style as dynamic properties, and buttons are addressed by their index in the
 * action list, separators included. LoadToolBar fills the bar from a registered resource. A click
 * then passes through OnTriggered to the owner as a command, while a press on a drop-down arrow is
 * caught in eventFilter and sent as a notification. An idle message makes the bar walk its buttons
 * so that the owner can update them.
 */
#include "TQToolBar.h"

#include "CommandIcons.h"
#include "KSWindowMessageEvent.h"
#include "TQCmdUI.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "TQStringTable.h"
#include "TQToolBarResource.h"
#include "TQToolCmdUI.h"
#include "TQWnd.h"
#include "ToolBarImages.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>

namespace {

const char* const kStyle = "TQButtonStyle";
const char* const kId = "TQCommandId";
// A button is its picture with this much around it, as the classic bars are.
constexpr int kButtonPadding = 7;
constexpr int kArrowWidth = 12;

} // namespace

// One empty menu serves the arrow buttons of the whole bar. The bar owns it, since
// QToolButton::setMenu takes no ownership.
CTQToolBar::CTQToolBar() : m_arrowMenu(std::make_unique<QMenu>()) {
    setMovable(false);
    setFloatable(false);
    connect(this, &QToolBar::actionTriggered, this, [this](QAction* a) { OnTriggered(a); });
}

CTQToolBar::~CTQToolBar() = default;

bool CTQToolBar::CreateEx(QWidget* parent, uint32_t tbStyle, uint32_t, const CRect& borders,
                          uint32_t id) {
    setParent(parent);
    setProperty("TQCtrlId", id);
    setContentsMargins(borders.left, borders.top, borders.right, borders.bottom);
    setToolTipDuration(tbStyle & TBSTYLE_TOOLTIPS ? -1 : 0);
    show();
    return true;
}

// Receives the commands, notifications and idle updates of the bar. Without an owner the parent
// stands in, so the result is null for a bar that has neither.
QWidget* CTQToolBar::GetOwner() const {
    return m_owner ? m_owner.data() : parentWidget();
}

// An unknown id returns before clear(), so the buttons already on the bar stay.
bool CTQToolBar::LoadToolBar(uint32_t id) {
    const std::optional<CTQToolBarResource> resource = CTQToolBarResource::Lookup(id);
    if (!resource)
        return false;
    clear();
    for (uint32_t command : resource->commands)
        AddButton(command);
    const CSize image = resource->imageSize;
    // Has to be set before the ApplyStyle loop, which fixes each button to this size. A 16 by 15
    // picture gives a button of 23 by 22.
    m_buttonSize = {image.cx + kButtonPadding, image.cy + kButtonPadding};
    setIconSize(QSize(image.cx, image.cy));
    SetImages(id, id, image.cx, image.cy, resource->module);
    // AddButton only stores the style; this pass turns it into widget state and size.
    for (int i = 0; i < GetCount(); ++i)
        ApplyStyle(ActionAt(i), GetButtonStyle(i));
    // The buttons get their places now, so that a band can be sized before it shows.
    adjustSize();
    if (layout())
        layout()->activate();
    return true;
}

// The command icons are applied whatever became of the strips, and the result reports the strips
// alone.
bool CTQToolBar::SetImages(uint32_t hotId, uint32_t normalId, int width, int height, const QString& module) {
    const bool strips = SetToolBarImages(this, hotId, normalId, width, height, module);
    CCommandIcons::Apply(this, kId);
    return strips;
}

// An id of 0 stands for a separator, which gets a style but no command id.
void CTQToolBar::AddButton(uint32_t id) {
    if (id == 0) {
        addSeparator()->setProperty(kStyle, TBBS_SEPARATOR);
        return;
    }
    QAction* action = addAction(QString());
    action->setProperty(kId, id);
    action->setProperty(kStyle, TBBS_BUTTON);
    const QString text = TQStringTable::Lookup(id).value_or(QString());
    // The text before the first newline is the status tip and the rest is the tool tip: "Open a
    // file\nOpen" gives "Open a file" and "Open". Without a newline the whole text is the status
    // tip.
    const qsizetype newline = text.indexOf(u'\n');
    action->setStatusTip(text.left(newline < 0 ? text.size() : newline));
    if (newline >= 0)
        action->setToolTip(text.mid(newline + 1));
    // Without the filter, presses on the arrow would never reach eventFilter.
    if (QWidget* button = widgetForAction(action))
        button->installEventFilter(this);
}

int CTQToolBar::GetCount() const {
    return int(actions().size());
}

QAction* CTQToolBar::ActionAt(int index) const {
    const QList<QAction*> all = actions();
    return index >= 0 && index < all.size() ? all[index] : nullptr;
}

// Separators take up an index but never match, and of duplicate ids the first is found. The -1 for
// a missing id can go straight to ActionAt, which answers it with null.
int CTQToolBar::CommandToIndex(uint32_t id) const {
    const QList<QAction*> all = actions();
    for (int i = 0; i < all.size(); ++i) {
        if (!all[i]->isSeparator() && all[i]->property(kId).toUInt() == id)
            return i;
    }
    return -1;
}

uint32_t CTQToolBar::GetItemID(int index) const {
    const QAction* action = ActionAt(index);
    return action && !action->isSeparator() ? action->property(kId).toUInt() : 0;
}

// Joins the low 16 bits of the stored style with checked and disabled bits read from the live
// action, so clicks and idle updates show here without being written back to the property.
uint32_t CTQToolBar::GetButtonStyle(int index) const {
    const QAction* action = ActionAt(index);
    if (!action)
        return 0;
    uint32_t style = action->property(kStyle).toUInt() & 0xFFFF;
    if (action->isChecked())
        style |= TBBS_CHECKED;
    if (!action->isEnabled())
        style |= TBBS_DISABLED;
    return style;
}

void CTQToolBar::SetButtonStyle(int index, uint32_t style) {
    QAction* action = ActionAt(index);
    if (!action || action->isSeparator())
        return;
    // Only the low half is stored, but ApplyStyle gets the full value, as it sets the checked and
    // enabled state from it. A style passed without those bits therefore unchecks and enables the
    // button.
    action->setProperty(kStyle, style & 0xFFFF);
    ApplyStyle(action, style);
}

void CTQToolBar::ApplyStyle(QAction* action, uint32_t style) {
    if (!action || action->isSeparator())
        return;
    // Checkable comes first, since only a checkable action can be checked.
    action->setCheckable(style & TBBS_CHECKBOX);
    action->setChecked(style & TBBS_CHECKED);
    action->setEnabled(!(style & TBBS_DISABLED));
    auto* button = qobject_cast<QToolButton*>(widgetForAction(action));
    if (!button)
        return;
    // The button's drop-down bit counts only while the bar's extended style asks for arrows. With
    // a 16 pixel picture an arrow button is 16 + 7 + 12 = 35 wide.
    const bool arrow = (style & TBBS_DROPDOWN) && (m_extendedStyle & TBSTYLE_EX_DRAWDDARROWS);
    // The empty menu only makes Qt draw the arrow; presses on it are taken before it opens.
    button->setMenu(arrow ? m_arrowMenu.get() : nullptr);
    button->setPopupMode(arrow ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    button->setFixedSize(m_buttonSize.cx + (arrow ? kArrowWidth : 0), m_buttonSize.cy);
}

// The rectangle is in the bar's coordinates, and is empty for an index without a widget.
void CTQToolBar::GetItemRect(int index, CRect* rect) const {
    if (!rect)
        return;
    const QAction* action = ActionAt(index);
    const QWidget* widget = action ? widgetForAction(const_cast<QAction*>(action)) : nullptr;
    *rect = widget ? CRect::FromQRect(widget->geometry()) : CRect{};
}

QWidget* CTQToolBar::ButtonWidget(int index) const {
    QAction* action = ActionAt(index);
    return action ? widgetForAction(action) : nullptr;
}

bool CTQToolBar::RemoveButton(uint32_t id) {
    QAction* action = ActionAt(CommandToIndex(id));
    if (!action)
        return false;
    removeAction(action);
    // removeAction only detaches the action. Deletion is deferred, so that a call made from the
    // action's own signal does not destroy it while it is still emitting.
    action->deleteLater();
    adjustSize();
    if (layout())
        layout()->activate();
    return true;
}

void CTQToolBar::OnTriggered(QAction* action) {
    if (!action || action->isSeparator())
        return;
    // TBBS_CHECKGROUP combines several bits, so the whole mask is compared; testing for any one
    // bit would take in other styles.
    if ((action->property(kStyle).toUInt() & TBBS_CHECKGROUP) == TBBS_CHECKGROUP)
        UncheckGroup(action);
    CTQGUIMessages::PostCommand(action->property(kId).toUInt(), GetOwner());
}

// A check group is a run of check-group buttons: one of them is down at a time.
void CTQToolBar::UncheckGroup(QAction* action) {
    // Qt has already toggled the action, so a click on the button that was down has just released
    // it; this puts it down again.
    action->setChecked(true);
    const int index = int(actions().indexOf(action));
    const auto inGroup = [this](int i) {
        return (GetButtonStyle(i) & TBBS_CHECKGROUP) == TBBS_CHECKGROUP;
    };
    // Any other style ends the run, a separator included. With a group at 3 to 5, a click on 4
    // clears 3 and 5 and stops at 2 and 6.
    for (int i = index - 1; i >= 0 && inGroup(i); --i)
        ActionAt(i)->setChecked(false);
    for (int i = index + 1; i < GetCount() && inGroup(i); ++i)
        ActionAt(i)->setChecked(false);
}

// The record lives on the stack, so its address is good only until this method returns and a
// receiver must not keep it.
void CTQToolBar::SendDropDown(int index) {
    NMTOOLBAR record;
    record.hdr.hwndFrom = this;
    record.hdr.idFrom = CTQWnd::GetDlgCtrlID(this);
    record.hdr.code = TBN_DROPDOWN;
    record.iItem = int32_t(GetItemID(index));
    GetItemRect(index, &record.rcButton);
    KSWindowMessageEvent::Send(GetOwner(), WM_NOTIFY, record.hdr.idFrom,
                               reinterpret_cast<intptr_t>(&record));
}

// Takes left presses on the arrow part of a button and returns true for them, which keeps Qt from
// opening the empty menu. Other events go on to the base class, so the main part of the button
// still clicks.
bool CTQToolBar::eventFilter(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<QToolButton*>(watched);
    if (!button || button->popupMode() != QToolButton::MenuButtonPopup ||
        event->type() != QEvent::MouseButtonPress)
        return QToolBar::eventFilter(watched, event);
    QStyleOptionToolButton option;
    option.initFrom(button);
    // The style sets aside a separate arrow rectangle only when the option says that the button
    // has a menu popup.
    option.features = QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu;
    option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    const QRect arrow = button->style()->subControlRect(QStyle::CC_ToolButton, &option,
                                                        QStyle::SC_ToolButtonMenu, button);
    const auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() != Qt::LeftButton || !arrow.contains(press->position().toPoint()))
        return QToolBar::eventFilter(watched, event);
    for (int i = 0; i < GetCount(); ++i) {
        if (ButtonWidget(i) == button)
            SendDropDown(i);
    }
    return true;
}

// Window messages end here whether or not they are acted on; only the idle update has an effect.
bool CTQToolBar::event(QEvent* event) {
    if (event->type() != KSWindowMessageEvent::EventType())
        return QToolBar::event(event);
    auto& message = static_cast<KSWindowMessageEvent&>(*event);
    if (message.Message() == WM_IDLEUPDATECMDUI)
        OnIdleUpdateCmdUI(GetOwner(), message.WParam() != 0);
    return true;
}

void CTQToolBar::OnIdleUpdateCmdUI(QObject* target, bool disableIfNoHandler) {
    for (int i = 0; i < GetCount(); ++i) {
        QAction* action = ActionAt(i);
        if (action->isSeparator())
            continue;
        CTQToolCmdUI ui(*action);
        ui.m_nID = action->property(kId).toUInt();
        // The index counts separators, so it agrees with GetItemID and ActionAt. Id and index have
        // to be in place before DoUpdate runs.
        ui.m_nIndex = uint32_t(i);
        ui.DoUpdate(target, disableIfNoHandler);
    }
}
