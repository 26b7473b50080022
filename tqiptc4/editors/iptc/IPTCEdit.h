#pragma once

#include "IPTCEditLook.h"
#include "TQIPTCINI.h"

#include <QLineEdit>
#include <cstdint>

namespace tqeditors {

// The IPTC pages' one-line field for a text dataset: it knows its dataset, takes the
// dataset's maximum length and keeps the window colour as its background whenever it
// lacks the focus.
class CIPTCEdit : public QLineEdit {
public:
    explicit CIPTCEdit(QWidget* parent = nullptr);

    uint32_t DatasetNumber() const { return m_nDataset; }
    void SetDatasetNumber(uint32_t dataset) { m_nDataset = dataset; }
    // The descriptor's MAXLEN; the page may set a limit of its own afterwards.
    void LimitText(const CTQIPTCINI::STagInfo& tag);
    CIPTCEditLook& Look() { return m_look; }

private:
    uint32_t m_nDataset = 0;
    CIPTCEditLook m_look;
};

} // namespace tqeditors
