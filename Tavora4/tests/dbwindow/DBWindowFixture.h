/*
 * Builds a running program around database documents: a main frame, a document template, tab
 * windows that record their calls, and dialogs answered by code. The constructor puts factories
 * and handlers in program-wide places; New and Open then create documents through the template,
 * and static helpers walk from a document to its frame, panes and tabs. The tab windows write to
 * one shared list, so the order of calls across windows can be compared. The destructor closes the
 * documents while the hooks still stand, and only then puts the hooks back.
 */
#pragma once

#include "DlgPrompt.h"
#include "GuiTestApplication.h"
#include "KSWindowMessageEvent.h"
#include "ShellTestEnvironment.h"
#include "TQCmdUI.h"
#include "TQEngineNotification.h"
#include "TQFolder.h"
#include "TQURI.h"
#include "TQGUIMessages.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "dbwindow/DBChildFrame.h"
#include "dbwindow/DBRepoTab.h"
#include "dbwindow/DBRepoView.h"
#include "dbwindow/DBView.h"
#include "dbwindow/DBWindow.h"
#include "dbwindow/GroupWindow.h"
#include "dbwindow/ImgPreview.h"
#include "dbwindow/SelWindow.h"
#include "document/TavoraCategoryAssignment.h"
#include "document/TavoraDoc.h"
#include "shell/DocHint.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"
#include "shell/TQMultiDocTemplate.h"
#include "shell/TavoraApp.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <vector>

// Every call the recording windows of the tabs receive, in order, as "<window> <call>".
inline QStringList& PaneCalls() {
    // An inline function's static is one object for the whole program, so all sources including
    // this header share the list. It outlives a test, which is why the fixture's constructor
    // clears it.
    static QStringList calls;
    return calls;
}

// The catalogued folder at the path, 0 when the database has none there.
inline uint32_t FolderOfPath(CTQWinEngine& engine, const QString& path) {
    std::vector<uint32_t> folders;
    // EXPECT_EQ and not ASSERT_EQ, because the latter returns without a value and can't stand in a
    // function that has to return one.
    EXPECT_EQ(engine.GetFolders(folders), TQErr::Ok);
    for (uint32_t oid : folders) {
        CTQFolder record;
        // The stored URI is compared without protocol and trailer, so the path has to be passed in
        // that form too. A folder whose record can't be read is skipped.
        if (engine.GetFolder(oid, record) == TQErr::Ok && CTQURI::StripTrailer(record.URI().NoProtocol()) == path)
            return oid;
    }
    return 0;
}

// The stand-in of the category assignment dialog while a document has one.
inline QWidget*& FixtureDialog() {
    // Returned by reference so that FixtureAssignment can set and clear it. The pointer owns
    // nothing and has room for one dialog at a time.
    static QWidget* dialog = nullptr;
    return dialog;
}

// The category assignment dialog as a plain window, shown without activation.
class FixtureAssignment : public ITavoraCategoryAssignment {
public:
    FixtureAssignment() {
        window.resize(200, 100);
        FixtureDialog() = &window;
    }
    ~FixtureAssignment() override { FixtureDialog() = nullptr; }
    void SetSelectedFiles(const std::vector<uint32_t>&) override {}
    void SetShownMode(bool) override {}
    void ShowWindow(bool show) override {
        // Has to be set before the window is shown, since Qt looks at it while showing. Without it
        // the dialog could take activation from the main frame.
        window.setAttribute(Qt::WA_ShowWithoutActivating);
        window.setVisible(show);
    }
    void SetImmediateMode(bool) override {}
    // Held by value and without a parent, so it lives exactly as long as the assignment object
    // that publishes its address.
    QWidget window;
};

