/*
 * Restores the label map to its five standard entries.
 */
#include "shell/SettingsData.h"

#include "TQWinDefs.h"

void SSettingsData::ResetLabels() {
    static const SLabel defaults[] = {
        {1, QStringLiteral("Red"), RGB(247, 50, 50)},
        {2, QStringLiteral("Yellow"), RGB(246, 247, 50)},
        {3, QStringLiteral("Green"), RGB(75, 223, 99)},
        {4, QStringLiteral("Blue"), RGB(80, 207, 218)},
        {5, QStringLiteral("Purple"), RGB(180, 50, 247)},
    };
    // emplace leaves an existing key untouched, so without this a recoloured "Red" would survive
    // the reset.
    Labels.clear();
    for (const SLabel& label : defaults)
        Labels.emplace(label.Name, label);
}
