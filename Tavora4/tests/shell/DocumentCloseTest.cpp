/*
 * Exercises how documents opened from a multi-document template come to life and end: from their
 * own frame, from the main window, and when a save prompt is cancelled. OpenDocument registers a
 * template whose factories supply a document, a child frame and a view, then opens one document
 * through it. The document writes a line to its inherited call list at close, which shows whether
 * views and frames outlive that moment. Destruction is deferred, so tests read the document first,
 * call DeleteLater, and then ask only a QPointer.
 */
#include "FakeDatabaseDocument.h"
#include "MainFrameFixture.h"
#include "RecordingView.h"
#include "TQMessageBox.h"
#include "shell/TQChildFrame.h"
#include "shell/TQMultiDocTemplate.h"

#include <QMdiArea>
#include <QPointer>

namespace {

// A database document that names itself while it is made and notes, at its close, how
// many views it still has and whether its frames still stand.
class ClosingDocument : public FakeDatabaseDocument {
public:
    // The title is set before the base call, so a base step that replaced it with a default name
    // would show in the title test.
    bool OnNewDocument() override {
        SetTitle(u"mine.tqd4"_qs);
        return TQDocument::OnNewDocument();
    }
    void OnCloseDocument() override {
        // Closing can arrive here again for a document that is already closed; the guard keeps
        // such a call out of the list, so tests can compare with exactly one line.
        if (!IsClosed()) {
            size_t framed = 0;
            for (TQView* view : GetViews())
                framed += view->GetParentFrame() != nullptr ? 1 : 0;
            // With one view that still has its parent frame this gives "Close views=1 framed=1"; a
            // frame torn down first would give framed=0 or fewer views.
            calls << QStringLiteral("Close views=%1 framed=%2").arg(GetViews().size()).arg(framed);
        }
        FakeDatabaseDocument::OnCloseDocument();
    }
};

class DocumentCloseTest : public MainFrameFixture {
protected:
    ClosingDocument* OpenDocument() {
        CMainFrame& frame = Frame();
        auto made = std::make_unique<TQMultiDocTemplate>(
            129, u"Database"_qs, [] { return std::make_unique<ClosingDocument>(); },
            [] { return std::make_unique<TQChildFrame>(); },
            [] { return std::make_unique<RecordingView>(); });
        made->SetMdiArea(frame.GetMdiArea());
        m_template = made.get();
        m_app->AddDocTemplate(std::move(made));
        frame.show();
        // The cast holds because the template's document factory makes nothing but
        // ClosingDocument. A failed open stays null through it, which the tests check before use.
        return static_cast<ClosingDocument*>(m_template->OpenDocumentFile(QString(), true));
    }
    static void DeleteLater() {
        // Deferred deletions are not run by ordinary event processing outside an event loop, so
        // they are sent by type. Deleting one object can post the deletion of another, hence
        // several rounds.
        for (int round = 0; round < 3; ++round)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TQMultiDocTemplate* m_template = nullptr;
};

TEST_F(DocumentCloseTest, ANewDocumentThatNamesItselfKeepsItsTitleInItsFrame) {
    ClosingDocument* document = OpenDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetTitle(), u"mine.tqd4"_qs);
    const QList<QMdiSubWindow*> frames = m_frame->GetMdiArea()->subWindowList();
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames.front()->windowTitle(), u"mine.tqd4"_qs);
    EXPECT_TRUE(frames.front()->isVisible());
}

TEST_F(DocumentCloseTest, ClosingTheLastFrameClosesTheDocumentWhileItsViewsLive) {
    ClosingDocument* document = OpenDocument();
    ASSERT_NE(document, nullptr);
    QPointer<TQDocument> watched = document;
    ASSERT_TRUE(m_frame->GetMdiArea()->subWindowList().front()->close());
    EXPECT_EQ(document->calls, QStringList{u"Close views=1 framed=1"_qs});
    DeleteLater();
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(m_template->GetDocumentCount(), 0u);
    EXPECT_TRUE(m_frame->GetMdiArea()->subWindowList().isEmpty());
}

TEST_F(DocumentCloseTest, ClosingTheMainWindowClosesEveryDocumentAndNotesTheOpenDatabase) {
    ClosingDocument* document = OpenDocument();
    ASSERT_NE(document, nullptr);
    QPointer<TQDocument> watched = document;
    // Cleared first, so that the 1 found after the close can only come from closing with a
    // database open.
    Settings().Data.DatabaseOpenAtExit = 0;
    ASSERT_TRUE(m_frame->close());
    EXPECT_EQ(document->calls, QStringList{u"Close views=1 framed=1"_qs});
    EXPECT_EQ(Settings().Data.DatabaseOpenAtExit, 1);
    DeleteLater();
    EXPECT_TRUE(watched.isNull());
}

TEST_F(DocumentCloseTest, AModifiedDocumentWhoseSaveIsCancelledKeepsTheMainWindowOpen) {
    ClosingDocument* document = OpenDocument();
    ASSERT_NE(document, nullptr);
    document->SetModifiedFlag();
    const auto previous = TQMessageBox::SetHandler([](const QString&, uint32_t, uint32_t) {
        return IDCANCEL;
    });
    EXPECT_FALSE(m_frame->close());
    // The handler is shared by the whole process, so it is put back before the expectations and
    // before the fixture closes anything else.
    TQMessageBox::SetHandler(previous);
    EXPECT_TRUE(document->calls.isEmpty());
    EXPECT_TRUE(m_frame->isVisible());
    EXPECT_EQ(m_template->GetDocumentCount(), 1u);
}

} // namespace
