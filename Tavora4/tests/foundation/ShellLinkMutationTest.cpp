/*
 * Feeds damaged desktop entries to the link loader by writing each variant over the same temporary
 * file, loading it and building a command from whatever was loaded.
 */
#include "foundation/ShellLink.h"

#include "ByteMutations.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

// Damaged desktop entries end in a result, never a crash; a huge file is not read.
TEST(ShellLinkMutationTest, DamagedEntriesGiveAResult) {
    TempFolder dir;
    const QByteArray valid[] = {
        "[Desktop Entry]\nType=Application\nName=V\nName[de]=W\nComment=C\n"
        "Exec=\"/opt/a b/v\" --slide %U \"x\\\\\\\\y\"\nPath=/w\nIcon=image-viewer\n"
        "X-Tavora-IconIndex=3\nX-Tavora-HotKey=1857\nX-Tavora-ShowCommand=3\n",
        "# comment\n[Desktop Entry]\nExec='v w' %f\n[Desktop Action x]\nExec=y\n",
    };
    const QString path = dir.Path(u"m.desktop");
    int loaded = 0;
    for (const QByteArray& entry : valid) {
        for (const QByteArray& damaged : ByteMutations(entry, {}, 7, 300)) {
            WriteFile(path, damaged);
            CShellLink link;
            loaded += link.Load(path) ? 1 : 0;
            (void)link.MakeCommand({u"/p/1.jpg"_qs});
        }
    }
    // Guards the test itself: if each variant were refused, MakeCommand would never see loaded
    // data.
    EXPECT_GT(loaded, 0);
    // The entry is well formed, and its name alone fills the limit, so only the size can be the
    // reason for refusing it.
    WriteFile(path, "[Desktop Entry]\nExec=v\nName=" + QByteArray(CShellLink::MaxFileSize, 'n'));
    CShellLink link;
    EXPECT_FALSE(link.Load(path));
}
