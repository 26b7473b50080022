#pragma once

#include "BenchApplication.h"
#include "DlgPrompt.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "document/StandInDatabaseView.h"
#include "document/TavoraDoc.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"
#include "shell/TQChildFrame.h"
#include "shell/TQMultiDocTemplate.h"
#include "shell/TavoraApp.h"

#include <QTemporaryDir>

// The program around one database document: the main frame with the database template,
// whose views are stand-ins; message boxes and coach messages answer at once.
struct DocumentBenchHost {
    DocumentBenchHost() {
        CTQProfile::SetFile(profile.filePath(u"Tavora4.conf"_qs));
        app.SetSettings(std::make_unique<CSettings>());
        frame.LoadFrame();
        auto made = std::make_unique<TQMultiDocTemplate>(
            129, u"Database"_qs, [] { return std::make_unique<CTavoraDoc>(); },
            [] { return std::make_unique<TQChildFrame>(); },
            []() -> std::unique_ptr<TQView> { return std::make_unique<StandInDatabaseView>(); });
        made->SetMdiArea(frame.GetMdiArea());
        // Kept for Open and the destructor, since the move hands ownership to the application.
        documents = made.get();
        app.AddDocTemplate(std::move(made));
        frame.show();
        TQMessageBox::SetHandler([](const QString&, uint32_t, uint32_t) { return IDOK; });
        CDlgPrompt::SetRunner([](CDlgPrompt&) { return IDOK; });
    }
    ~DocumentBenchHost() {
        // Closing happens in the destructor body, while the frame, application and template still
        // exist; members are destroyed only afterwards.
        for (const QPointer<TQDocument>& document : documents->GetDocuments())
            if (document && !document->IsClosed())
                document->OnCloseDocument();
        CTQProfile::SetFile(QString());
    }
    CTavoraDoc* Open(const QString& path) {
        return static_cast<CTavoraDoc*>(documents->OpenDocumentFile(path, true));
    }
    static StandInDatabaseView* View(CTavoraDoc* document) {
        return dynamic_cast<StandInDatabaseView*>(document->GetViews().front());
    }

    QApplication& qt = BenchApplication();
    QTemporaryDir profile;
    CTavoraApp app;
    CMainFrame frame;
    TQMultiDocTemplate* documents = nullptr;
};

