#pragma once

#include "TQPropertyPage.h"

#include <cstdint>
#include <span>

class CCmdUI;

// The base of every property page of the program: tool tips from the string table for its
// controls, tips of the other controls through the main frame, and optionally controls
// kept in step with the page's update handlers before each input event.
class CPropertyPageBase : public TQPropertyPage {
public:
    explicit CPropertyPageBase(uint32_t templateId);
    ~CPropertyPageBase() override;

    // Gives the controls their string-table tips (with m_bToolTipsFromResources); every
    // derived page calls it from its own. Returns true.
    bool OnInitDialog() override;
    // Values move between controls and members in the derived pages; here nothing moves.
    virtual void DoDataExchange() {}
    // The tip of the string with id, -1 for the control's own id; 0 adds nothing.
    void AddToolTip(QWidget* control, int32_t id = -1);
    // The page's own command handlers, asked by the update option and by its tool bar:
    // the commands OwnCommands lists are enabled by IsEnabled and run by RunCommand.
    virtual bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui);

    // Whether the update handlers run before each input event of the page.
    bool m_bUpdateControlsOnMessage = false;
    // Whether OnInitDialog gives every control with a string its tip.
    bool m_bToolTipsFromResources = false;

protected:
    // A page with commands of its own lists their ids.
    virtual std::span<const uint32_t> OwnCommands() const { return {}; }
    virtual bool IsEnabled(uint32_t) const { return false; }
    virtual void RunCommand(uint32_t) {}

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OnToolTip(QWidget* control, QEvent* event);
};
