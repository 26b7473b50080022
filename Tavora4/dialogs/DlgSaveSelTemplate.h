#pragma once

#include "DialogBase.h"
#include "TQSelector.h"

#include <cstdint>
#include <memory>
#include <optional>

class CSelTemplateAccess;
class CTQWinEngine;
class QComboBox;
class QPushButton;

// "Save Selection Template": stores the selector behind a result as a named template, new
// or over a stored one. The selector is the caller's and changes in place: after IDOK it
// carries the template's name and id; after a failure it is as it was.
class CDlgSaveSelTemplate : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 725;
    static constexpr uint32_t BitmapId = 722;
    enum : int32_t { IdSave = 1, IdCancel = 2, IdTemplates = 1174 };
    // Names longer than this are refused as invalid: the list and the builder show names,
    // not pages of text.
    static constexpr int MaxNameLength = 255;

    CDlgSaveSelTemplate(CTQWinEngine& engine, CTQSelector& selector, QWidget* parent = nullptr);
    // The same over access, which tests give failures.
    CDlgSaveSelTemplate(std::unique_ptr<CSelTemplateAccess> access, CTQSelector& selector,
                        QWidget* parent = nullptr);
    ~CDlgSaveSelTemplate() override;

    void OnInitDialog() override;
    // Save: over the entry the name picks (asking first unless it is the selector's own
    // template) or as a new template; stays open on a declined overwrite or an invalid
    // name, ends with IDCANCEL when writing fails.
    void accept() override;

    QComboBox* TemplateList() const { return m_list; }

private:
    enum class EOutcome { Stay, Saved, Failed };

    void CreateControls();
    bool FillList();
    void UpdateSaveButton();
    EOutcome Save(const QString& name);
    EOutcome SaveOverEntry(int entry);
    EOutcome SaveUnderNewName(const QString& name);
    // The id of the stored template named exactly name, 0 without one; a failed read in code.
    uint32_t FindStoredTemplate(const QString& name, uint32_t& code) const;
    bool ConfirmOverwrite() const;
    EOutcome Write(bool add);
    // The selector as Save found it, and the code's message; the dialog ends with IDCANCEL.
    EOutcome Fail(uint32_t code, int line);
    void EndWithCancel();

    std::unique_ptr<CSelTemplateAccess> m_access;
    CTQSelector& m_selector;
    std::optional<CTQSelector> m_copy;
    QComboBox* m_list;
    QPushButton* m_save;
    QPushButton* m_cancel;
};