// The four windows of the tabs, recording what the tab control and the view ask of them
// and answering as the test sets them up.
class RecordingFolderWindow : public CDBWindow {
public:
    uint32_t GetSelectedFolder() override { return selectedFolder; }
    // Notes the tab that is current during the call, so a test can tell whether the switch of tabs
    // came before the request. No wizard runs; success is reported at once.
    bool RunDBWiz(int32_t mode, const QString& path, bool quick) override {
        PaneCalls() << u"folders RunDBWiz %1 '%2' %3 tab %4"_qs.arg(mode).arg(path).arg(int(quick)).arg(TabNow());
        return true;
    }
    // Claims one command, the one in handledCommand, and leaves the others unhandled. A state
    // query for that command is also answered with true but leaves no entry, so the list holds
    // executed commands only.
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override {
        if (id != handledCommand)
            return false;
        if (code == CN_COMMAND && !ui)
            PaneCalls() << u"folders command %1"_qs.arg(id);
        return true;
    }
    void OnDocumentUpdate(TQView*, intptr_t hint, const CDocHint* object) override { Note(u"folders"_qs, hint, object); }

    // Formats a hint for all four recording windows. A call without an object gives "preview hint
    // 5"; with Class 1, Code 2, Id 3, Param 0, no text and a document it gives "preview hint 5 1 2
    // 3 0 '-' doc". The document appears only as present or absent because an address would differ
    // from run to run.
    static void Note(const QString& window, intptr_t hint, const CDocHint* object) {
        QString call = u"%1 hint %2"_qs.arg(window).arg(hint);
        if (object)
            call += u" %1 %2 %3 %4 '%5' %6"_qs.arg(object->Class).arg(object->Code).arg(object->Id)
                        .arg(object->Param).arg(object->Text ? *object->Text : u"-"_qs)
                        .arg(object->Document ? u"doc"_qs : u"nodoc"_qs);
        PaneCalls() << call;
    }
    int32_t TabNow() const;

    uint32_t selectedFolder = 0;
    uint32_t handledCommand = 0;
};

class RecordingCategoryWindow : public CGroupWindow {
public:
    uint32_t GetSelectedCategory() override { return selectedCategory; }
    // The dialog's state is part of the entry, so a test sees whether the category was selected
    // before or after the dialog was shown.
    bool SelectCategory(uint32_t category) override {
        PaneCalls() << u"categories SelectCategory %1 dialog %2"_qs.arg(category).arg(DialogState());
        return true;
    }
    void LoadState(const CTQWorkspace& workspace, CTavoraDoc* document) override {
        PaneCalls() << u"categories LoadState %1"_qs.arg(Matches(workspace, document));
    }
    void OnDocumentUpdate(TQView*, intptr_t hint, const CDocHint* object) override {
        RecordingFolderWindow::Note(u"categories"_qs, hint, object);
    }
    // Compares addresses, not contents: a copy of the document's workspace counts as "other", and
    // so does a null document.
    static QString Matches(const CTQWorkspace& workspace, CTavoraDoc* document) {
        return document && &workspace == &document->m_Workspace ? u"document's"_qs : u"other"_qs;
    }
    static QString DialogState();

    uint32_t selectedCategory = 0;
};

class RecordingPreview : public CImgPreview {
public:
    // Runs the real preview as well and returns its result. The entry is added after that call, so
    // whatever the call itself causes to be recorded stands before it in the list.
    bool SetImage(uint32_t file, bool deferred) override {
        const bool shown = CImgPreview::SetImage(file, deferred);
        PaneCalls() << u"preview SetImage %1 %2"_qs.arg(file).arg(int(deferred));
        return shown;
    }
    void LoadState(const CTQWorkspace& workspace, CTavoraDoc* document) override {
        PaneCalls() << u"preview LoadState %1"_qs.arg(RecordingCategoryWindow::Matches(workspace, document));
    }
    void OnDocumentUpdate(TQView*, intptr_t hint, const CDocHint* object) override {
        RecordingFolderWindow::Note(u"preview"_qs, hint, object);
    }
};

