#pragma once

#include "KSPIP.h"
#include "KSRibbon.h"
#include "KSWindowMessageEvent.h"
#include "TQCmdUI.h"
#include "TQGUIMessages.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cstdint>
#include <map>
#include <vector>

// The ribbon's target and parent: it records the ribbon messages and commands it gets,
// answers command updates from its table, and draws the ribbon it is given.
class RibbonHost : public QWidget {
public:
    struct Update {
        bool enable = true;
        int check = 0;
    };
    KSRibbon* ribbon = nullptr;
    std::vector<intptr_t> ribbonCodes;
    std::vector<uintptr_t> commands;
    std::map<uint32_t, Update> updates;
    int updateRequests = 0;

    // Delivers the commands posted so far.
    void Deliver() { QCoreApplication::sendPostedEvents(this); }

protected:
    bool event(QEvent* e) override {
        if (e->type() != KSWindowMessageEvent::EventType())
            return QWidget::event(e);
        auto& m = static_cast<KSWindowMessageEvent&>(*e);
        if (m.Message() == CTQGUIMessages::Ribbon())
            ribbonCodes.push_back(m.LParam());
        else if (m.Message() == CTQGUIMessages::Command())
            commands.push_back(m.WParam());
        else if (m.Message() == CTQGUIMessages::UpdateCmdUI() && m.WParam() == 0)
            Answer(*reinterpret_cast<CCmdUI*>(m.LParam()));
        return true;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (ribbon)
            ribbon->Paint(&painter);
    }

private:
    void Answer(CCmdUI& ui) {
        ++updateRequests;
        const auto it = updates.find(ui.m_nID);
        if (it == updates.end())
            return;
        ui.Enable(it->second.enable);
        ui.SetCheck(it->second.check);
    }
};

// The four plain colours of the test strip's bands.
inline const QColor kBandColours[4] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255),
                                       QColor(255, 255, 0)};

// A strip of columns cells of size × size whose four bands are plain colours.
inline KSPIP BandStrip(int columns, int size) {
    QImage image(columns * size, 4 * size, QImage::Format_RGB32);
    for (int band = 0; band < 4; ++band) {
        QPainter painter(&image);
        painter.fillRect(0, band * size, columns * size, size, kBandColours[band]);
    }
    KSPIP strip;
    strip.Load(image);
    return strip;
}

// A clock the test sets.
struct FakeClock {
    static uint32_t& Now() {
        static uint32_t now = 100000;
        return now;
    }
    FakeClock() {
        KSRibbon::SetEnvironment({[] { return Now(); }, {}});
    }
    ~FakeClock() { KSRibbon::SetEnvironment({}); }
};
