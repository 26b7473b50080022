#pragma once

#include "TQBase.h"
#include "foundation/PageLayout.h"

#include <QString>

// Carries one page layout, keeps it in a section of the application profile and gives
// its margins in the unit the printing code needs.
class CTQPrintProcessor : public CTQBase {
public:
    SPageLayout& PageLayout() { return m_layout; }
    const SPageLayout& PageLayout() const { return m_layout; }

    // Writes (store) or reads the ten values of the section. A section without values
    // reads as fitted, not centred, scale 100, 20 mm margins; margins are written with
    // "%f" and read in the C locale, whatever the user's locale, a text that is no
    // number reading as 0.
    void SerializeProfile(bool store, const QString& section);
    // The margins in units (SPageLayout::EUnits); note the order left, right, top, bottom.
    void GetMargins(int32_t units, double& left, double& right, double& top, double& bottom) const;

private:
    void Store(const QString& section) const;
    void Load(const QString& section);

    SPageLayout m_layout;
};
