#pragma once

#include "DlgPrompt.h"
#include "GuiTestApplication.h"
#include "ShellTestEnvironment.h"
#include "StandInDatabaseView.h"
#include "TQCmdUI.h"
#include "TQMemFile.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "document/TavoraDoc.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"
#include "shell/TQChildFrame.h"
#include "shell/TQMultiDocTemplate.h"
#include "shell/TavoraApp.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// One message box as the document showed it.
struct SShownBox {
    QString text;
    uint32_t style = 0;
    uint32_t help = 0;
    // Lets a test compare text, style and help id of a box in one expectation.
    bool operator==(const SShownBox&) const = default;
};

// The application with its settings and a loaded, shown main frame in a user of its own,
// the database template with stand-in views (or plain ones), the message boxes and coach
// messages recorded and answered, and the document's helpers faked: the wizard names the
// file of New, the password dialog gives its queued entries.
class TavoraDocFixture : public testing::Test {
protected:
    TavoraDocFixture() {
        m_env.Set("TZ", u"UTC"_qs, false);
        GuiTestApplication();
        m_app = std::make_unique<CTavoraApp>();
        m_app->SetSettings(std::make_unique<CSettings>());
        m_frame = std::make_unique<CMainFrame>();
        // A constructor cannot use the ASSERT macros, which return from the function, so a failure
        // here is reported and the setup goes on.
        EXPECT_TRUE(m_frame->LoadFrame());
        m_frame->CreateProgressBar();
        m_frame->resize(900, 700);
        auto made = std::make_unique<TQMultiDocTemplate>(
            129, u"Database"_qs, [] { return std::make_unique<CTavoraDoc>(); },
            [] { return std::make_unique<TQChildFrame>(); },
            [this]() -> std::unique_ptr<TQView> {
                // Read when a view is made, not here, so a test can still set m_plainViews in its
                // body before it opens a document.
                if (m_plainViews)
                    return std::make_unique<TQView>();
                return std::make_unique<StandInDatabaseView>();
            });
        made->SetMdiArea(m_frame->GetMdiArea());
        // Kept as a plain pointer before the move below hands the template to the application; it
        // is good only as long as m_app lives.
        m_template = made.get();
        m_app->AddDocTemplate(std::move(made));
        m_frame->show();
        m_previousBox = TQMessageBox::SetHandler([this](const QString& text, uint32_t style, uint32_t help) {
            m_boxes.push_back({text, style, help});
            // Answers are used up in order, and a box without one gets IDOK: with m_answers =
            // {IDYES} the first box returns IDYES and the second IDOK.
            if (m_answers.empty())
                return IDOK;
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        });
        m_previousRunner = CDlgPrompt::SetRunner([this](CDlgPrompt& dialog) {
            dialog.OnInitDialog();
            m_coaches.push_back(dialog.GetText());
            return IDOK;
        });
        StandInDatabaseView::Calls().clear();
        StandInDatabaseView::acceptLeft = true;
        StandInDatabaseView::acceptRight = true;
        StandInDatabaseView::throwOnLoad = false;
        StandInDatabaseView::statusAtLoad.clear();
        STavoraDocServices& services = CTavoraDoc::Services();
        // Starts from the default services, so a replacement made by an earlier test cannot leak
        // into this one.
        services = STavoraDocServices();
        services.RunCreateWizard = [this](SNewDatabaseChoice& choice) {
            ++m_wizardRuns;
            // Replaces the whole choice, so a test sets m_choice before it calls New.
            choice = m_choice;
            return m_finish;
        };
        services.AskPassword = [this](const QString&, QString& password) {
            m_statusAtPassword = m_frame->GetStatusText();
            // An empty queue acts as Cancel and leaves the password untouched. With one entry
            // queued, a second request is therefore cancelled and a wrong password cannot make the
            // document ask forever.
            if (m_passwords.empty())
                return false;
            password = m_passwords.front();
            m_passwords.pop_front();
            return true;
        };
        m_choice.Info.Path = m_env.Home() + u"/New Photos.tqd4"_qs;
    }
    // The order matters: documents close while the recording handlers can still answer their
    // boxes, the handlers that capture this fixture are taken out before it goes, and the frame is
    // destroyed before the application.
    ~TavoraDocFixture() override {
        for (const QPointer<TQDocument>& document : m_template->GetDocuments())
            if (document && !document->IsClosed())
                document->OnCloseDocument();
        DeleteLater();
        CTavoraDoc::Services() = STavoraDocServices();
        CDlgPrompt::SetRunner(m_previousRunner);
        TQMessageBox::SetHandler(m_previousBox);
        m_frame.reset();
        m_app.reset();
        DeleteLater();
    }

