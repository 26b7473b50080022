#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <cstdint>

class CTQWinEngine;

// "Add Category": asks for the name of a new category below a parent. OK is enabled only
// for a name the engine accepts there. The caller sets engine, parent and the proposed
// name before the run and reads the name (as typed, not trimmed) after OK.
class CDlgGroupAsignmentNew : public QDialog {
public:
    static constexpr uint32_t TemplateId = 6408;
    enum EControl : uint32_t { IdOk = 1, IdCancel = 2, IdName = 1144 };

    explicit CDlgGroupAsignmentNew(QWidget* parent = nullptr);
    ~CDlgGroupAsignmentNew() override;

    void accept() override;

    QLineEdit& NameEdit() { return m_edit; }
    QPushButton& OkButton() { return m_ok; }

    CTQWinEngine* m_pEngine = nullptr;
    // 0 for a top-level category.
    uint32_t m_nParent = 0;
    QString m_strName;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnNameChanged();

    QLabel m_label;
    QLineEdit m_edit;
    QPushButton m_ok;
    QPushButton m_cancel;
};
