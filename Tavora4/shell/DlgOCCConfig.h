#pragma once

#include "DialogBase.h"

#include <cstdint>

class CTQBlobStore;
class IOneClickConfig;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TQDatabaseDocument;

// "Manage One-Click Configurations": lists the named sets of one-click buttons a database
// keeps, and loads one into the bar, overwrites one with the bar's buttons, deletes one or
// stores the bar's buttons under a new name.
class CDlgOCCConfig : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 6454;
    enum : int32_t {
        IdList = 8200, IdCurrent = 8201, IdNewName = 1144,
        IdDelete = 3, IdNew = 5, IdSave = 6, IdLoad = 7, IdHelp = 9,
    };
    // The configuration every database starts with; it cannot be deleted here.
    static constexpr uint32_t FirstOid = 1;

    CDlgOCCConfig(TQDatabaseDocument* document, IOneClickConfig* current, QWidget* parent = nullptr);
    ~CDlgOCCConfig() override;

    void OnInitDialog() override;

    void OnLoad();
    void OnSave();
    void OnDelete();
    void OnNew();

private:
    void CreateControls();
    void FillList();
    // The OID of the selected entry, 0 without a selection.
    uint32_t SelectedOid() const;
    void AddEntry(const QString& name, uint32_t oid);
    void UpdateButtons();

    TQDatabaseDocument* m_document;
    IOneClickConfig* m_current;
    QListWidget* m_list;
    QLabel* m_currentLabel;
    QLineEdit* m_newName;
    QPushButton* m_delete;
    QPushButton* m_new;
};
