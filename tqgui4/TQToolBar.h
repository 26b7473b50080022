#pragma once

#include "TQGeometry.h"
#include "TQToolBarDefs.h"

#include <QPointer>
#include <QString>
#include <QToolBar>
#include <cstdint>
#include <memory>

class QAction;
class QMenu;
class QToolButton;

// The system's tool bar: buttons of command ids loaded from a tool-bar resource, each with
// its normal and hot picture, its tip and its status prompt from the string tables (the
// parts after and before "\n"). A click posts "TQCommand" with the button's id to the
// owner (the parent unless set); a press on a drop-down arrow sends the owner WM_NOTIFY
// with TBN_DROPDOWN. Qt repaints what a move of the bar uncovers in its parent, so no
// repair of stale pixels is needed.
class CTQToolBar : public QToolBar {
public:
    CTQToolBar();
    ~CTQToolBar() override;

    // Places the bar in parent with the id; tbStyle TBSTYLE_TOOLTIPS shows the tips, the
    // borders are the margins around the buttons.
    bool CreateEx(QWidget* parent, uint32_t tbStyle, uint32_t style, const CRect& borders,
                  uint32_t id);
    // Replaces the buttons by those of the resource; false, with the bar unchanged, when
    // there is none.
    bool LoadToolBar(uint32_t id);
    // The buttons' pictures: image i of the strips (SetToolBarImages) for button i, then
    // the theme's icon of each command that has one; false when a strip is missing.
    bool SetImages(uint32_t hotId, uint32_t normalId, int width, int height,
                   const QString& module = QStringLiteral("Tavora4"));
    // TBSTYLE_EX_DRAWDDARROWS draws drop-down buttons with their arrow.
    void SetExtendedStyle(uint32_t style) { m_extendedStyle = style; }

    void SetOwner(QWidget* owner) { m_owner = owner; }
    QWidget* GetOwner() const;

    int GetCount() const;
    // The index of the button of the command, -1 when none has it.
    int CommandToIndex(uint32_t id) const;
    uint32_t GetItemID(int index) const;
    uint32_t GetButtonStyle(int index) const;
    void SetButtonStyle(int index, uint32_t style);
    // The button's rectangle in the bar; empty for a wrong index.
    void GetItemRect(int index, CRect* rect) const;
    CSize GetButtonSize() const { return m_buttonSize; }
    // Removes the button of the command; false when there is none.
    bool RemoveButton(uint32_t id);
    // The button widget of an index (null for a wrong index).
    QWidget* ButtonWidget(int index) const;

    // Updates every button through a CCmdUI asked of target.
    void OnIdleUpdateCmdUI(QObject* target, bool disableIfNoHandler);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* ActionAt(int index) const;
    void AddButton(uint32_t id);
    void ApplyStyle(QAction* action, uint32_t style);
    void OnTriggered(QAction* action);
    void UncheckGroup(QAction* action);
    void SendDropDown(int index);

    QPointer<QWidget> m_owner;
    CSize m_buttonSize{23, 22};
    uint32_t m_extendedStyle = 0;
    std::unique_ptr<QMenu> m_arrowMenu;
};
