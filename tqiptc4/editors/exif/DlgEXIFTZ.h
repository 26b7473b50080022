#pragma once

#include "DialogBase.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <cstdint>

namespace tqeditors {

// "EXIF Date/Time Import": the time zone in which the images were taken, for EXIF dates
// taken over into IPTC dates. The bias counts minutes; LocalBias is this computer's zone.
class CDlgEXIFTZ : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 20019;
    enum EControl : uint32_t { IdOK = 1, IdCancel = 2, IdZone = 20077, IdLocalZone = 20078 };
    static constexpr int32_t LocalBias = -9999;
    static constexpr int32_t MaxHours = 23;

    // Reads the bias kept in the profile.
    explicit CDlgEXIFTZ(QWidget* parent);

    void OnInitDialog() override;
    // Takes the chosen entry's bias and keeps it in the profile.
    void accept() override;

    // The local zone's offset at the instant as "GMT+h:mm", hours towards zero and the
    // minutes without sign (GMT+5:30, GMT-3:30).
    static QString LocalZoneText(const QDateTime& at);

    int32_t m_nBias = LocalBias;

    QComboBox* List() { return &m_list; }
    QLabel* LocalZone() { return &m_localZone; }

private:
    void BuildControls();
    void FillList();

    QLabel m_prompt;
    QComboBox m_list;
    QLabel m_localLabel;
    QLabel m_localZone;
    QPushButton m_ok;
    QPushButton m_cancel;
};

} // namespace tqeditors
