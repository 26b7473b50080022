/*
 * Answers colour-management questions from one section of the stored profile. The class keeps no
 * copy, so each call asks the profile again. A switch with no stored value counts as off.
 */
#include "TQICC.h"

#include "TQProfile.h"

namespace {

const QString kSection = QStringLiteral("ColorManagement");

} // namespace

bool CTQICC::UseThumbsProfile() const {
    return CTQProfile::GetInt(kSection, QStringLiteral("UseThumbsICC"), 0) != 0;
}

bool CTQICC::UseDisplayProfile() const {
    return CTQProfile::GetInt(kSection, QStringLiteral("DisplayProfileEnabled"), 0) != 0;
}

bool CTQICC::UseEmbeddedProfile() const {
    return CTQProfile::GetInt(kSection, QStringLiteral("EmbeddedProfileEnabled"), 0) != 0;
}

QString CTQICC::GetDisplayProfile() const {
    return CTQProfile::GetString(kSection, QStringLiteral("Display"));
}

bool CTQICC::DoDCF2Check() {
    return CTQProfile::GetInt(kSection, QStringLiteral("CheckDCF2ColorSpaceInfo"), 0) != 0;
}
