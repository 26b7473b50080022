#pragma once

#include "SelDistance.h"
#include "TQGUIHTMLStatic.h"
#include "builder/PPSelBase.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <memory>

// The GPS distance criterion: files whose position lies within a maximum distance of
// each original image's position or of a centre the user types in one of several
// coordinate forms, optionally with a limit on the difference in altitude.
class CPPSelGPSDist : public CPPSelBase {
public:
    static constexpr uint32_t TemplateId = 14306;
    static constexpr uint32_t InteractiveId = 15046;
    static constexpr uint32_t OriginalId = 15045;
    static constexpr uint32_t EnteredId = 15047;
    static constexpr uint32_t LatitudeId = 15051;
    static constexpr uint32_t LongitudeId = 15055;
    static constexpr uint32_t AltitudeId = 15057;
    static constexpr uint32_t HelpId = 15063;
    static constexpr uint32_t DistanceId = 15059;
    static constexpr uint32_t UnitId = 14046;
    static constexpr uint32_t AltitudeCheckId = 15056;
    static constexpr uint32_t AltitudeDistanceId = 15061;
    // The help on the coordinate forms.
    static constexpr uint32_t FormsText = 141;
    static constexpr double MostDistance = 99999.0;

    explicit CPPSelGPSDist(QWidget* parent);
    ~CPPSelGPSDist() override;
    static std::unique_ptr<CPPSelBase> Make(QWidget* parent);

    QString GetTitle() const override;
    QString GetKey() const override;
    uint32_t Reset() override;
    void Load(CTQMemFile& file) override;
    void Store(CTQMemFile& file) override;
    void OnShowPage() override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    // The base's, then the units and the defaults.
    void OnInitDialog() override;

    const SSelDistance& Record() const { return m_record; }
    const TQGUIHTMLStatic& Help() const { return m_help; }

protected:
    void DoDataExchange(CDataExchange& dx) override;
    void ShowResetControls() override;

private:
    enum ECentre { Original = 0, Entered = 1 };
    static constexpr uint32_t EnteredFlag = 0x2;

    void PlaceControls();
    // The text of the edit as a coordinate; an entered centre refuses what does not read.
    double ReadCoordinate(CDataExchange& dx, QLineEdit& edit, QString& text);
    // The user's number in the edit, limited to low..high.
    static double ReadDistance(const QLineEdit& edit, double low, double high);
    // The leading number of the text, read the same in every locale; 0 when there is none.
    static double ReadAltitude(const QString& text);

    SSelDistance m_record;
    QCheckBox m_interactive;
    QRadioButton m_original;
    QRadioButton m_entered;
    QButtonGroup m_centreGroup;
    QLabel m_latitudeLabel;
    QLineEdit m_latitude;
    QLabel m_longitudeLabel;
    QLineEdit m_longitude;
    QLabel m_altitudeLabel;
    QLineEdit m_altitude;
    QLabel m_meter;
    TQGUIHTMLStatic m_help;
    QLabel m_distanceLabel;
    QLineEdit m_distance;
    QComboBox m_unit;
    QCheckBox m_altitudeCheck;
    QLineEdit m_altitudeDistance;
    int m_interactiveCheck = 0;
    int m_centre = 0;
    int m_altitudeChecked = 0;
};
