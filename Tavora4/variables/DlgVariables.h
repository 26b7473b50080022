#pragma once

#include "DialogBase.h"
#include "variables/TQVarTable.h"
#include "variables/VarDialogButtons.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

class CTQVar;

// The dialog "User Variables": the user adds, renames and deletes the user variables and
// types their values and descriptions. It works on a copy of the user table (the working
// table "TEMP") and writes it back only at OK, so Cancel leaves the user table as it was.
// The list shows the names without their "User." prefix; an item holds its variable's full
// name and the working table finds the variable, so no item points to a deleted one.
class CDlgVariables : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 2536;
    static constexpr uint32_t IdList = 14601;
    static constexpr uint32_t IdAdd = 14602;
    static constexpr uint32_t IdRename = 14603;
    static constexpr uint32_t IdDelete = 14604;
    static constexpr uint32_t IdValue = 14605;
    static constexpr uint32_t IdDescription = 14606;

    CDlgVariables(CTQVarTable* userTable, QWidget* parent);
    ~CDlgVariables() override;

    void OnInitDialog() override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;

    void OnAdd();
    // Starts editing the selected item's label.
    void OnRename();
    void OnDelete();
    // Saves the edits, then replaces the user table's variables with the working table's.
    void OnOK();

    // Both edits into the variable (the selected one when null): its value becomes the
    // value text, its description the description text.
    void SaveEdits(CTQVar* var = nullptr);
    // A finished label edit of item: true when the item takes the cleaned label.
    bool OnEndLabelEdit(QListWidgetItem* item, const QString& label);

    CTQVarTable& WorkingTable() { return m_working; }
    QListWidget& List() { return m_list; }
    QLineEdit& ValueEdit() { return m_valueEdit; }
    QPlainTextEdit& DescriptionEdit() { return m_descriptionEdit; }

protected:
    // The copy of a working variable that OK hands to the user table.
    virtual std::unique_ptr<CTQVar> MakeUserCopy(CTQVar& var);

private:
    class CItem;
    class CLabelDelegate;

    QListWidgetItem* SelectedItem() const;
    // The item's variable in the working table, null when it has none.
    CTQVar* VarOf(const QListWidgetItem* item);
    QListWidgetItem* ItemOfName(const QString& fullName) const;
    void AppendItem(const QString& fullName);
    void OnItemChanged(QListWidgetItem* current, QListWidgetItem* previous);
    void StartLabelEdit(const QString& fullName);
    QString NewVariableName() const;
    static void LogException(int line);

    CTQVarTable* m_userTable;
    CTQVarTable m_working{QStringLiteral("TEMP")};
    QString m_valueText;
    QString m_descriptionText;

    QVBoxLayout m_layout;
    QHBoxLayout m_listRow;
    QVBoxLayout m_listButtons;
    QHBoxLayout m_buttonRow;
    QLabel m_listLabel;
    QListWidget m_list;
    QPushButton m_add;
    QPushButton m_rename;
    QPushButton m_delete;
    QLabel m_valueLabel;
    QLineEdit m_valueEdit;
    QLabel m_descriptionLabel;
    QPlainTextEdit m_descriptionEdit;
    CVarDialogButtons m_buttons;
    std::unique_ptr<CLabelDelegate> m_delegate;
};
