#pragma once

#include "WidgetCmdUI.h"

#include <QWidget>
#include <cstdint>

class CCmdUI;

// The base of the criterion pages: frameless children of the page container. Every
// descendant whose control id is a string id of this library gets that string as its
// tip; F1 over the page asks the program's help hook for the control's context or the
// page's template; after each input event the page handled, its controls follow their
// update handlers when the page asks for it.
class CDialogBaseSel : public QWidget {
public:
    CDialogBaseSel(uint32_t templateId, QWidget* parent);
    ~CDialogBaseSel() override;

    // The tips and the first update of the controls; called once the controls exist.
    virtual void OnInitDialog();
    // A tip from the string with id (the widget's control id when id is -1).
    void AddToolTip(QWidget* widget, int64_t id = -1);
    void AddToolTip(QWidget* widget, const QString& text);
    // The page's command handlers, asked by the update of its controls.
    virtual bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui);
    uint32_t GetTemplateId() const { return m_templateId; }

    // Whether the controls follow their update handlers after every input event.
    bool m_bUpdateControls = false;

protected:
    // Whether the page updates its controls after input; the flag by default.
    virtual bool UpdatesAfterInput() const { return m_bUpdateControls; }
    // Runs the page's update handlers over its controls.
    void UpdateControls();

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Filters the events of object and its descendants.
    void Watch(QObject* object);
    // The help of the control the key went to, else of the page.
    void OnHelp(const QWidget* over);

    // Whether the event may change which descendants have which control ids.
    static bool ChangesControls(const QEvent* event);

    uint32_t m_templateId;
    bool m_updateQueued = false;
    bool m_updateOnShow = false;
    // The descendants with a control id, read again after the page's widgets or ids
    // changed: every update would otherwise search each descendant's properties by name.
    CWidgetCmdUI::Controls m_controls;
    bool m_controlsKnown = false;
};
