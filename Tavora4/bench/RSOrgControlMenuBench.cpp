// The originals list's context menu made as a right click makes it, with 20 copy and 20
// move folders in the histories and a script manager offering 200 context scripts, and
// the pictures of a loaded main frame, against making the bare menu 714 from its resource.
#include "BenchApplication.h"
#include "TQProfile.h"
#include "foundation/TQResources.h"
#include "match/RSOrgControlMenu.h"
#include "res/Tavora4Menus.h"
#include "scripting/TQScriptManager.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"

#include <QMenu>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The full menu is built with history folders, scripts and a loaded main frame as input, the bare
// one from its resource alone. The surroundings are set up before the loops, so a pass covers
// making one menu and destroying it.
constexpr int Scripts = 200;
constexpr int Folders = 20;

class ManyScripts : public CTQScriptManager {
public:
    int32_t LoadScripts(bool) override { return Loaded; }
    // The caller takes ownership of the released menu. Command ids run on from firstId: with 1,000
    // the 200 scripts get 1,000 to 1,199.
    QMenu* GetScriptMenu(uint32_t firstId, bool) override {
        auto menu = std::make_unique<QMenu>();
        for (int i = 0; i < Scripts; ++i)
            menu->addAction(QStringLiteral("Context script %1").arg(i))->setProperty("TQCtrlId", firstId + uint32_t(i));
        return menu.release();
    }
    QString GetScriptPath(uint32_t) const override { return QString(); }
    bool IsFolderChanged() const override { return false; }
    void ShowManagerDialog() override {}
};

void BM_OriginalsContextMenuBuild(benchmark::State& state) {
    BenchApplication();
    QTemporaryDir profile;
    // Points the profile at a temporary file before the frame and settings exist, which keeps the
    // run away from the user's own settings.
    CTQProfile::SetFile(profile.filePath(QStringLiteral("Tavora4.conf")));
    {
        CMainFrame frame;
        frame.LoadFrame();
        CSettings settings;
        for (int i = 0; i < Folders; ++i) {
            settings.Data.CopyHistory << QStringLiteral("/home/user/Pictures/Copies/Folder %1").arg(i);
            settings.Data.MoveHistory << QStringLiteral("/home/user/Pictures/Moves/Folder %1").arg(i);
        }
        ManyScripts scripts;
        for (auto _ : state) {
            std::unique_ptr<QMenu> menu = CRSOrgControlMenu::Build(&settings, &scripts, &frame);
            benchmark::DoNotOptimize(menu.get());
        }
    }
    // Set back after the inner block has ended, so anything the frame or settings write while
    // being destroyed still lands in the temporary file.
    CTQProfile::SetFile(QString());
}
BENCHMARK(BM_OriginalsContextMenuBuild)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BareOriginalsMenu714(benchmark::State& state) {
    BenchApplication();
    // The menu's resource must be registered before it can be made by id.
    Tavora4Menus::Register();
    for (auto _ : state) {
        std::unique_ptr<QMenu> menu = CTQResources::Menu(Tavora4Menus::OrgListMenu);
        benchmark::DoNotOptimize(menu.get());
    }
}
BENCHMARK(BM_BareOriginalsMenu714)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
