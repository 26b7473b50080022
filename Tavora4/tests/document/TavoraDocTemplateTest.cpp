#include "GuiTestApplication.h"
#include "KSWindowMessageEvent.h"
#include "StartupTestSupport.h"
#include "TQGUIMessages.h"
#include "document/TavoraDoc.h"
#include "shell/MainFrame.h"
#include "shell/TQMultiDocTemplate.h"
#include "shell/TavoraApp.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace {

class TavoraDocTemplateTest : public testing::Test {
protected:
    TavoraDocTemplateTest() { GuiTestApplication(); }
    ~TavoraDocTemplateTest() override {
        CTavoraDoc::Services() = STavoraDocServices();
        m_app.reset();
        // Deleting one object can post the deferred deletion of another, hence more than one
        // round.
        for (int round = 0; round < 3; ++round)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    StartupEnvironment m_env;
    std::unique_ptr<CTavoraApp> m_app = std::make_unique<CTavoraApp>();
};

// The start registers the database template first: File > New makes a database document
// in the main window, and a database open when the main window closes opens again at the
// next start.
TEST_F(TavoraDocTemplateTest, TheStartsDatabaseTemplateMakesDatabasesFromFileNew) {
    ASSERT_TRUE(m_app->InitInstance());
    TQMultiDocTemplate* databases = m_app->GetDatabaseTemplate();
    ASSERT_NE(databases, nullptr);
    const QString path = m_env.Home() + u"/started.tqd4"_qs;
    CTavoraDoc::Services().RunCreateWizard = [&](SNewDatabaseChoice& choice) {
        choice.Info.Path = path;
        return true;
    };
    CMainFrame* frame = m_app->GetMainFrame();
    KSWindowMessageEvent::Send(frame, CTQGUIMessages::Command(), 57600, 0);
    ASSERT_EQ(databases->GetDocumentCount(), 1u);
    auto* document = dynamic_cast<CTavoraDoc*>(databases->GetDocuments().front().data());
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(QFileInfo(path).isFile());
    ASSERT_EQ(frame->GetMdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(frame->GetMdiArea()->subWindowList().front()->windowTitle(), u"started.tqd4"_qs);
    ASSERT_TRUE(frame->GetMdiArea()->subWindowList().front()->close());
    EXPECT_EQ(databases->GetDocumentCount(), 0u);
    // Opened again, it is the database open when the main window closes.
    ASSERT_NE(databases->OpenDocumentFile(path, true), nullptr);
    ASSERT_TRUE(frame->close());
    EXPECT_EQ(databases->GetDocumentCount(), 0u);
    EXPECT_EQ(m_app->ExitInstance(), 0);
    // Without this reset the assignment below would construct the second application while the
    // first still exists, as the new object is made before the old one is released.
    m_app.reset();

    m_app = std::make_unique<CTavoraApp>();
    ASSERT_TRUE(m_app->InitInstance());
    EXPECT_EQ(m_app->GetDatabaseTemplate()->GetDocumentCount(), 1u);
    // A loop, unlike front(), stays valid when the count above fails with no document open.
    for (const QPointer<TQDocument>& reopened : m_app->GetDatabaseTemplate()->GetDocuments())
        EXPECT_EQ(reopened->GetPathName(), path);
    EXPECT_TRUE(m_app->GetMainFrame()->close());
    EXPECT_EQ(m_app->ExitInstance(), 0);
}

} // namespace
