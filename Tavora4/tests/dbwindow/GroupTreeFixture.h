/*
 * Runs a real category tree against a recording host and a real engine, so that a test can check
 * what the tree shows and what it asks of the program around it. A change made through the engine
 * reaches the relay as an event and goes on to the tree as a document hint; the tree's requests to
 * its host end up as text lines in the order they were made. SetUp builds the tree but leaves it
 * empty and hidden: a test adds its categories first and then calls Load.
 */
#pragma once

#include "KSWindowMessageEvent.h"
#include "TQEngineNotification.h"
#include "TQGroup.h"
#include "TQWinEngine.h"
#include "dbwindow/GroupTree.h"
#include "dbwindow/GroupTreeHost.h"
#include "dialogs/GroupDialogFixture.h"
#include "res/Tavora4Strings.h"
#include "shell/DocHint.h"

#include <QApplication>
#include <QStringList>
#include <map>
#include <memory>

// The tree's host: every call to the document, the frame and the other parts of the
// program recorded as a line; answers chosen by the test.
class RecordingGroupTreeHost : public IGroupTreeHost {
public:
    CTQWinEngine* Engine() override { return engine; }
    bool CanModify() override { return canModify; }
    bool IsIdleLocked() override { return idleLocked; }
    bool ShowsInfoTips() override { return infoTips; }
    void ShowCategory(uint32_t category) override { calls << u"ShowCategory %1"_qs.arg(category); }
    void ShowCategoryInView(uint32_t category) override { calls << u"ShowCategoryInView %1"_qs.arg(category); }
    void GotoFolder(uint32_t folder, uint32_t file) override { calls << u"GotoFolder %1 %2"_qs.arg(folder).arg(file); }
    void SetAccelTable(uint32_t id) override { calls << u"SetAccelTable %1"_qs.arg(id); }
    void ClearAccelTable() override { calls << u"ClearAccelTable"_qs; }
    void PostMainCommand(uint32_t id) override { calls << u"PostMainCommand %1"_qs.arg(id); }
    void SetStatusText(const QString& text) override { calls << u"status %1"_qs.arg(text); }
    void BeginProgress(int count) override { calls << u"BeginProgress %1"_qs.arg(count); }
    // Leaves no line, so the recorded calls show where progress begins and ends but not its steps.
    void SetProgress(int) override {}
    void EndProgress() override { calls << u"EndProgress"_qs; }
    uint32_t LastCategory() override { return last; }
    void SetLastCategory(uint32_t category) override { last = category; }
    void ShowCoachMessage(uint32_t id) override { calls << u"coach %1"_qs.arg(id); }
    bool AskCoachYesNo(uint32_t id) override {
        // Recorded before the answer is given, so the line is there for a No as well.
        calls << u"ask %1"_qs.arg(id);
        return coachYes;
    }
    void RunModule(int module, uint32_t object, const std::vector<uint32_t>& files) override {
        // Only the number of files is kept: module 2 on object 5 with three files gives "module 2
        // 5 3".
        calls << u"module %1 %2 %3"_qs.arg(module).arg(object).arg(files.size());
    }
    void RunSelection(const std::vector<uint32_t>& files) override {
        calls << u"selection %1"_qs.arg(files.size());
    }
    bool HasSlideShow() override { return slideShow; }
    bool HasReviewer() override { return reviewer; }
    void RunSlideShow(const std::vector<uint32_t>& files, QWidget* owner) override {
        // The last number tells whether an owner window was passed: files 4 and 7 with an owner
        // give "slideshow 4,7 1".
        calls << u"slideshow %1 %2"_qs.arg(Oids(files)).arg(owner != nullptr);
    }
    void RunReviewer(const std::vector<uint32_t>& files, QWidget* owner) override {
        calls << u"review %1 %2"_qs.arg(Oids(files)).arg(owner != nullptr);
    }
    void RunSmartRename(uint32_t category, const std::vector<uint32_t>& files, QWidget* parent) override {
        calls << u"rename %1 %2 %3"_qs.arg(category).arg(Oids(files)).arg(parent != nullptr);
    }
    void RunImportExportDialog(uint32_t category) override { calls << u"importexport %1"_qs.arg(category); }
    void RefreshXmpCache(uint32_t category) override { calls << u"xmp %1"_qs.arg(category); }
    uint32_t FindCategory() override { return found; }
    void EditSplashers() override { calls << u"splashers"_qs; }
    bool EditCategoryProperties(uint32_t category) override {
        calls << u"properties %1"_qs.arg(category);
        return propertiesOk;
    }
    CTQScriptManager* ScriptManager() override { return scripts; }
    std::shared_ptr<void> OpenWaitDialog(const QString& caption) override {
        calls << u"wait %1"_qs.arg(caption);
        return nullptr;
    }
    uint32_t AskCategoryOperation(uint32_t allowed, QWidget*) override {
        // The line holds the offered operations as one number. The answer goes back as the test
        // set it, without a check against that number.
        calls << u"operation %1"_qs.arg(allowed);
        return operation;
    }
    QObject* CategoryFilesWindow(uint32_t category) override {
        // Any category other than filesCategory has no window here, so a test must set both fields
        // to name the thumbnails a drag can come from.
        return category == filesCategory ? filesWindow : nullptr;
    }

    static QString Oids(const std::vector<uint32_t>& files) {
        QStringList oids;
        for (uint32_t oid : files)
            oids << QString::number(oid);
        return oids.join(u',');
    }

