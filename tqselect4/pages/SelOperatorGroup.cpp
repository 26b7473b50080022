/*
 * Creates the four operator buttons of one condition and keeps those not offered hidden and
 * disabled. All four join the button group, so a button's place in it does not depend on what is
 * offered.
 */
#include "pages/SelOperatorGroup.h"

#include "TQWnd.h"

#include <QBoxLayout>

// "And" is not offered at all, and "Not" only on request: with offersNot false, AddTo lays out
// just "Off" and "Or".
CSelOperatorGroup::CSelOperatorGroup(QWidget* page, const std::array<uint32_t, 4>& ids, bool offersNot)
    : m_offered{true, true, false, offersNot} {
    static constexpr std::array<const char16_t*, 4> texts = {u"Off", u"Or", u"And", u"Not"};
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i] = std::make_unique<QRadioButton>(QString::fromUtf16(texts[i]), page);
        CTQWnd::SetDlgCtrlID(m_buttons[i].get(), ids[i]);
        m_group.addButton(m_buttons[i].get());
    }
    KeepHiddenDisabled();
}

CSelOperatorGroup::~CSelOperatorGroup() = default;

void CSelOperatorGroup::AddTo(QBoxLayout& layout) {
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_offered[i])
            layout.addWidget(m_buttons[i].get());
}

void CSelOperatorGroup::KeepHiddenDisabled() {
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (!m_offered[i]) {
            m_buttons[i]->hide();
            m_buttons[i]->setEnabled(false);
        }
}
