#pragma once

#include "DialogBase.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

class CTQXMP;

namespace tqeditors {

// Asks for the name and type of a new property in the namespace of the selected grid node
// and creates it in the XMP data with the value "Value". A name the toolkit refuses beeps
// and keeps the dialog open; accepted, the property exists.
class CDlgXMPAddElement : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 20024;
    enum EControl : uint32_t { IdName = 20099, IdNamespace = 20100, IdType = 20101 };
    // The property types, in the order of the type list.
    enum EType : int32_t { TypeNormal = 0, TypeAlt = 1, TypeBag = 2, TypeSeq = 3 };

    // The namespace and the selected row's path are UTF-8.
    CDlgXMPAddElement(const std::string& namespaceURI, const std::string& propertyPath, CTQXMP* xmp,
                      QWidget* parent);

    void OnInitDialog() override;
    // Creates the property; stays open when the toolkit refuses it.
    void accept() override;

    // The name after OK: trimmed, blanks and slashes made underscores.
    const QString& Name() const { return m_name; }
    int32_t TypeIndex() const { return m_typeIndex; }
    QComboBox* TypeList() { return &m_type; }
    QLineEdit* NameEdit() { return &m_nameEdit; }
    QLabel* NamespaceText() { return &m_namespaceText; }

    // What a refusal sounds like; tests count the beeps. An empty function goes back to
    // the system's beep.
    using Beeper = std::function<void()>;
    static void SetBeeper(Beeper beeper);

private:
    void BuildControls();
    static QString CleanName(const QString& typed);
    void CreateProperty() const;

    QComboBox m_type;
    QLineEdit m_nameEdit;
    QLabel m_namespaceText;
    QLabel m_typeLabel;
    QLabel m_nameLabel;
    QLabel m_note;
    QPushButton m_ok;
    QPushButton m_cancel;
    std::string m_namespaceURI;
    std::string m_propertyPath;
    QString m_name;
    int32_t m_typeIndex = TypeNormal;
    CTQXMP* m_xmp;
};

} // namespace tqeditors
