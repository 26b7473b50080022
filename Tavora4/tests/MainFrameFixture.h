#pragma once

#include "GuiTestApplication.h"
#include "ShellTestEnvironment.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

// The application with its settings and a loaded main frame, in a user of its own.
class MainFrameFixture : public testing::Test {
protected:
    MainFrameFixture() {
        GuiTestApplication();
        m_app = std::make_unique<CTavoraApp>();
        m_app->SetSettings(std::make_unique<CSettings>());
    }
    ~MainFrameFixture() override {
        m_frame.reset();
        m_app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A new frame, loaded, with its progress control.
    CMainFrame& Frame() {
        m_frame = std::make_unique<CMainFrame>();
        EXPECT_TRUE(m_frame->LoadFrame());
        m_frame->CreateProgressBar();
        return *m_frame;
    }
    CSettings& Settings() { return *m_app->GetSettings(); }

    ShellTestEnvironment m_env;
    std::unique_ptr<CTavoraApp> m_app;
    std::unique_ptr<CMainFrame> m_frame;
};
