#include "thumbs/ThumbWindowServices.h"

#include "dialogs/DlgApplySplasher.h"
#include "dialogs/DlgGroupSplasher.h"
#include "shell/MainFrame.h"
#include "thumbs/ThumbBatchConverter.h"
#include "thumbs/TQToolMenu.h"

namespace {

SThumbWindowServices Defaults() {
    SThumbWindowServices services;
    services.ApplySplasher = [](CTQWinEngine& engine, const std::vector<uint32_t>& files, QPoint at,
                                QWidget* window) {
        CDlgApplySplasher dialog(&engine, files, at, window);
        dialog.exec();
    };
    services.NewSplasher = [](CTQWinEngine& engine, const std::vector<uint32_t>& files, QWidget* window) {
        CDlgGroupSplasher dialog(&engine, files, window);
        dialog.exec();
    };
    services.RunScript = [](const QString& path) {
        CMainFrame* frame = CMainFrame::Get();
        return frame && frame->RunScript(path);
    };
    return services;
}

} // namespace

SThumbWindowServices& SThumbWindowServices::Get() {
    static SThumbWindowServices services = Defaults();
    return services;
}
