#pragma once

#include <QPointer>
#include <QPushButton>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The small button beside a text field that inserts a variable: a click opens the variable
// list, puts the chosen variable as "{name}" into the field at the text cursor or over the
// selection, and tells the parent through "Tavora_TQVarButton_Notify". In the alternate
// mode the button shows a second picture and a click only tells the parent.
class CTQVarButton : public QPushButton {
public:
    // Answers in place of the variable list (tests): the chosen name, empty for Cancel.
    using PickHook = std::function<std::optional<QString>(bool copyMode,
                                                          const std::vector<QString>& excluded)>;

    explicit CTQVarButton(QWidget* parent = nullptr);
    ~CTQVarButton() override;

    // The registered message the parent receives: wParam the button's control id, lParam 1.
    static uint32_t NotifyMessage();
    // Installs the hook, returning the previous one.
    static PickHook SetPickHook(PickHook hook);

    // The text field the variables go into: a QLineEdit, QPlainTextEdit or QTextEdit.
    void SetEditTarget(QWidget* edit);
    // Shows or hides a variable table in the list; a hidden name is kept once.
    void ShowVariable(const QString& table, bool show);
    const std::vector<QString>& GetExcludedTables() const { return m_excludedTables; }
    // Switches the picture at once; in the alternate mode a click only tells the parent.
    void SetAlternateMode(bool alternate);
    bool IsAlternateMode() const { return m_bAlternateMode; }

    // A click: the parent's reply to the notification, 0 when the list was cancelled.
    intptr_t OnClicked();

    // Handed to the variable list: the list copies the reference to the clipboard too.
    bool m_bCopyMode = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<QString> PickVariable();
    void InsertReference(const QString& reference);

    QPointer<QWidget> m_pEdit;
    // A one-line edit drops its selection when the click takes its focus: the selection
    // (start, length) it had then.
    std::optional<std::pair<int, int>> m_lineSelection;
    std::vector<QString> m_excludedTables;
    bool m_bAlternateMode = false;
};
