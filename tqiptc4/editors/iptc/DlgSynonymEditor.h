#pragma once

#include "DialogBase.h"
#include "SynTreeCtrl.h"
#include "TQIPTC.h"

#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdint>
#include <memory>

class QTreeWidgetItem;

namespace tqeditors {

// "Synonym Editor": the synonyms of a dataset's terms as a tree, where synonyms are
// added, renamed and deleted, terms renamed, and labels searched as the user types. OK
// writes the tree into the caller's map when anything changed; terms that end up with
// one label share their synonyms.
class CDlgSynonymEditor : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 20005;
    enum EControl : uint32_t {
        IdOK = 1, IdCancel = 2, IdTree = 20027, IdAdd = 20028, IdDelete = 20029, IdEdit = 20030,
        IdCollapse = 20031, IdExpand = 20032, IdSearch = 20033, IdNext = 20037, IdHelp = 57670,
    };
    static constexpr uint32_t Bitmap = 20006;
    // "Loading synonym list..."
    static constexpr uint32_t LoadingText = 302;
    // Above this many terms, loading shows its progress.
    static constexpr int ProgressTerms = 1000;
    static constexpr int SearchDelayMs = 250;
    // The item data of terms and synonyms.
    enum EKind { KindTerm = 0, KindSynonym = 1 };

    CDlgSynonymEditor(CIPTC::SynonymMap* synonyms, QWidget* parent);

    void OnInitDialog() override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    void accept() override;
    void reject() override;
    void OnCommand(uint32_t id);
    // The tree's keys: 0 Edit, 1 Add, 2 Delete.
    void OnTreeKey(int code);

    bool IsModified() const { return m_bModified; }
    CSynTreeCtrl* Tree() { return &m_tree; }
    QLineEdit* SearchEdit() { return &m_search; }
    QPushButton* Button(uint32_t id);
    QTimer* SearchTimer() { return &m_timer; }

    static int Kind(const QTreeWidgetItem* item);

private:
    void BuildControls();
    void Load();
    std::unique_ptr<QTreeWidgetItem> MakeItem(const QString& text, int kind) const;
    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnNext();
    void BeginLabelEdit(QTreeWidgetItem* item);
    void Touch();
    bool IsEditableSynonym() const;

    CIPTC::SynonymMap* m_pSynonyms;
    CSynTreeCtrl m_tree;
    QLineEdit m_search;
    QPushButton m_next;
    QPushButton m_edit;
    QPushButton m_expand;
    QPushButton m_delete;
    QPushButton m_collapse;
    QPushButton m_add;
    QPushButton m_ok;
    QPushButton m_cancel;
    QPushButton m_help;
    QIcon m_images[2];
    QTimer m_timer;
    QTreeWidgetItem* m_pSearchPos = nullptr;
    bool m_bModified = false;
};

} // namespace tqeditors
