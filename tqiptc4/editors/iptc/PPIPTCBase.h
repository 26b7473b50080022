#pragma once

#include "TQPropertyPage.h"

#include <QPointer>
#include <QString>
#include <cstdint>

namespace tqeditors {

class CPSIPTC;

// A page of the IPTC sheet: it exchanges its controls with the sheet's record and reaches
// the sheet's services through the sheet pointer.
class CPPIPTCBase : public TQPropertyPage {
public:
    CPPIPTCBase(uint32_t templateId, const QString& caption);
    ~CPPIPTCBase() override;

    // save: the controls go into the record, false when a control holds a value the
    // record cannot take; else the controls show the record.
    virtual bool UpdateData(bool save);

    void SetIPTCSheet(CPSIPTC* sheet) { m_pSheet = sheet; }
    CPSIPTC* IPTCSheet() const { return m_pSheet; }
    // The window that receives the page's help requests.
    void SetHelpTarget(QObject* target) { m_pHelpTarget = target; }
    QObject* HelpTarget() const { return m_pHelpTarget; }

protected:
    bool event(QEvent* event) override;

private:
    CPSIPTC* m_pSheet = nullptr;
    QPointer<QObject> m_pHelpTarget;
};

} // namespace tqeditors
