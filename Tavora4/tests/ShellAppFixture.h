#pragma once

#include "FakeDatabaseDocument.h"
#include "FakeImageDocument.h"
#include "GuiTestApplication.h"
#include "RecordingView.h"
#include "ShellTestEnvironment.h"
#include "TQGUIMessages.h"
#include "shell/TQChildFrame.h"
#include "shell/TQMDIFrameWnd.h"
#include "shell/TQMultiDocTemplate.h"
#include "shell/TavoraApp.h"

#include <gtest/gtest.h>
#include <memory>

// The application with a main window, in a user of its own, and helpers that open fake
// database and image documents through templates of their own.
class ShellAppFixture : public testing::Test {
protected:
    ShellAppFixture() {
        GuiTestApplication();
        m_app = std::make_unique<CTavoraApp>();
        m_main = std::make_unique<TQMDIFrameWnd>();
        m_main->resize(800, 600);
        CTQGUIMessages::SetTQMainWindow(m_main.get());
    }
    ~ShellAppFixture() override {
        CTQGUIMessages::SetTQMainWindow(nullptr);
        m_main.reset();
        m_app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <typename Document>
    TQMultiDocTemplate* AddTemplate(uint32_t id, const QString& name) {
        auto made = std::make_unique<TQMultiDocTemplate>(
            id, name, [] { return std::make_unique<Document>(); },
            [] { return std::make_unique<TQChildFrame>(); },
            [] { return std::make_unique<RecordingView>(); });
        made->SetMdiArea(m_main->GetMdiArea());
        TQMultiDocTemplate* docTemplate = made.get();
        m_app->AddDocTemplate(std::move(made));
        return docTemplate;
    }
    // The database template first, then the image template.
    void AddTemplates() {
        m_database = AddTemplate<FakeDatabaseDocument>(129, u"Database"_qs);
        m_image = AddTemplate<FakeImageDocument>(2600, u"Image"_qs);
        m_app->SetImgDocTemplate(m_image);
    }
    FakeDatabaseDocument* OpenDatabase() {
        return static_cast<FakeDatabaseDocument*>(m_database->OpenDocumentFile(QString(), true));
    }
    FakeImageDocument* OpenImage() {
        return static_cast<FakeImageDocument*>(m_image->OpenDocumentFile(QString(), true));
    }
    static RecordingView* ViewOf(TQDocument* document) {
        return static_cast<RecordingView*>(document->GetViews().front());
    }

    ShellTestEnvironment m_env;
    std::unique_ptr<CTavoraApp> m_app;
    std::unique_ptr<TQMDIFrameWnd> m_main;
    TQMultiDocTemplate* m_database = nullptr;
    TQMultiDocTemplate* m_image = nullptr;
};
