#include "IPTCEdit.h"

namespace tqeditors {

CIPTCEdit::CIPTCEdit(QWidget* parent) : QLineEdit(parent), m_look(this) {}

void CIPTCEdit::LimitText(const CTQIPTCINI::STagInfo& tag) {
    m_look.SetMaxLength(tag.MAXLEN);
}

} // namespace tqeditors
