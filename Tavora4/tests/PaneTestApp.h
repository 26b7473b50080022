#pragma once

// The application with a settings record and a main window that records the commands
// posted to it, for the tests of the image panes and the bitmap control.

#include "GuiTestApplication.h"
#include "KSWindowMessageEvent.h"
#include "ShellTestEnvironment.h"
#include "TQGUIMessages.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QImage>
#include <QInputDevice>
#include <QWidget>
#include <memory>
#include <vector>

class CCommandRecorder : public QWidget {
public:
    std::vector<uint32_t> commands;

protected:
    bool event(QEvent* event) override {
        if (event->type() == KSWindowMessageEvent::EventType()) {
            const auto* message = static_cast<KSWindowMessageEvent*>(event);
            if (message->Message() == CTQGUIMessages::Command())
                commands.push_back(uint32_t(message->WParam()));
            return true;
        }
        return QWidget::event(event);
    }
};

// Made before any widget of the fixture.
struct SGuiApplicationFirst {
    SGuiApplicationFirst() { GuiTestApplication(); }
};

class PaneAppFixture : public ::testing::Test, private SGuiApplicationFirst {
protected:
    PaneAppFixture() {
        m_app = std::make_unique<CTavoraApp>();
        m_app->SetSettings(std::make_unique<CSettings>());
        CTQGUIMessages::SetTQMainWindow(&m_main);
    }
    ~PaneAppFixture() override {
        CTQGUIMessages::SetTQMainWindow(nullptr);
        m_app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Qt makes a default mouse and keyboard for synthetic input events as children of
        // the application; this test program's application lives until exit, when the
        // device list they leave is gone already. They go with the test that made them.
        for (const QInputDevice* device : QInputDevice::devices())
            if (device->parent() == QCoreApplication::instance())
                delete device;
    }
    SSettingsData& Settings() { return m_app->GetSettings()->Data; }

    static QImage Solid(int width, int height, QRgb colour) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }
    // What the widget shows. The tests never run the event loop: a process whose shown
    // windows were exposed crashes when its static application is destroyed at exit.
    static QImage Shown(QWidget& widget) {
        return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    ShellTestEnvironment m_env;
    std::unique_ptr<CTavoraApp> m_app;
    CCommandRecorder m_main;
};
