#pragma once

#include "DialogBase.h"
#include "DlgAssign.h"
#include "TQProperty.h"
#include "editors/common/QLButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cstdint>
#include <unordered_set>
#include <vector>

class CIPTC;

namespace tqeditors {

class CPSIPTC;

// "Keyword Selection": the keywords a batch tool adds or removes, typed one by one or
// ticked in the keyword thesaurus (with their synonyms when asked), and whether letter
// case counts when they are compared with the files' keywords.
class CDlgToolDelKeywords : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 20015;
    enum EControl : uint32_t {
        IdOK = 1, IdCancel = 2, IdDrop = 20016, IdEdit = 20042, IdAdd = 20043, IdRemove = 20044,
        IdList = 20045, IdIgnoreCase = 20046, IdFromImages = 20050, IdHelp = 57670,
    };
    static constexpr uint32_t DropBitmap = 750;
    static constexpr uint32_t DropBitmapDisabled = 751;
    static constexpr uint32_t DsKeywords = 25;

    // The mode and the files are the caller's and change nothing here.
    CDlgToolDelKeywords(CPSIPTC* sheet, int mode, const std::vector<uint32_t>& files, QWidget* parent);

    void OnInitDialog() override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    void accept() override;
    void OnCommand(uint32_t id);

    // Read by the caller after OK.
    const std::vector<CTQProperty>& Keywords() const { return m_keywords; }
    int m_nIgnoreCase = 0;

    QListWidget* List() { return &m_list; }
    QLineEdit* Edit() { return &m_edit; }
    QCheckBox* IgnoreCaseBox() { return &m_ignoreCase; }
    QAbstractButton* Button(uint32_t id);

private:
    void BuildControls();
    void UpdateControls();
    int Selected() const;
    // The row of the line with exactly that text, or -1.
    int Find(const QString& text) const;
    // Puts the text in at its sorted place unless it is listed; its row.
    int Put(const QString& text);
    void OnAdd();
    void OnRemove();
    void OnThesaurus();
    void PutChosen(const std::vector<CDlgAssign::SEntry>& entries, bool withSynonyms, const CIPTC& record);

    CPSIPTC* m_pSheet;
    int m_nMode;
    std::vector<uint32_t> m_files;
    std::vector<CTQProperty> m_keywords;
    // The lines' texts: the chooser's many ticks are put in without a walk per line.
    std::unordered_set<QString> m_listed;

    QLabel m_prompt;
    QLineEdit m_edit;
    CQLButton m_drop;
    QListWidget m_list;
    QPushButton m_add;
    QPushButton m_remove;
    QCheckBox m_ignoreCase;
    QPushButton m_fromImages;
    QPushButton m_ok;
    QPushButton m_cancel;
    QPushButton m_help;
};

} // namespace tqeditors
