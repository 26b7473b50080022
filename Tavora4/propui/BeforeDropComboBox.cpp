/*
 * Runs the owner's optional callback before the popup opens, so items it adds are already listed.
 */
#include "propui/BeforeDropComboBox.h"

CBeforeDropComboBox::CBeforeDropComboBox(QWidget* parent) : QComboBox(parent) {}

CBeforeDropComboBox::~CBeforeDropComboBox() = default;

void CBeforeDropComboBox::showPopup() {
    if (m_beforeDrop)
        m_beforeDrop();
    QComboBox::showPopup();
}
