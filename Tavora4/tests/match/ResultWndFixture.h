/*
 * Replaces the makers of the panes and the slide show runner, which are shared by the whole
 * process, with recording ones for the length of a test. Open passes a result set to the document,
 * which creates the window through the service set here; the window's panes come from the factory
 * and write to one shared log that the tests read.
 */
#pragma once

#include "match/ResultPaneFakes.h"
#include "document/SelectionRunFixture.h"

#include "match/RSOrgView.h"
#include "match/ResultPaneFactory.h"
#include "match/ResultWnd.h"
#include "match/ResultWndClient.h"

#include <QTest>

// The twelve photos in an open database, result windows made with recording panes, and
// two results: one with the originals "same-1.jpg" and "wide.jpg" and their copies as
// matches, one without originals whose single entry holds six pictures.
class ResultWndFixture : public SelectionRunFixture {
protected:
    // The old factory is copied before its functions are overwritten through the reference,
    // because the destructor needs it.
    ResultWndFixture() {
        SResultPaneFactory& factory = SResultPaneFactory::Get();
        m_previousFactory = factory;
        // The window owns the pane; the fixture keeps a plain pointer to the one made last, which
        // must not be used after that window is gone.
        factory.Container = [this] {
            auto pane = std::make_unique<FakeContainer>(m_keepLog);
            m_container = pane.get();
            return pane;
        };
        factory.Originals = [this] {
            auto pane = std::make_unique<FakeOrgControl>(m_keepLog);
            m_list = pane.get();
            return pane;
        };
        factory.Viewer = [this] { return std::make_unique<FakeViewer>(m_keepLog); };
        factory.InfoStrip = [this] { return std::make_unique<FakeInfoStrip>(m_keepLog); };
        CTavoraDoc::Services().CreateResultWindow = [](CTavoraDoc& document) { return CResultWnd::Create(document); };
        // No slide show opens: the runner notes the files and arguments, and reads the idle locks
        // while the call is still running, since the count afterwards would not tell whether one
        // was held.
        m_previousSlideShow = CResultWnd::SetSlideShowRunner(
            [this](CTavoraDoc&, QWidget*, const std::vector<uint32_t>& files, int start, int flag1, int flag2) {
                m_slideShows.push_back(files);
                m_slideShowArgs = {start, flag1, flag2};
                m_locksDuringShow = IdleLocks();
            });
    }
    // The factory functions and the runner capture this fixture, so they have to be replaced
    // before it is gone. The modifier query is emptied so that one set by a test does not reach
    // the next.
    ~ResultWndFixture() override {
        SResultPaneFactory::Get() = m_previousFactory;
        CResultWnd::SetSlideShowRunner(m_previousSlideShow);
        CTavoraApp::SetModifierQuery({});
    }

    void SetUp() override {
        SelectionRunFixture::SetUp();
        MakePhotos();
    }

    // The name is looked up in the open database, so this works only after SetUp has made the
    // photos.
    STQFileDescriptor Original(const QString& name) {
        STQFileDescriptor file(FileId(name), 0);
        Engine().GetFileURI(file.Oid, file.URI);
        Engine().GetFileFolder(file.Oid, file.FolderOid);
        return file;
    }
    void AddEntry(CTQResultSet& set, uint32_t number, const STQFileDescriptor& original,
                  std::initializer_list<const char16_t*> matches) {
        STQResultSetEntry entry;
        entry.Number = number;
        entry.Original = original;
        for (const char16_t* name : matches)
            entry.Matches.push_back({FileId(QString::fromUtf16(name)), 0, 90.0});
        set.Properties().Entries.push_back(entry);
    }
    CTQResultSet WithOriginals() {
        CTQResultSet set;
        AddEntry(set, 1, Original(u"same-1.jpg"_qs), {u"same-2.jpg", u"same-3.jpg"});
        AddEntry(set, 2, Original(u"wide.jpg"_qs), {u"wide-half.jpg", u"wide-three-quarters.jpg"});
        return set;
    }
    // An empty descriptor as the original is what makes this a set without originals; its one
    // entry still has number 1.
    CTQResultSet WithoutOriginals() {
        CTQResultSet set;
        AddEntry(set, 1, STQFileDescriptor(),
                 {u"own-3.jpg", u"own-4.jpg", u"own-5.jpg", u"own-6.jpg", u"own-7.jpg", u"own-8.jpg"});
        return set;
    }
    // The window the document opens for the set, shown at a size of its own.
    CResultWnd* Open(const CTQResultSet& set) {
        // Gives null when the document opens no window or one of another class, which is why the
        // tests assert the result first.
        auto* client = dynamic_cast<CResultWndClient*>(m_document->OpenResultWindow(set, CTQSelector()));
        if (!client)
            return nullptr;
        CResultWnd& frame = client->Frame();
        frame.resize(800, 500);
        // Lets the pending layout and activation events run, so that a test finds the window in
        // its final state.
        QCoreApplication::processEvents();
        return &frame;
    }
    static QString Empty() { return u"0:"_qs; }

    // The panes share ownership of the log, so one that outlives the fixture can still write to
    // it. It has to be declared before m_log, which refers to its content.
    std::shared_ptr<SPaneLog> m_keepLog = std::make_shared<SPaneLog>();
    SPaneLog& m_log = *m_keepLog;
    FakeContainer* m_container = nullptr;
    FakeOrgControl* m_list = nullptr;
    std::vector<std::vector<uint32_t>> m_slideShows;
    std::array<int, 3> m_slideShowArgs = {};
    int32_t m_locksDuringShow = 0;

private:
    SResultPaneFactory m_previousFactory;
    CResultWnd::SlideShowRunner m_previousSlideShow;
};