class RecordingSelectionWindow : public CSelWindow {
public:
    int32_t GetSelectedHistoryEntry() override { return historyEntry; }
    uint32_t GetSelectedPersistentSelection() override { return persistentSelection; }
    bool IsBookmarksSelected() override { return bookmarks; }
    void LoadState(const CTQWorkspace& workspace, CTavoraDoc* document) override {
        PaneCalls() << u"selections LoadState %1"_qs.arg(RecordingCategoryWindow::Matches(workspace, document));
    }
    void OnDocumentUpdate(TQView*, intptr_t hint, const CDocHint* object) override {
        RecordingFolderWindow::Note(u"selections"_qs, hint, object);
    }

    int32_t historyEntry = 0;
    uint32_t persistentSelection = 0;
    bool bookmarks = false;
};

// A right view in place of the database view: it shows what the test says, with a
// thumbnail window that records its requests, and records what the document asks of it.
class RecordingThumbWindow : public QObject {
public:
    // Events other than window messages go to QObject. Of the window messages only the tab
    // control's thumbnail request is taken: its two parameters are stored and the sender gets the
    // value of reply. Other window messages return false. The type check has to precede the cast,
    // which is unchecked.
    bool event(QEvent* event) override {
        if (event->type() != KSWindowMessageEvent::EventType())
            return QObject::event(event);
        auto& message = static_cast<KSWindowMessageEvent&>(*event);
        if (message.Message() != CDBRepoTab::ThumbWindowMessage())
            return false;
        requests.emplace_back(uint32_t(message.WParam()), message.LParam());
        message.SetReply(reply);
        return true;
    }
    std::vector<std::pair<uint32_t, intptr_t>> requests;
    intptr_t reply = 1;
};

class RecordingDBView : public CDBView {
public:
    void ShowCategory(uint32_t category) override { PaneCalls() << u"view ShowCategory %1"_qs.arg(category); }
    uint32_t GetFocusedFile() override { return focused; }
    int32_t GetViewContent() override { return content; }
    // Hands out the recording window only for the kind of content the view claims to show, and
    // null for other kinds. A test therefore sets content first if it expects requests in thumbs.
    // The window belongs to the view and goes with it.
    QObject* GetThumbWindow(int32_t kind) override { return kind == content ? &thumbs : nullptr; }

    uint32_t focused = 0;
    int32_t content = NoContent;
    RecordingThumbWindow thumbs;
};

// A document whose notification handler counts, throws or closes its frame, as the test
// sets it.
class NotifiedDoc : public CTavoraDoc {
public:
    enum EMode { Handle, Throw, CloseFrame };
    // The counter, the view and the change are noted before the mode is looked at, so a handler
    // that throws or closes the frame still leaves its trace. Throw skips the base class;
    // CloseFrame closes the frame first and then still passes the record on. Without a view there
    // is no frame to close.
    int HandleEngineNotification(const STQEngineNotification& record, TQView* view) override {
        ++notified;
        lastView = view;
        if (record.Code == CTQWinEngine::CBObjectChanged)
            changes.emplace_back(record.Value1, record.Value2);
        if (mode == Throw)
            throw std::runtime_error("handler");
        if (mode == CloseFrame)
            if (TQChildFrame* frame = view ? view->GetParentFrame() : nullptr)
                frame->close();
        return CTavoraDoc::HandleEngineNotification(record, view);
    }
    // Static because the template creates the documents: a test can choose the mode before there
    // is an instance. It carries over between tests unless reset, which the fixture's constructor
    // does.
    static inline EMode mode = Handle;
    int notified = 0;
    // Meant for comparing. It isn't cleared when the view is destroyed, so it must not be followed
    // after that.
    TQView* lastView = nullptr;
    // Each catalogue change told: its code and object.
    std::vector<std::pair<uint32_t, uint32_t>> changes;
};

// The program's database template with its real frames in a shown, active main frame of a
// user of its own; the windows of the tabs recording, coach messages recorded by their
// text, and the new-database wizard naming the file.
class DBWindowFixture : public testing::Test {
protected:
    // The program object of a test, made once the Qt application is there.
    using AppMaker = std::function<std::unique_ptr<CTavoraApp>()>;

