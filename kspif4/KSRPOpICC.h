#pragma once

#include "KSRPOp.h"

#include <QString>

// Render operation: colour management of the view, from the image's profile (or one it
// is given) to the display profile.
class KSRPOpICC : public KSRPOp<KSRPOpICC, 400, 20, KSRenderPipelineOperation::ePhaseSource> {
public:
    bool Apply(KSPIP* image) override;
    void StoreFields(CTQFile& file) const;
    void LoadFields(KSRPReader& file);

    bool m_useDefaultProfile = false;
    QString m_profilePath;

private:
    // The profile an image without one is taken to have; false when it gets none.
    bool AssignProfile(KSPIP& image) const;
};
