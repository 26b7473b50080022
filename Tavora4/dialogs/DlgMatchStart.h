#pragma once

#include "DialogBase.h"

#include <cstdint>
#include <memory>

class CSelTemplateAccess;
class CTQWinEngine;
class QComboBox;
class QLabel;
class QPushButton;

// "Run Selection": a stored selection template, a new interactive selection or the current
// settings, run at once or edited first in the selection builder. After IDOK the caller
// reads the action, the template id and the source.
class CDlgMatchStart : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 722;
    static constexpr uint32_t BitmapId = 722;
    enum : int32_t {
        IdCancel = 2, IdEdit = 907, IdRun = 1165, IdTemplates = 1166, IdNoOriginalsText = 8029,
        IdNoOriginalsIcon = 8030,
    };
    enum EAction : int32_t { ActionNone = 0, ActionRun = 1, ActionEdit = 2 };
    enum ESource : int32_t { SourceNew = 0, SourceCurrent = 1, SourceTemplate = 2 };
    // The images of the list: a template, one that needs original images, a fixed entry.
    enum : int { ImageTemplate = 0, ImageNeedsOriginals = 1, ImageFixed = 2 };

    CDlgMatchStart(CTQWinEngine& engine, bool originalsAvailable, bool offerCurrent, QWidget* parent = nullptr);
    // The same over access, which tests give failures.
    CDlgMatchStart(std::unique_ptr<CSelTemplateAccess> access, bool originalsAvailable, bool offerCurrent,
                   QWidget* parent = nullptr);
    ~CDlgMatchStart() override;

    // Fills the list; a template list or a template that cannot be read is reported and
    // ends the dialog with IDCANCEL.
    void OnInitDialog() override;

    int32_t m_nAction = ActionNone;
    uint32_t m_nTemplateId = 0;
    int32_t m_nSource = SourceNew;

private:
    void CreateControls();
    bool FillList();
    void SelectInitialEntry();
    void UpdateRunButton();
    // Stores the choice as the last used template, sets the results and ends with IDOK.
    void Finish(EAction action);
    void StoreLastTemplate() const;
    int NewSelectionIndex() const { return m_bOfferCurrent ? 1 : 0; }
    void EndWithCancel();

    std::unique_ptr<CSelTemplateAccess> m_access;
    bool m_bOriginals;
    bool m_bOfferCurrent;
    QComboBox* m_list;
    QLabel* m_warningText;
    QLabel* m_warningIcon;
    QPushButton* m_run;
    QPushButton* m_edit;
    QPushButton* m_cancel;
};
