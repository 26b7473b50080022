#pragma once

#include "KSWindowMessageEvent.h"
#include "TQCmdUI.h"
#include "ThumbPropPanelFixture.h"
#include "thumbs/ThumbPropGroupListBox.h"
#include "thumbs/ThumbPropWnd.h"

#include <QTimer>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

// The host of a property window: records every "Tavora_ThumbPropWndMsg" with the tracked
// rectangle of code 0, answers codes 4 and 5 as told, hands each code to onCode when set
// (as a thumbnail window moves its focus on codes 2 and 3), and records the accelerator
// tables its panes ask for (0: cleared).
class RecordingPropHost : public QWidget, public CThumbFrameHost {
public:
    bool event(QEvent* e) override {
        if (e->type() != KSWindowMessageEvent::EventType())
            return QWidget::event(e);
        auto* message = static_cast<KSWindowMessageEvent*>(e);
        if (message->Message() != CThumbPropWnd::Message())
            return true;
        received.emplace_back(message->WParam(), message->LParam());
        if (message->WParam() == CThumbPropWnd::CodeTracked)
            tracked.push_back(*reinterpret_cast<const CRect*>(message->LParam()));
        if (const auto it = answers.find(message->WParam()); it != answers.end())
            message->SetReply(it->second);
        if (onCode)
            onCode(message->WParam());
        return true;
    }
    void SetAccelTable(uint32_t id) override { tables.push_back(id); }
    void ClearAccelTable() override { tables.push_back(0); }
    // The codes received, in order.
    std::vector<uintptr_t> Codes() const {
        std::vector<uintptr_t> codes;
        for (const auto& [code, lParam] : received)
            codes.push_back(code);
        return codes;
    }

    std::vector<std::pair<uintptr_t, intptr_t>> received;
    std::vector<CRect> tracked;
    std::map<uintptr_t, intptr_t> answers;
    std::function<void(uintptr_t code)> onCode;
    std::vector<uint32_t> tables;
};

// A property window that counts the file lists its HTML pages are given, and can make one
// page's hand-over throw.
class CountingPropWnd : public CThumbPropWnd {
public:
    int panelCalls = 0;
    const CThumbPropHTMLBase* throwing = nullptr;

protected:
    void SetPanelFiles(CThumbPropHTMLBase& panel, const std::vector<uint32_t>& files,
                       uint32_t focused) override {
        ++panelCalls;
        if (&panel == throwing)
            throw 42;
        CThumbPropWnd::SetPanelFiles(panel, files, focused);
    }
};

// The panel fixture's database ("photo.jpg" with its metadata in "Beach" and "Travel",
// "plain.png" in none) with a property window in a recording host of 600 x 400 pixels,
// attached and shown; coach messages are counted instead of shown.
class ThumbPropWndTest : public ThumbPropPanelTest {
protected:
    ThumbPropWndTest() {
        m_previousCoach = CThumbPropWnd::SetCoachHook([this](uint32_t message, QWidget*) { coaches.push_back(message); });
        m_host.resize(600, 400);
        EXPECT_TRUE(m_window.Create(WS_CHILD | WS_VISIBLE, CRect{0, 200, 600, 400}, &m_host, 6000));
        m_window.AttachEngine(&m_engine, m_document.get());
        m_host.show();
        m_host.received.clear();
    }
    ~ThumbPropWndTest() override { CThumbPropWnd::SetCoachHook(m_previousCoach); }

    // Fires the update timer as its time would.
    bool FireUpdate() {
        auto* timer = m_window.findChild<QTimer*>(u"ThumbPropUpdate"_qs);
        return timer && QMetaObject::invokeMethod(timer, "timeout");
    }
    void ShowFiles(const std::vector<uint32_t>& files, uint32_t focused = 0) {
        m_window.SetFiles(files, focused, false);
        EXPECT_TRUE(FireUpdate());
    }
    CCmdUI Update(uint32_t id) {
        CCmdUI ui;
        ui.m_nID = id;
        EXPECT_TRUE(m_window.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui)) << id;
        return ui;
    }
    void Run(uint32_t id) { m_window.OnCmdMsg(id, CN_COMMAND, nullptr); }
    CThumbPropHTMLBase& Panel(int page) { return *m_window.TabCtrl().Panel(page); }
    CThumbPropGroupListBox& Categories() { return m_window.TabCtrl().Categories(); }
    std::vector<QString> CategoryRows() {
        std::vector<QString> rows;
        for (int row = 0; row < Categories().count(); ++row)
            rows.push_back(Categories().item(row)->text());
        return rows;
    }

    RecordingPropHost m_host;
    CountingPropWnd m_window;
    std::vector<uint32_t> coaches;

private:
    CThumbPropWnd::CoachHook m_previousCoach;
};
