#pragma once

// The thumbnail window of ThumbWindowShellTest with a third folder ("more", three files), a
// fake metadata editor that answers the test's code with the test's list of written files,
// a fake import module whose stored options the test decides, and coach messages answered
// with OK. The window's parent shows its property panel.

#include "DlgPrompt.h"
#include "TQException.h"
#include "thumbs/ThumbWindowShellFixture.h"

#include <QDir>
#include <algorithm>
#include <map>
#include <memory>

// What the editor was made with and given.
struct SEditorCall {
    CThumbMetadataEditor::EKind Kind;
    std::vector<uint32_t> Files;
    uint32_t Current;
    CThumbMetadataEditor::SOptions Options;
    QString TemplateFolder;
    bool AsyncXMP;
};

class FakeMetadataEditor : public CThumbMetadataEditor {
public:
    struct SPlay {
        uint32_t answer = Closed;
        std::vector<uint32_t> changes;
        bool throws = false;
        std::vector<SEditorCall> calls;
        // The document's calls the editor saw while it ran.
        QStringList documentCalls;
    };
    FakeMetadataEditor(const SSetup& setup, SPlay& play, const QStringList& document)
        : m_setup(setup), m_play(play), m_document(document) {}

    uint32_t ShowEditor(const std::vector<uint32_t>& files, uint32_t current, std::vector<uint32_t>& changed,
                        const SOptions& options, QWidget*) override {
        m_play.calls.push_back({m_setup.Kind, files, current, options, m_setup.XMPTemplateFolder, m_setup.AsyncXMP});
        m_play.documentCalls = m_document;
        if (m_play.throws)
            throw CTQException(10035, 0, u"editor"_qs, 1, false);
        changed = m_play.changes;
        return m_play.answer;
    }

private:
    SSetup m_setup;
    SPlay& m_play;
    const QStringList& m_document;
};

class FakeImportModule : public CThumbImportModule {
public:
    struct SPlay {
        bool stored = true;
        QStringList steps;
    };
    FakeImportModule(EKind kind, const std::vector<uint32_t>& files, SPlay& play) : m_play(play) {
        m_play.steps << u"made %1 %2"_qs.arg(kind == EKind::IPTC ? u"IPTC"_qs : u"EXIF"_qs).arg(files.size());
    }
    bool LoadOptions() override {
        m_play.steps << u"load"_qs;
        return m_play.stored;
    }
    void SetFirstOption(int32_t value) override { m_play.steps << u"first %1"_qs.arg(value); }
    uint32_t Run() override {
        m_play.steps << u"run"_qs;
        return 10001;
    }

private:
    SPlay& m_play;
};

class ThumbWindowEditorsTest : public ThumbWindowShellTest {
protected:
    static constexpr int kMore = 3;

    void SetUp() override {
        ThumbWindowShellTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(QDir(m_moreRoot.Folder()).mkdir(u"more"_qs));
        CTQFolder more;
        ASSERT_EQ(m_engine.AddFolder(CTQURI(MorePath(), true), more), TQErr::Ok);
        m_moreFolder = more.Oid();
        for (int i = 0; i < kMore; ++i)
            m_more.push_back(Catalogue(MorePath(), m_moreFolder, kHere + kAway + i));
        m_previousPrompt = CDlgPrompt::SetRunner([this](CDlgPrompt&) {
            ++prompts;
            return IDOK;
        });
        m_window.makeEditor = [this](const CThumbMetadataEditor::SSetup& setup) {
            return std::make_unique<FakeMetadataEditor>(setup, editor, m_document.calls);
        };
        m_window.makeImport = [this](CThumbImportModule::EKind kind, const std::vector<uint32_t>& files) {
            return std::make_unique<FakeImportModule>(kind, files, import);
        };
        m_window.SetPanelOptions(150, 1, 0);
    }
    void TearDown() override {
        CDlgPrompt::SetRunner(m_previousPrompt);
        ThumbWindowShellTest::TearDown();
    }

    QString MorePath() const { return m_moreRoot.Folder() + u"/more"_qs; }
    // The writes of each folder's record so far, as the catalog logs them: the folder's
    // address followed by the catalog's source.
    std::map<uint32_t, int> FolderWrites() {
        std::map<uint32_t, int> writes;
        const QStringList lines = LogText().split(u'\n');
        for (const uint32_t oid : {m_folder, m_awayFolder, m_moreFolder}) {
            CTQFolder folder;
            EXPECT_EQ(m_engine.GetFolder(oid, folder), TQErr::Ok);
            const QString written = folder.URI().AsString() + u"  'tqcatalog("_qs;
            writes[oid] = int(std::count_if(lines.begin(), lines.end(),
                                            [&](const QString& line) { return line.contains(written); }));
        }
        return writes;
    }
    // Since the last call, each folder's record was written this often.
    std::map<uint32_t, int> NewWrites() {
        std::map<uint32_t, int> now = FolderWrites();
        std::map<uint32_t, int> added;
        for (const auto& [oid, count] : now)
            added[oid] = count - m_writes[oid];
        m_writes = now;
        return added;
    }
    std::map<uint32_t, int> Touches(int here, int away, int more) const {
        return {{m_folder, here}, {m_awayFolder, away}, {m_moreFolder, more}};
    }
    // A category window of the three folders' first files, all selected, the first focused.
    void ShowMixedSelection() {
        ShowCategory();
        m_window.SelectFiles({m_here[0], m_away[0]});
        m_window.FocusFile(m_here[0], false);
    }
    std::vector<uint32_t> ThreeFolders() const { return {m_here[0], m_away[0], m_more[0]}; }

    TempFolder m_moreRoot;
    std::vector<uint32_t> m_more;
    uint32_t m_moreFolder = 0;
    std::map<uint32_t, int> m_writes;
    FakeMetadataEditor::SPlay editor;
    FakeImportModule::SPlay import;
    int prompts = 0;
    CDlgPrompt::Runner m_previousPrompt;
};