    static void DeleteLater() {
        // Deleting one object can schedule the deletion of another, so later rounds pick up what
        // an earlier one left.
        for (int round = 0; round < 3; ++round)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A database made and closed by an engine of its own.
    static void MakeDatabase(const QString& path, const QString& password = QString()) {
        CTQEngine::STQCreateInfo info;
        info.Path = path;
        CTQWinEngine engine;
        // A failed ASSERT leaves only this function, and the calling test goes on.
        ASSERT_EQ(engine.Create(info, {}, password), TQErr::Ok);
        // The engine must let go of the file, since a database still held by another engine is
        // refused when the document opens it.
        ASSERT_EQ(engine.Close(), TQErr::Ok);
    }
    QString Database(const QString& name = u"photos.tqd4"_qs) const { return m_env.Home() + u'/' + name; }
    CTavoraDoc* Open(const QString& path) {
        // The template's factory makes only CTavoraDoc objects, so the cast holds; a failed open
        // stays null.
        return static_cast<CTavoraDoc*>(m_template->OpenDocumentFile(path, true));
    }
    // The empty path asks the template for a new document, whose file is then named by the wizard
    // from m_choice.
    CTavoraDoc* New() { return static_cast<CTavoraDoc*>(m_template->OpenDocumentFile(QString(), true)); }
    static StandInDatabaseView* ViewOf(TQDocument* document) {
        // The document needs at least one view, as front() of an empty list is undefined. With
        // m_plainViews set the result is null.
        return dynamic_cast<StandInDatabaseView*>(document->GetViews().front());
    }
    QList<QMdiSubWindow*> Frames() const { return m_frame->GetMdiArea()->subWindowList(); }
    CSettings& Settings() { return *m_app->GetSettings(); }
    // The stored layout of the database, read by an engine of its own.
    static std::optional<CTQWorkspace> StoredWorkspace(const QString& path) {
        CTQEngine::STQCreateInfo info;
        info.Path = path;
        info.ReadOnly = true;
        CTQWinEngine engine;
        if (engine.Open(info) != TQErr::Ok)
            return std::nullopt;
        CTQMemFile mem;
        std::optional<CTQWorkspace> workspace;
        // Setting 106 holds the layout. Without it the result is empty, just as when the database
        // cannot be opened, so a caller cannot tell the two apart.
        if (engine.GetSetting(106, mem)) {
            workspace.emplace();
            workspace->LoadFromMemFile(mem);
        }
        engine.Close();
        return workspace;
    }
    // Whether the command shows enabled, and its check, after the main window's update.
    std::pair<bool, int> Update(uint32_t id) {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(m_frame.get(), true);
        return {ui.IsEnabled(), ui.Check()};
    }
    std::vector<uint32_t> HelpIds() const {
        std::vector<uint32_t> ids;
        for (const SShownBox& box : m_boxes)
            ids.push_back(box.help);
        return ids;
    }

    // Declared first and so destroyed last, after the application and the frame.
    ShellTestEnvironment m_env;
    std::unique_ptr<CTavoraApp> m_app;
    std::unique_ptr<CMainFrame> m_frame;
    TQMultiDocTemplate* m_template = nullptr;
    bool m_plainViews = false;
    SNewDatabaseChoice m_choice;
    bool m_finish = true;
    int m_wizardRuns = 0;
    std::deque<QString> m_passwords;
    // The main frame's status text at the latest password request, taken before the answer is
    // given.
    QString m_statusAtPassword;
    std::vector<SShownBox> m_boxes;
    std::deque<int> m_answers;
    std::vector<QString> m_coaches;
    TQMessageBox::Handler m_previousBox;
    CDlgPrompt::Runner m_previousRunner;
};
