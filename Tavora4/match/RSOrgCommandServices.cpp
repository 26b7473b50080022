#include "match/RSOrgCommandServices.h"

#include "QDLLogfile.h"
#include "TQSpecialFolders.h"
#include "dialogs/DlgApplySplasher.h"
#include "dialogs/DlgGroupAsignment.h"
#include "match/RSDocFileProcessor.h"
#include "shell/TavoraApp.h"

#include <QMenu>
#include <QProcess>

namespace {

void AssignCategories(CTQWinEngine& engine, QWidget* owner, uint32_t file) {
    CDlgGroupAsignment dialog(true, &engine, owner);
    dialog.SetImmediateMode(true);
    if (!dialog.Create())
        return;
    dialog.SetSelectedFiles({file});
    dialog.SetActive(true);
    dialog.exec();
}

SRSOrgCommandServices Defaults() {
    SRSOrgCommandServices services;
    services.ShowFileProperties = [](const QString& path) { return ShowFileProperties(path); };
    services.OpenInEditor = [](const QString& path) {
        CTavoraApp* app = TavoraApp();
        return app && app->OpenImageInEditor(path, 0) != nullptr;
    };
    services.Start = [](const QStringList& command) {
        return !command.isEmpty() && QProcess::startDetached(command.front(), command.mid(1));
    };
    services.AssignCategories = &AssignCategories;
    services.ApplySplasher = [](CTQWinEngine& engine, QWidget* owner, uint32_t file, QPoint at) {
        CDlgApplySplasher dialog(&engine, {file}, at, owner);
        dialog.exec();
    };
    services.MakeFileProcessor = [](uint32_t flags, CTQWinEngine* engine, QWidget* owner, CTavoraDoc* document) {
        return std::make_unique<CRSDocFileProcessor>(flags, engine, owner, document);
    };
    services.TrackMenu = [](QMenu& menu, const QPoint& screen) { return menu.exec(screen); };
    return services;
}

} // namespace

SRSOrgCommandServices& SRSOrgCommandServices::Get() {
    static SRSOrgCommandServices services = Defaults();
    return services;
}
