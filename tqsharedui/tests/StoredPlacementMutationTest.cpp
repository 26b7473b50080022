#include "ByteMutations.h"
#include "MRUComboBox.h"
#include "ResizableDialog.h"
#include "TQProfile.h"
#include "TempFolder.h"
#include "WindowPlacement.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The profile is the user's to edit: damaged placements, placement strings and MRU lists
// give a placement, the caller's own, or a shorter list, never a crash.
TEST(StoredPlacementMutationTest, DamagedProfilesAreReadSafely) {
    const QByteArray valid(
        "[Main]\nwp.showCmd=1\nwp.flags=1\nwp.ptMinPosition.x=0\nwp.ptMinPosition.y=0\n"
        "wp.ptMaxPosition.x=0\nwp.ptMaxPosition.y=0\nwp.left=50\nwp.right=350\nwp.top=60\n"
        "wp.bottom=260\nwp.hres=800\nwp.vres=800\nwp.iszoomed=0\n"
        "[Settings]\nDialogs\\Assign=\"60,70,440,360,1,0\"\n"
        "MRU\\DlgSearchFN1\\MRU0=*.jpg\nMRU\\DlgSearchFN1\\MRU1=*.tif\n");
    TempFolder folder;
    for (const QByteArray& damaged : ByteMutations(valid, {}, 54, 60)) {
        WriteFile(folder.Path(u"Tavora4.conf"), damaged);
        CTQProfile::SetFile(folder.Path(u"Tavora4.conf"));
        QWidget window;
        CWindowPlacement().Restore(u"Main"_qs, &window, SW_HIDE);
        CResizableDialog dialog;
        dialog.EnablePlacementPersistence(u"Settings\\Dialogs"_qs, u"Assign"_qs);
        CMRUComboBox box;
        box.SetProfile(u"Settings\\MRU"_qs, u"DlgSearchFN1"_qs, false, 10);
        box.LoadHistory();
        EXPECT_LE(box.count(), 2);
    }
    CTQProfile::SetFile(QString());
}

} // namespace
