#pragma once

#include "DialogBase.h"

#include <QString>
#include <cstdint>

class QLineEdit;
class QPushButton;

// "Create Persistant Selection": the name a result is kept under. The caller presets the
// proposed name and reads the name after IDOK.
class CDlgCreatePersSel : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 2619;
    enum : int32_t { IdOk = 1, IdCancel = 2, IdName = 1144 };

    explicit CDlgCreatePersSel(QWidget* parent = nullptr);
    ~CDlgCreatePersSel() override;

    // The proposed name into the field, selected whole.
    void OnInitDialog() override;
    void accept() override;
    // OK is enabled while the name is not empty.
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;

    QLineEdit* NameEdit() const { return m_edit; }
    QPushButton* OkButton() const { return m_ok; }

    QString m_strName;

private:
    QLineEdit* m_edit;
    QPushButton* m_ok;
};
