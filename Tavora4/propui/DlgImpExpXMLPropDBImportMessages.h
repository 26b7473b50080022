#pragma once

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <cstdint>

// The warnings and messages a property schema import reported, one to a line.
class CDlgImpExpXMLPropDBImportMessages : public QDialog {
public:
    static constexpr uint32_t TemplateId = 5070;
    enum EControl : uint32_t { IdClose = 1, IdMessages = 1144, IdHelp = 57670 };

    // messages must outlive the dialog.
    CDlgImpExpXMLPropDBImportMessages(const QStringList& messages, QWidget* parent);
    ~CDlgImpExpXMLPropDBImportMessages() override;

    // Shows the messages in the edit.
    void OnInitDialog();

    QPlainTextEdit& MessagesEdit() { return m_messages; }
    QPushButton& CloseButton() { return m_close; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    const QStringList& m_list;
    bool m_initialised = false;
    QLabel m_text;
    QPlainTextEdit m_messages;
    QPushButton m_close;
    QPushButton m_help;
};
