#pragma once

#include "DialogBase.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <cstdint>

class CTQXMP;

namespace tqeditors {

// Asks for a language, chosen from the list or typed as a tag, and a text; the grid then
// adds that language alternative. The list opens at the language chosen last.
class CDlgAddLang : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 20025;
    enum EControl : uint32_t { IdLanguage = 20102, IdValue = 20103 };

    CDlgAddLang(const QString& namespaceText, const QString& propertyPath, CTQXMP* xmp,
                QWidget* parent);
    // Keeps the index of the language chosen as "LastLang" (-1 for a typed tag).
    ~CDlgAddLang() override;

    void OnInitDialog() override;
    void accept() override;

    const QString& Value() const { return m_value; }
    int32_t LanguageIndex() const { return m_languageIndex; }
    const QString& LanguageCode() const { return m_languageCode; }
    // Both emptied; for a code, specific is the code and generic the part before a "-"
    // after its first character.
    void GetLanguageParts(QString& generic, QString& specific) const;

    QComboBox* LanguageList() { return &m_language; }
    QLineEdit* ValueEdit() { return &m_valueEdit; }

private:
    void BuildControls();

    QLineEdit m_valueEdit;
    QComboBox m_language;
    QLabel m_languageLabel;
    QLabel m_valueLabel;
    QPushButton m_ok;
    QPushButton m_cancel;
    QString m_value;
    int32_t m_languageIndex = -1;
    QString m_languageCode;
    QString m_namespaceText;
    QString m_propertyPath;
    CTQXMP* m_xmp;
};

} // namespace tqeditors
