#pragma once

#include "DialogBase.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <cstdint>

// Asks for the name and the data type of one property. The caller presets both, runs the
// dialog and reads them back after IDOK; the type index is the position in the list, so
// type index + 1 is the property's value type. OK stays disabled until the user changes
// the name or confirms a type, and then while the name is not empty; a name longer than
// the limit is refused on OK. Which characters a name may hold is the caller's business.
class CDlgAddProperty : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 134;
    static constexpr int MaxNameLength = 32;
    static constexpr uint32_t NameTooLong = 23901;
    enum EControl : uint32_t { IdName = 1105, IdType = 1103, IdHelp = 9 };

    explicit CDlgAddProperty(QWidget* parent = nullptr);
    ~CDlgAddProperty() override;

    void OnInitDialog() override;
    void accept() override;
    // Cancel, Escape and closing the window end with IDCANCEL.
    void reject() override;

    QLineEdit& NameEdit() { return m_nameEdit; }
    QComboBox& TypeList() { return m_typeList; }
    QPushButton& OkButton() { return m_ok; }
    QPushButton& HelpButton() { return m_help; }

    QString m_strName;
    int32_t m_nType = 0;

private:
    void UpdateOk();

    QLabel m_nameLabel;
    QLineEdit m_nameEdit;
    QLabel m_typeLabel;
    QComboBox m_typeList;
    QLabel m_note;
    QPushButton m_ok;
    QPushButton m_cancel;
    QPushButton m_help;
};
