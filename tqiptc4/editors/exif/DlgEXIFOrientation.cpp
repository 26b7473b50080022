/*
 * Lets the user pick an orientation from a list whose item positions are the EXIF values. The
 * caller's m_nIndex selects the item when the dialog opens, and OK writes the selected position
 * back; Cancel leaves it as it was.
 */
#include "editors/exif/DlgEXIFOrientation.h"

#include "DialogLayout.h"

namespace tqeditors {

CDlgEXIFOrientation::CDlgEXIFOrientation(QWidget* parent) : CDialogBase(TemplateId, parent) {
    setWindowTitle(QStringLiteral("EXIF Image Orientation"));
    BuildControls();
}

void CDlgEXIFOrientation::BuildControls() {
    DialogLayout::SizeDialog(this, 186, 62);
    m_prompt.setText(QStringLiteral("&Orientation (row 0 / column 0):"));
    m_prompt.setBuddy(&m_list);
    DialogLayout::PlaceControl(this, &m_prompt, -1, QRect(7, 7, 172, 8));
    // The order carries the meaning: right/top is item 6 and so orientation 6. Moving or inserting
    // an item would store other values.
    for (const char16_t* item : {u"Unchanged", u"top/left (Normal Orientation)", u"top/right", u"bottom/right",
                                 u"bottom/left", u"left/top", u"right/top", u"right/bottom", u"left/bottom"})
        m_list.addItem(QString::fromUtf16(item));
    DialogLayout::PlaceControl(this, &m_list, IdOrientation, QRect(7, 18, 172, 12));
    m_ok.setText(QStringLiteral("OK"));
    m_ok.setDefault(true);
    DialogLayout::PlaceControl(this, &m_ok, IdOK, QRect(75, 41, 50, 14));
    m_cancel.setText(QStringLiteral("Cancel"));
    DialogLayout::PlaceControl(this, &m_cancel, IdCancel, QRect(129, 41, 50, 14));
    connect(&m_ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(&m_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void CDlgEXIFOrientation::OnInitDialog() {
    CDialogBase::OnInitDialog();
    // Items run from 0 to 8; a value outside, such as 12, clears the selection.
    m_list.setCurrentIndex(m_nIndex >= 0 && m_nIndex < m_list.count() ? m_nIndex : -1);
}

void CDlgEXIFOrientation::accept() {
    // Without a selection the index is -1 and the caller's value stays.
    if (const int chosen = m_list.currentIndex(); chosen >= 0)
        m_nIndex = chosen;
    CDialogBase::accept();
}

} // namespace tqeditors
