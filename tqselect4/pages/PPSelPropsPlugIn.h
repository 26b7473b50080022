#pragma once

#include "TQMPISettings.h"
#include "builder/PPSelBase.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <memory>
#include <vector>

class CTQMatchPlugIn;

// The criterion page of one loaded match plug-in: what the plug-in says about itself, its
// own configuration dialog, and its settings, stored unread as the plug-in's feature.
class CPPSelPropsPlugIn : public CPPSelBase {
public:
    using PlugIns = std::vector<std::unique_ptr<CTQMatchPlugIn>>;

    static constexpr uint32_t TemplateId = 14006;
    static constexpr uint32_t CompanyId = 15003;
    static constexpr uint32_t ConfigureId = 15000;
    static constexpr uint32_t VersionId = 15005;
    static constexpr uint32_t InfoText1Id = 15004;
    static constexpr uint32_t InfoText2Id = 15002;

    explicit CPPSelPropsPlugIn(QWidget* parent);
    ~CPPSelPropsPlugIn() override;
    // The page of the plug-in at position in the engine's list; the master initialises it.
    static std::unique_ptr<CPPSelBase> Make(QWidget* parent, CTQWinEngine& engine, size_t position);

    // The engine's list and this page's place in it; before the page is initialised.
    void SetPlugIn(PlugIns* plugIns, size_t position);

    QString GetTitle() const override;
    QString GetKey() const override;
    uint32_t Reset() override;
    void Load(CTQMemFile& file) override;
    void Store(CTQMemFile& file) override;
    void EnableControls(bool enable) override;
    // The base's, then the plug-in's header.
    void OnInitDialog() override;

    const CTQMPISettings& Settings() const { return m_settings; }
    void OnConfigure();

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    void PlaceControls();
    CTQMatchPlugIn* PlugIn() const;
    bool NeedsOriginalsByType() const;

    PlugIns* m_plugIns = nullptr;
    size_t m_position = 0;
    bool m_configurable = true;
    CTQMPISettings m_settings;
    QLabel m_company;
    QPushButton m_configure;
    QLabel m_version;
    QFrame m_line;
    QLabel m_infoText1;
    QLabel m_infoText2;
};
