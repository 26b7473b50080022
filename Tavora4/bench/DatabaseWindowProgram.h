/*
 * Sets up a complete application on a throwaway profile so that a benchmark can open databases in
 * real frames and reach their panes. The constructor registers one document template with the
 * application and keeps a plain pointer to it, through which Open and the destructor work. The
 * static helpers start from a document that Open returned and walk from its first view to the
 * frame and its splitter panes.
 */
#pragma once

#include "BenchApplication.h"
#include "BigFolderTree.h"
#include "DlgPrompt.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "dbwindow/DBChildFrame.h"
#include "dbwindow/DBRepoTab.h"
#include "dbwindow/DBRepoTree.h"
#include "dbwindow/DBRepoView.h"
#include "dbwindow/DBView.h"
#include "dbwindow/DBWindow.h"
#include "document/TavoraDoc.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"
#include "shell/TQMultiDocTemplate.h"
#include "shell/TavoraApp.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

using SteadyClock = std::chrono::steady_clock;

// The seconds since the moment, by the steady clock.
inline double SecondsSince(SteadyClock::time_point since) {
    return std::chrono::duration<double>(SteadyClock::now() - since).count();
}

// The program around a database of the benchmarks: its main frame and the database
// template with the real database frame; message boxes and coach messages answered at once.
struct SDatabaseWindowProgram {
    // The database is made before the program that opens it, so that it closes last.
    explicit SDatabaseWindowProgram(SBigFolderTree& made) : database(made) {
        // The profile is redirected before the settings object and main frame are set up, so that
        // what they use through it lies in the temporary directory.
        CTQProfile::SetFile(profile.filePath(u"Tavora4.conf"_qs));
        app.SetSettings(std::make_unique<CSettings>());
        app.GetSettings()->Data.ShowFolderThumbnails = 0;
        main.LoadFrame();
        main.resize(1200, 800);
        auto template_ = std::make_unique<TQMultiDocTemplate>(
            129, u"Database"_qs, [] { return std::make_unique<CTavoraDoc>(); },
            [] { return std::make_unique<CDBChildFrame>(); }, nullptr);
        template_->SetMdiArea(main.GetMdiArea());
        // The pointer is taken before the move; the application owns the template afterwards.
        databases = template_.get();
        app.AddDocTemplate(std::move(template_));
        main.show();
        previousBox = TQMessageBox::SetHandler([](const QString&, uint32_t, uint32_t) { return IDOK; });
        previousRunner = CDlgPrompt::SetRunner([](CDlgPrompt&) { return IDOK; });
    }
    ~SDatabaseWindowProgram() {
        // Documents close while the automatic answers are still installed, so a question asked on
        // closing cannot block. The earlier handlers come back only after Settle has run the
        // pending deletions.
        for (const QPointer<TQDocument>& document : databases->GetDocuments())
            if (document && !document->IsClosed())
                document->OnCloseDocument();
        Settle();
        TQMessageBox::SetHandler(previousBox);
        CDlgPrompt::SetRunner(previousRunner);
        CTQProfile::SetFile(QString());
    }
    // Outside a running event loop processEvents leaves deferred deletions pending, so they are
    // sent explicitly. The repeats catch objects whose deletion is posted while others are being
    // destroyed.
    static void Settle() {
        QCoreApplication::processEvents();
        for (int round = 0; round < 3; ++round)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    CTavoraDoc* Open() { return Open(database.info.Path); }
    CTavoraDoc* Open(const QString& path) {
        return static_cast<CTavoraDoc*>(databases->OpenDocumentFile(path, true));
    }
    // The document needs at least one view, since front() is taken unchecked; a frame of another
    // class gives null, which RightOf and TreeOf do not test for.
    static CDBChildFrame* FrameOf(TQDocument* document) {
        return dynamic_cast<CDBChildFrame*>(document->GetViews().front()->GetParentFrame());
    }
    static CDBView* RightOf(TQDocument* document) {
        return dynamic_cast<CDBView*>(FrameOf(document)->GetSplitter().GetPane(1));
    }
    // Null when the left pane is of another class or has no tab or folder window.
    static CDBRepoTree* TreeOf(TQDocument* document) {
        auto* left = dynamic_cast<CDBRepoView*>(FrameOf(document)->GetSplitter().GetPane(0));
        CDBWindow* window = left && left->GetTab() ? left->GetTab()->GetFolderWindow() : nullptr;
        return window ? window->GetTree() : nullptr;
    }

    SBigFolderTree& database;
    // Declared ahead of the application and main frame, because Qt widgets need a QApplication
    // first; members are destroyed in reverse, the frame before the application.
    QApplication& qt = BenchApplication();
    QTemporaryDir profile;
    CTavoraApp app;
    CMainFrame main;
    TQMultiDocTemplate* databases = nullptr;
    TQMessageBox::Handler previousBox;
    CDlgPrompt::Runner previousRunner;
};