    // The order counts. The environment is set before the Qt application is made, the program
    // object and the frame need that application, and the makers and services have to be in place
    // before a test opens its first document.
    explicit DBWindowFixture(const AppMaker& makeApp = {}) {
        m_env.Set("TZ", u"UTC"_qs, false);
        GuiTestApplication();
        m_app = makeApp ? makeApp() : std::make_unique<CTavoraApp>();
        m_app->SetSettings(std::make_unique<CSettings>());
        m_frame = std::make_unique<CMainFrame>();
        EXPECT_TRUE(m_frame->LoadFrame());
        m_frame->resize(1200, 800);
        auto made = std::make_unique<TQMultiDocTemplate>(
            129, u"Database"_qs, [] { return std::make_unique<NotifiedDoc>(); },
            [] { return std::make_unique<CDBChildFrame>(); }, nullptr);
        made->SetMdiArea(m_frame->GetMdiArea());
        // Taken before the move, after which made is empty. The program object owns the template,
        // and this pointer is good only while m_app lives.
        m_template = made.get();
        m_app->AddDocTemplate(std::move(made));
        m_frame->show();
        QApplication::setActiveWindow(m_frame.get());
        // Activation comes from the window system through the event loop, so the frame can't be
        // taken as active right after the request.
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
        // No dialog is really run here, so OnInitDialog is called by hand before the text is read.
        // The answer is IDOK whatever the dialog asks.
        m_previousRunner = CDlgPrompt::SetRunner([this](CDlgPrompt& dialog) {
            dialog.OnInitDialog();
            m_coaches.push_back(dialog.GetText());
            return IDOK;
        });
        PaneCalls().clear();
        NotifiedDoc::mode = NotifiedDoc::Handle;
        CDBRepoTab::SWindowMakers& makers = CDBRepoTab::WindowMakers();
        makers.Folder = [] { return std::make_unique<RecordingFolderWindow>(); };
        makers.Category = [] { return std::make_unique<RecordingCategoryWindow>(); };
        makers.Preview = [] { return std::make_unique<RecordingPreview>(); };
        makers.Selection = [] { return std::make_unique<RecordingSelectionWindow>(); };
        STavoraDocServices& services = CTavoraDoc::Services();
        // Starts from default services, so nothing a former test installed remains beside the two
        // set below.
        services = STavoraDocServices();
        services.RunCreateWizard = [this](SNewDatabaseChoice& choice) {
            // The counter gives each new database of a test a file of its own: "New Photos
            // 1.tqd4", then "New Photos 2.tqd4".
            choice.Info.Path = m_env.Home() + u"/New Photos %1.tqd4"_qs.arg(++m_created);
            choice.DefaultTemplates = false;
            return true;
        };
        services.CreateCategoryAssignment = [](CTavoraDoc&) { return std::make_unique<FixtureAssignment>(); };
    }
    // Documents go first, while the services, makers and prompt runner they may call are still
    // installed. The hooks that captured this are then replaced, since they would otherwise point
    // to a dead fixture. The frame goes before the program object, and the last pass runs the
    // deletions these steps have scheduled.
    ~DBWindowFixture() override {
        CloseDocuments();
        CTavoraDoc::Services() = STavoraDocServices();
        CDBRepoTab::WindowMakers() = CDBRepoTab::SWindowMakers();
        CDlgPrompt::SetRunner(m_previousRunner);
        m_frame.reset();
        m_app.reset();
        DeleteLater();
    }

