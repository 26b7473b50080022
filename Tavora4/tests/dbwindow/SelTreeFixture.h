#pragma once

#include "EngineHintRelay.h"
#include "FakeSelTreeHost.h"
#include "KSWindowMessageEvent.h"
#include "TQCmdUI.h"
#include "TQEngineNotification.h"
#include "TQPersistantSelection.h"
#include "TQSelector.h"
#include "TQWinEngine.h"
#include "dbwindow/SelTree.h"
#include "dialogs/GroupDialogFixture.h"
#include "document/FakeResultWindow.h"
#include "res/Tavora4Strings.h"
#include "shell/DocHint.h"
#include "shell/ResultHistory.h"

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <functional>
#include <memory>

// A database with three files, templates and stored results made through the engine, the
// engine's notifications relayed to a shown tree, a result history of the test's own, and
// every message box recorded and answered as the test says.
class SelTreeTest : public GroupDialogTest {
protected:
    void SetUp() override {
        GroupDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterTavora4Strings();
        m_previous = TQMessageBox::SetHandler([this](const QString& text, uint32_t style, uint32_t help) {
            m_boxes.push_back({text, style, help});
            return m_answer;
        });
        m_files = AddFiles(3);
        m_host.engine = &m_engine;
        m_host.history = &m_history;
        m_tree = std::make_unique<CSelTree>(m_host);
        m_tree->resize(320, 480);
        m_engine.SetNotifyCallbackWindow(&m_relay, 0);
    }
    void TearDown() override {
        m_engine.SetNotifyCallbackWindow(nullptr, 0);
        m_tree.reset();
        TQMessageBox::SetHandler(m_previous);
        GroupDialogTest::TearDown();
    }

    void Load() {
        m_tree->show();
        ASSERT_TRUE(m_tree->LoadState());
        m_host.calls.clear();
    }
    uint32_t AddTemplate(const QString& name, bool needsImages = false) {
        CTQSelector selector;
        selector.Properties().Name = name;
        selector.Properties().NeedsOriginals = needsImages;
        EXPECT_EQ(m_engine.AddSelectionTemplate(selector), TQErr::Ok);
        return selector.Oid();
    }
    // A stored result with one entry per file, the first file its original.
    uint32_t AddResult(const QString& name, size_t files, bool dirty = false) {
        CTQPersistantSelection selection;
        selection.Properties().Name = name;
        selection.SetDirty(dirty);
        for (size_t i = 0; i < files; ++i) {
            STQResultSetEntry entry;
            entry.Number = uint32_t(i + 1);
            entry.Original.Oid = m_files.at(i % m_files.size());
            entry.Matches.push_back({m_files.at(i % m_files.size()), m_folder, 100.0});
            selection.Properties().ResultSet.Properties().Entries.push_back(entry);
        }
        EXPECT_EQ(m_engine.AddPersSel(selection), TQErr::Ok);
        return selection.Oid();
    }
    CTQSelector Template(uint32_t oid) {
        CTQSelector selector;
        EXPECT_EQ(m_engine.GetSelectionTemplate(oid, selector), TQErr::Ok);
        return selector;
    }
    // The engine's own changes, made without the tree hearing of them.
    template <class F>
    void Behind(F&& change) {
        m_engine.SetNotifyCallbackWindow(nullptr, 0);
        change();
        m_engine.SetNotifyCallbackWindow(&m_relay, 0);
    }
    static QStringList Texts(const QTreeWidgetItem* parent) {
        QStringList texts;
        for (int i = 0; parent && i < parent->childCount(); ++i)
            texts << parent->child(i)->text(0);
        return texts;
    }
    QTreeWidgetItem* Child(const QTreeWidgetItem* parent, uint32_t data) { return m_tree->FindChildByData(parent, data); }
    static int Image(const QTreeWidgetItem* item) { return item ? item->data(0, CSelTree::ImageRole).toInt() : -1; }
    static bool Bold(const QTreeWidgetItem* item) { return item && item->font(0).bold(); }
    bool Enabled(uint32_t id) {
        CCmdUI ui;
        ui.m_nID = id;
        m_tree->UpdateCommand(id, ui);
        return ui.IsEnabled();
    }
    QString CommandText(uint32_t id) {
        CCmdUI ui;
        ui.m_nID = id;
        m_tree->UpdateCommand(id, ui);
        return ui.Text();
    }
    void Select(QTreeWidgetItem* item) { m_tree->setCurrentItem(item); }
    // The command is offered on the item and asks the document for just the call.
    void ExpectCall(QTreeWidgetItem* item, uint32_t command, const QString& call) {
        SCOPED_TRACE(call.toStdString());
        Select(item);
        m_host.calls.clear();
        EXPECT_TRUE(Enabled(command));
        m_tree->RunCommand(command);
        EXPECT_EQ(m_host.calls, QStringList{call});
    }
    // Types the text into the open editor and ends the edit with the key.
    void FinishEdit(const QString& text, int key = Qt::Key_Return) {
        QLineEdit* editor = m_tree->LabelEditor();
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(editor, &press);
        QApplication::processEvents();
    }
    // A history entry of a run with its window, or without when window is null.
    int32_t AddHistoryEntry(const QString& name, QWidget* window) {
        return m_history.AddResult(name, CTQResultSet(), CTQSelector(), window);
    }
    void Hint(intptr_t hint, int32_t code = 0, uint32_t id = 0, int32_t objectClass = 0) {
        CDocHint object;
        object.Class = objectClass;
        object.Code = code;
        object.Id = id;
        m_tree->OnDocumentUpdate(hint, &object);
    }
    // The posted work of the notifications and of what they start.
    static void Settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    QStringList BoxTexts() const {
        QStringList texts;
        for (const SShownBox& box : m_boxes)
            texts << box.text;
        return texts;
    }

    std::vector<uint32_t> m_files;
    FakeSelTreeHost m_host;
    CResultHistory m_history{nullptr};
    std::unique_ptr<CSelTree> m_tree;
    // The document's part: each engine notification handed on as the hint 3 that the
    // document's views get.
    EngineHintRelay m_relay{[this](const STQEngineNotification&, const CDocHint& hint) {
        m_tree->OnDocumentUpdate(3, &hint);
    }};
    int m_answer = IDYES;

private:
    TQMessageBox::Handler m_previous;
};
