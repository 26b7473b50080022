#include "dialogs/DlgGroupMoveCopy.h"

#include "DialogLayout.h"
#include "TQProfile.h"

namespace {

const QString ProfileSection = u"Settings"_qs;
const QString ProfileValue = u"GMCLastOption"_qs;

struct SOption {
    uint32_t id;
    const char16_t* text;
    QRect units;
};

constexpr SOption Options[CDlgGroupMoveCopy::OptionCount] = {
    {CDlgGroupMoveCopy::IdCopy, u"Create a &copy of the category", QRect(14, 10, 160, 10)},
    {CDlgGroupMoveCopy::IdReference, u"Create a category &reference", QRect(14, 24, 160, 10)},
    {CDlgGroupMoveCopy::IdMove, u"&Move the category", QRect(14, 38, 160, 10)},
    {CDlgGroupMoveCopy::IdAbove, u"&Above the selected category", QRect(24, 66, 150, 10)},
    {CDlgGroupMoveCopy::IdBelow, u"&Below the selected category", QRect(24, 80, 150, 10)},
};

} // namespace

CDlgGroupMoveCopy::CDlgGroupMoveCopy(uint32_t allowed, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_allowed(allowed) {
    setWindowTitle(u"Category Operation"_qs);
    DialogLayout::SizeDialog(this, 186, 116);
    for (int i = 0; i < OptionCount; ++i) {
        QRadioButton& option = m_options[size_t(i)];
        option.setText(QString::fromUtf16(Options[i].text));
        DialogLayout::PlaceControl(this, &option, int32_t(Options[i].id), Options[i].units);
        m_group.addButton(&option, i);
    }
    m_reorder.setText(u"Reorder the category: "_qs);
    DialogLayout::PlaceControl(this, &m_reorder, -1, QRect(14, 54, 160, 8));
    m_ok.setText(u"OK"_qs);
    m_ok.setDefault(true);
    DialogLayout::PlaceControl(this, &m_ok, IdOk, QRect(75, 96, 50, 14));
    m_cancel.setText(u"Cancel"_qs);
    DialogLayout::PlaceControl(this, &m_cancel, IdCancel, QRect(129, 96, 50, 14));
    connect(&m_ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(&m_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

CDlgGroupMoveCopy::~CDlgGroupMoveCopy() = default;

void CDlgGroupMoveCopy::OnInitDialog() {
    // Read as unsigned: a negative stored value is out of range like any large one.
    const auto stored = uint32_t(CTQProfile::GetInt(ProfileSection, ProfileValue, 0));
    const int start = stored < uint32_t(OptionCount) ? int(stored) : OptionCount - 1;
    CDialogBase::OnInitDialog();
    for (int i = 0; i < OptionCount; ++i)
        m_options[size_t(i)].setEnabled(m_allowed & (1u << i));
    // The first allowed option at or after the stored one, else (wrapping) the first
    // allowed from the top; without any allowed option the first stays chosen.
    m_nOption = 0;
    for (int step = 0; step < OptionCount; ++step) {
        const int index = (start + step) % OptionCount;
        if (m_allowed & (1u << index)) {
            m_nOption = index;
            break;
        }
    }
    m_options[size_t(m_nOption)].setChecked(true);
}

void CDlgGroupMoveCopy::accept() {
    m_nOption = m_group.checkedId();
    CTQProfile::WriteInt(ProfileSection, ProfileValue, m_nOption);
    CDialogBase::accept();
}

uint32_t CDlgGroupMoveCopy::GetOperation() const {
    return m_nOption >= 0 && m_nOption < OptionCount ? 1u << m_nOption : 0u;
}
