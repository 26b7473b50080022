#pragma once

#include "DialogBase.h"
#include "ResortListBox.h"
#include "TQIPTC.h"
#include "TQProperty.h"

#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QString>
#include <cstdint>
#include <unordered_set>

namespace tqeditors {

// "Thesaurus Manager": the preset entries of one IPTC text field are added, renamed,
// deleted, moved, sorted, cleaned up and capitalised, and one of them is picked for the
// field. With the field's synonym map, the entries' terms follow the renames and deletions;
// the map changes in a copy that reaches the caller's map only with OK.
class CDlgIPTCTextPreset : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 132;
    enum EControl : uint32_t {
        IdOK = 1, IdCancel = 2, IdDelete = 1002, IdList = 1029, IdEdit = 1032, IdAdd = 1034,
        IdUpdate = 1037, IdSynonymsLabel = 20036, IdEditSynonyms = 20035, IdUp = CResortListBox::IdUp,
        IdDown = CResortListBox::IdDown, IdReorder = 20069, IdHelp = 57670,
    };
    // "The cleanup has removed %lu item(s)."
    static constexpr uint32_t CleanupReport = 5010;

    // The flag is the callers' and changes nothing here.
    CDlgIPTCTextPreset(const QList<CTQProperty>& entries, const QString& text, bool flag,
                       CIPTC::SynonymMap* synonyms, QWidget* parent);

    void OnInitDialog() override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    // Takes the picked text and the entries, and hands the synonyms to the caller's map.
    void accept() override;
    // Carries out a command of the dialog's buttons and keys.
    void OnCommand(uint32_t id);

    const QString& GetText() const { return m_text; }
    const QList<CTQProperty>& GetEntries() const { return m_entries; }
    bool IsListChanged() const { return m_bListChanged; }
    bool IsPickedByDoubleClick() const { return m_bPickedByDoubleClick; }
    // The synonym map as the dialog has it (empty without one).
    const CIPTC::SynonymMap& GetSynonyms() const { return m_synonyms; }

    CResortListBox* List() { return &m_list; }
    QLineEdit* Edit() { return &m_edit; }
    QPushButton* Button(uint32_t id);

protected:
    bool event(QEvent* event) override;

private:
    void BuildControls();
    void UpdateControls();
    int Selected() const;
    void Select(int row);
    bool IsListed(const QString& text) const;
    int FindListed(const QString& text) const;
    void Listed(const QString& text);
    void Unlisted();
    void Refill(const QStringList& texts);
    QStringList Texts() const;
    static CTQProperty Term(const QString& text);
    bool UpdateEnabled(uint32_t id, bool& enabled) const;

    void OnAdd();
    void OnUpdate();
    void OnDelete();
    void OnMove(int step);
    void OnEditSynonyms();
    void OnReorder();

    CIPTC::SynonymMap* m_pCallerSynonyms;
    CIPTC::SynonymMap m_synonyms;
    QString m_text;
    QList<CTQProperty> m_entries;
    bool m_bListChanged = false;
    bool m_bPickedByDoubleClick = false;
    // The listed texts folded to one letter case: Add's state is asked before every input
    // event, and must not walk the whole list. Made when first asked after a change that
    // may have removed a text, so that a bulk action does not fold what the next replaces.
    mutable std::unordered_set<QString> m_folded;
    mutable bool m_bFolded = false;

    QLabel m_available;
    QLabel m_hint;
    QLabel m_editLabel;
    QLabel m_synonymsLabel;
    CResortListBox m_list;
    QLineEdit m_edit;
    QPushButton m_add;
    QPushButton m_update;
    QPushButton m_delete;
    QPushButton m_up;
    QPushButton m_down;
    QPushButton m_editSynonyms;
    QPushButton m_reorder;
    QPushButton m_ok;
    QPushButton m_cancel;
    QPushButton m_help;
};

} // namespace tqeditors