    CTQWinEngine* engine = nullptr;
    bool propertiesOk = false;
    // Whether the program provides the slide show and the reviewer.
    bool slideShow = true;
    bool reviewer = true;
    CTQScriptManager* scripts = nullptr;
    bool canModify = true;
    bool idleLocked = false;
    bool infoTips = true;
    bool coachYes = true;
    uint32_t last = 0;
    uint32_t found = 0;
    // The operation dialog's answer, and the thumbnail window of the category the right
    // pane shows.
    uint32_t operation = 0;
    uint32_t filesCategory = 0;
    QObject* filesWindow = nullptr;
    // Grows through the whole test; clear it between cases that look for the same line.
    QStringList calls;
};

// The document's part: each engine notification handed to the tree as hint 3.
class GroupTreeRelay : public QObject {
public:
    bool event(QEvent* e) override {
        // The type is compared first because the static_cast below checks nothing itself.
        if (e->type() != KSWindowMessageEvent::EventType())
            return QObject::event(e);
        auto* message = static_cast<KSWindowMessageEvent*>(e);
        const auto* record = reinterpret_cast<const STQEngineNotification*>(message->LParam());
        CDocHint hint;
        hint.Class = int32_t(record->Code);
        hint.Code = int32_t(record->Value1);
        hint.Id = record->Value2;
        // Points into the sender's record, and the hint itself is a local, so the tree must be
        // done with both when OnDocumentUpdate returns.
        hint.Text = &record->Text;
        if (tree)
            tree->OnDocumentUpdate(3, &hint);
        // The message counts as handled even while no tree is set.
        message->SetReply(1);
        return true;
    }
    CGroupTree* tree = nullptr;
};

// A database with three files, a shown tree over it, the engine's notifications relayed to
// the tree, and every evaluation of a category counted by OID.
class GroupTreeTest : public GroupDialogTest {
protected:
    void SetUp() override {
        GroupDialogTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it has to be
        // looked for here before the engine is used.
        if (HasFatalFailure())
            return;
        RegisterTavora4Strings();
        CTQProfile::WriteInt(u"Settings\\GroupTree"_qs, u"ShowSums"_qs, 0);
        m_files = AddFiles(3);
        m_host.engine = &m_engine;
        m_tree = std::make_unique<CGroupTree>(m_host);
        // Counts first, then evaluates for real, so results stay genuine. A category that was
        // never evaluated has no entry in the map.
        m_tree->SetEvaluator([this](const CTQGroup& group, CBitVector& files) {
            ++m_evaluations[group.Oid()];
            return group.Calculate(&m_engine.Catalog(), files);
        });
        m_tree->resize(320, 480);
        // The relay knows its tree before the engine knows the relay, and the files were added
        // earlier, so their notifications do not pass through it.
        m_relay.tree = m_tree.get();
        m_engine.SetNotifyCallbackWindow(&m_relay, 0);
    }
    void TearDown() override {
        // Reverse order of SetUp: the engine stops notifying before the relay loses its tree and
        // the tree is destroyed.
        m_engine.SetNotifyCallbackWindow(nullptr, 0);
        m_relay.tree = nullptr;
        m_tree.reset();
        GroupDialogTest::TearDown();
    }

    void Load() {
        m_tree->show();
        // A failure here only leaves Load, and the calling test goes on unless it checks for it.
        ASSERT_TRUE(m_tree->LoadTree(&m_engine));
        // Items below a collapsed parent have no visible rectangle, so nested categories could not
        // be aimed at without this.
        m_tree->expandAll();
    }
    QTreeWidgetItem* Item(uint32_t oid) { return oid == CGroupTree::AllImages ? m_tree->RootItem() : m_tree->FindCategoryItem(oid); }
    QString Text(uint32_t oid) {
        QTreeWidgetItem* item = Item(oid);
        return item ? item->text(0) : u"<none>"_qs;
    }
    int Image(uint32_t oid) {
        QTreeWidgetItem* item = Item(oid);
        return item ? item->data(0, CGroupTree::ImageRole).toInt() : -1;
    }
    // The names of the item's children in tree order.
    QStringList ChildNames(QTreeWidgetItem* item) {
        QStringList names;
        // A null item gives an empty list. The names come from the category whose OID the item
        // stores, not from the item's displayed text.
        for (int i = 0; item && i < item->childCount(); ++i)
            names << Category(item->child(i)->data(0, Qt::UserRole).toUInt()).Name();
        return names;
    }
    // Returns the first match in the engine's order, so a name used under two parents is
    // ambiguous; 0 means that no category has it.
    uint32_t OidNamed(const QString& name) {
        std::vector<uint32_t> oids;
        m_engine.GetGroups(oids);
        for (uint32_t oid : oids)
            if (Category(oid).Name() == name)
                return oid;
        return 0;
    }
    void Repaint() {
        // Paints at once; the events handled afterwards include those posted during painting.
        m_tree->viewport()->repaint();
        QApplication::processEvents();
    }

    std::vector<uint32_t> m_files;
    // Declared before m_tree, which is built on it: members are destroyed in reverse order, so the
    // host outlives the tree.
    RecordingGroupTreeHost m_host;
    std::unique_ptr<CGroupTree> m_tree;
    GroupTreeRelay m_relay;
    std::map<uint32_t, int> m_evaluations;
};
