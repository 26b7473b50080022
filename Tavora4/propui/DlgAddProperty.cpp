/*
 * Builds a small fixed dialog that edits one property's name and type. The constructor lays out
 * and wires the controls, OnInitDialog copies the caller's presets into them, and accept copies
 * them back once the name passes the length check. OK is driven by user edits through UpdateOk, so
 * the order of steps in OnInitDialog matters.
 */
#include "propui/DlgAddProperty.h"

#include "TQMessageBox.h"
#include "TQWnd.h"
#include "propui/PropUIStrings.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

// These places are in dialog units; MapDialogRect scales them to pixels for the dialog's font.
constexpr QRect DialogSize(0, 0, 252, 101);
constexpr QRect NameLabelPlace(7, 9, 60, 8);
constexpr QRect NamePlace(70, 7, 120, 14);
constexpr QRect TypeLabelPlace(7, 29, 60, 8);
constexpr QRect TypePlace(70, 27, 120, 100);
constexpr QRect NotePlace(7, 50, 183, 44);
constexpr QRect OkPlace(197, 7, 48, 14);
constexpr QRect CancelPlace(197, 24, 48, 14);
constexpr QRect HelpPlace(197, 41, 48, 14);

// In the order of the value types, from String (1) to Reference (12).
constexpr const char16_t* TypeNames[] = {
    u"String", u"Signed Integer", u"Unsigned Integer", u"Signed Long Integer",
    u"Unsigned Long Integer", u"Double", u"Date", u"Time", u"Boolean", u"Currency",
    u"Hyperlink (URL)", u"Reference",
};

} // namespace

CDlgAddProperty::CDlgAddProperty(QWidget* parent)
    : CDialogBase(TemplateId, parent), m_nameLabel(this), m_nameEdit(this), m_typeLabel(this),
      m_typeList(this), m_note(this), m_ok(this), m_cancel(this), m_help(this) {
    setWindowTitle(u"Edit Property"_qs);
    setFixedSize(MapDialogRect(DialogSize).size());
    const struct {
        QWidget* control;
        QRect place;
        uint32_t id;
    } controls[] = {{&m_nameLabel, NameLabelPlace, 0}, {&m_nameEdit, NamePlace, IdName},
                    {&m_typeLabel, TypeLabelPlace, 0}, {&m_typeList, TypePlace, IdType},
                    {&m_note, NotePlace, 0},           {&m_ok, OkPlace, IDOK},
                    {&m_cancel, CancelPlace, IDCANCEL}, {&m_help, HelpPlace, IdHelp}};
    for (const auto& c : controls) {
        c.control->setGeometry(MapDialogRect(c.place));
        // Id 0 marks the labels and the note, which get no control id.
        if (c.id != 0)
            CTQWnd::SetDlgCtrlID(c.control, c.id);
    }
    // TypePlace is 100 units tall, so the closed box is cut back to the height of the name field.
    m_typeList.setFixedHeight(m_nameEdit.height());
    m_nameLabel.setText(u"Property &Name:"_qs);
    m_nameLabel.setBuddy(&m_nameEdit);
    m_typeLabel.setText(u"&Data type:"_qs);
    m_typeLabel.setBuddy(&m_typeList);
    m_note.setText(u"Note: A property name must only contain alphanumeric characters. No blanks or "
                   u"other special characters are allowed."_qs);
    m_note.setWordWrap(true);
    m_note.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (const char16_t* name : TypeNames)
        m_typeList.addItem(QString::fromUtf16(name));
    m_ok.setText(u"OK"_qs);
    m_ok.setDefault(true);
    m_cancel.setText(u"Cancel"_qs);
    m_help.setText(u"&Help"_qs);
    // QDialog::accept is virtual, so the click reaches the override below with its length check.
    connect(&m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(&m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Help asks for the dialog's topic, as F1 does.
    connect(&m_help, &QPushButton::clicked, this, [this] {
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(this, &f1);
    });
    connect(&m_nameEdit, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    // The activated signal comes only from a user's choice, even of the entry already shown; the
    // preset index set in OnInitDialog does not raise it.
    connect(&m_typeList, &QComboBox::activated, this, [this] { UpdateOk(); });
}

CDlgAddProperty::~CDlgAddProperty() = default;

void CDlgAddProperty::OnInitDialog() {
    CDialogBase::OnInitDialog();
    // A non-empty preset raises textChanged and so enables OK through UpdateOk; OK must therefore
    // be disabled after this line.
    m_nameEdit.setText(m_strName);
    m_typeList.setCurrentIndex(m_nType);
    // Even a preset name waits for the user's first change.
    m_ok.setEnabled(false);
    m_nameEdit.setFocus();
}

void CDlgAddProperty::UpdateOk() {
    m_ok.setEnabled(!m_nameEdit.text().isEmpty());
}

void CDlgAddProperty::accept() {
    const QString name = m_nameEdit.text();
    // A name of 32 UTF-16 units passes; one of 33 keeps the dialog open with the text selected for
    // retyping.
    if (name.size() > MaxNameLength) {
        TQMessageBox::Show(PropUIString(NameTooLong).replace(u"%d"_qs, QString::number(MaxNameLength)),
                           MB_OK | MB_ICONWARNING, NameTooLong);
        m_nameEdit.setFocus();
        m_nameEdit.selectAll();
        return;
    }
    // The members change only past the check, so a refused or cancelled dialog leaves the caller's
    // presets as they were.
    m_strName = name;
    m_nType = m_typeList.currentIndex();
    done(IDOK);
}

void CDlgAddProperty::reject() {
    done(IDCANCEL);
}
