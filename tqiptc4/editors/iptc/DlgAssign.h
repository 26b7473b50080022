#pragma once

#include "KeyListBox.h"
#include "ResizableDialog.h"
#include "TQProperty.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <vector>

class CIPTC;

namespace tqeditors {

// "Choose Elements": the caller's entries of one dataset in a check list, narrowed by a
// filter as the user types (a pause of a quarter second refills the list), with the
// thesaurus at hand. OK gives every entry its check mark; entries the filter hides keep
// the caller's flag.
class CDlgAssign : public CResizableDialog {
public:
    static constexpr uint32_t TemplateId = 20003;
    enum EControl : uint32_t {
        IdOK = 1, IdCancel = 2, IdThesaurus = 3, IdList = 20015, IdSynonyms = 20038,
        IdFilter = 20107, IdFilterLabel = 20113, IdHelp = 57670,
    };
    static constexpr int FilterTimer = 1;
    static constexpr int FilterDelayMs = 250;

    struct SEntry {
        CTQProperty value;
        bool checked = false;
    };

    CDlgAssign(uint32_t dataset, std::vector<SEntry> entries, const QString& caption, bool synonymsOption,
               CIPTC* iptc, QWidget* parent);
    ~CDlgAssign() override;

    // Read by the caller after OK.
    const std::vector<SEntry>& Entries() const { return m_entries; }
    int m_nIncludeSynonyms = 1;

    void accept() override;
    void done(int result) override;
    void OnCommand(uint32_t id);
    // The timer's handler: the filter's pause is over.
    void OnTimer(int timer);

    CKeyListBox* List() { return &m_list; }
    QLineEdit* FilterEdit() { return &m_filter; }
    QCheckBox* SynonymsBox() { return &m_synonyms; }
    QTimer* Timer() { return &m_timer; }
    QPushButton* Button(uint32_t id);

protected:
    void OnInitDialog() override;

private:
    void BuildControls();
    void FillList();
    // The check marks of the lines into their entries.
    void TakeChecks();
    void ClearLines();
    void OnThesaurus();
    void AddEntries(const QList<CTQProperty>& userList);
    void CheckPicked(const QString& text);
    uint32_t NewNumber(size_t entry);

    uint32_t m_nDataset;
    std::vector<SEntry> m_entries;
    QString m_caption;
    bool m_bSynonymsOption;
    CIPTC* m_pIPTC;
    // The entry index: the positions of the entries of the lines numbered after the first
    // number, in the numbers' order (numbers are given out one after the other).
    std::vector<size_t> m_index;
    uint32_t m_nFirstNumber = 0;
    uint32_t m_nLastNumber = 0;

    QLabel m_filterLabel;
    QLineEdit m_filter;
    QCheckBox m_synonyms;
    CKeyListBox m_list;
    QPushButton m_ok;
    QPushButton m_cancel;
    QPushButton m_thesaurus;
    QPushButton m_help;
    QTimer m_timer;
};

} // namespace tqeditors