    void CloseDocuments() {
        // Closing a document can destroy it, in which case the QPointer reads null; those a test
        // has closed itself are skipped. The function may thus run twice, as it does when a
        // derived fixture's destructor calls it too.
        for (const QPointer<TQDocument>& document : m_template->GetDocuments())
            if (document && !document->IsClosed())
                document->OnCloseDocument();
        DeleteLater();
    }
    static void DeleteLater() {
        // Deferred deletions wait for an event loop that a test doesn't run, so they are delivered
        // by hand. One deletion can schedule others, hence more than one round.
        for (int round = 0; round < 3; ++round)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A database made and closed by an engine of its own.
    static void MakeDatabase(const QString& path) {
        CTQEngine::STQCreateInfo info;
        info.Path = path;
        CTQWinEngine engine;
        // A failed ASSERT_EQ leaves this function only; the calling test goes on.
        ASSERT_EQ(engine.Create(info, {}, QString()), TQErr::Ok);
        ASSERT_EQ(engine.Close(), TQErr::Ok);
    }
    // The unchecked cast relies on the template's factory, which makes nothing but NotifiedDoc. A
    // null result stays null, so callers check it before use.
    NotifiedDoc* New() { return static_cast<NotifiedDoc*>(m_template->OpenDocumentFile(QString(), true)); }
    NotifiedDoc* Open(const QString& path) {
        return static_cast<NotifiedDoc*>(m_template->OpenDocumentFile(path, true));
    }
    // Needs a document that still has a view, as the first one leads to the frame. The result is
    // null if that frame is of another class, and the helpers below dereference it unchecked.
    static CDBChildFrame* FrameOf(TQDocument* document) {
        return dynamic_cast<CDBChildFrame*>(document->GetViews().front()->GetParentFrame());
    }
    static CDBRepoView* RepoOf(TQDocument* document) {
        return dynamic_cast<CDBRepoView*>(FrameOf(document)->GetSplitter().GetPane(0));
    }
    static CDBView* RightOf(TQDocument* document) {
        return dynamic_cast<CDBView*>(FrameOf(document)->GetSplitter().GetPane(1));
    }
    static CDBRepoTab& TabOf(TQDocument* document) { return *RepoOf(document)->GetTab(); }
    // Being a cast to a reference, it throws std::bad_cast when the tab holds another class, for
    // instance after a test has replaced the maker of that window.
    template <class Window> static Window& Pane(TQDocument* document, int32_t tab) {
        return dynamic_cast<Window&>(*TabOf(document).GetTabWindow(tab));
    }
    // The width the left pane shows.
    static int LeftWidth(TQDocument* document) { return RepoOf(document)->width(); }
    // A request of the preview pane, as the pane sends it to the tab control.
    static intptr_t PreviewRequest(TQDocument* document, uintptr_t request, intptr_t argument = 0) {
        // Send yields an optional reply: -1 means that no one answered, which keeps it apart from
        // an answer of 0.
        return KSWindowMessageEvent::Send(&TabOf(document), CDBRepoTab::PreviewMessage(), request, argument)
            .value_or(-1);
    }
    // Shows the document's category assignment dialog, a stand-in.
    static QWidget& ShowDialog(CTavoraDoc* document) {
        // Has the document create the dialog through the service set in the constructor; that
        // FixtureAssignment publishes the window returned below. With another service installed
        // the pointer could be null.
        document->ShowCategoryAssignment(true);
        return *FixtureDialog();
    }

    // Declared first and so destroyed last, after the members that may still use the environment.
    ShellTestEnvironment m_env;
    std::unique_ptr<CTavoraApp> m_app;
    std::unique_ptr<CMainFrame> m_frame;
    TQMultiDocTemplate* m_template = nullptr;
    std::vector<QString> m_coaches;
    int m_created = 0;
    CDlgPrompt::Runner m_previousRunner;
};

// Climbs the parents because the tab control need not be the direct parent. Gives -1 while the
// window isn't inside one.
inline int32_t RecordingFolderWindow::TabNow() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* tab = dynamic_cast<CDBRepoTab*>(w))
            return tab->GetCurrentTab();
    return -1;
}

inline QString RecordingCategoryWindow::DialogState() {
    return FixtureDialog() ? (FixtureDialog()->isVisible() ? u"shown"_qs : u"hidden"_qs) : u"none"_qs;
}
