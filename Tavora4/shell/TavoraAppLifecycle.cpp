#include "shell/TavoraApp.h"

#include "KSPlugInManager.h"
#include "QDLLogfile.h"
#include "TQFileLinks.h"
#include "TQFilter.h"
#include "TQFormat.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TQProperty.h"
#include "TQStringTable.h"
#include "res/Tavora4Strings.h"
#include "shell/GlobalVarSources.h"
#include "shell/GlobalVariables.h"
#include "shell/InstanceGuard.h"
#include "shell/Label.h"
#include "shell/Settings.h"
#include "variables/TQVar.h"
#include "variables/TQVarParser.h"
#include "variables/TQVarTable.h"

#include <QApplication>
#include <QScopeGuard>

namespace {

constexpr char16_t Source[] = u"TavoraApp";
constexpr uint32_t ErrorsNoticedId = 5;
constexpr int32_t FirstRunDone = 3;
constexpr int32_t CleanExitVersion = 3630;

const QString Settings = QStringLiteral("Settings");

void Informal(const QString& text) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddInformal(text, 2, 0, Source);
}

// Adds "/" when the folder holds one, else "\" (a folder stored on Windows).
QString WithSeparator(QString folder) {
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += folder.contains(u'/') || !folder.contains(u'\\') ? u'/' : u'\\';
    return folder;
}

void SetFolderVar(CTQVarTable* table, const QString& name, const QString& folder) {
    CTQVar* var = table ? table->GetVar(name) : nullptr;
    if (!var)
        return;
    CTQProperty value;
    value.SetString(WithSeparator(folder));
    table->SetVarValue(name, value);
}

} // namespace

void CTavoraApp::AttachLog() {
    SetLogFile(&m_Log);
    m_ImgEngine.SetLogFile(&m_Log);
    CTQVarParser::SetLogFile(&m_Log);
    CTQVarParser::SetErrorBox([](const std::exception& e) { TQMessageBox::ShowException(e); });
}

void CTavoraApp::ReadAutoMouseWheel() {
    int32_t mode = CTQProfile::GetInt(Settings, QStringLiteral("AutoMouseWheel"), -1);
    if (mode == -1) {
        mode = 1;
        CTQProfile::WriteInt(Settings, QStringLiteral("AutoMouseWheel"), mode);
    }
    SetAutoMouseWheel(mode != 0);
}

void CTavoraApp::LoadFileLinks() {
    if (m_pSettings)
        m_pFileLinks->Load(m_pSettings->Data.BuddyRules);
    Informal(QStringLiteral("  File Links loaded"));
}

void CTavoraApp::LoadLabelNames() {
    CTQFilter::LabelNames.clear();
    if (!m_pSettings)
        return;
    for (int32_t id = 1; id <= 5; ++id) {
        SLabel label;
        if (m_pSettings->FindLabelById(id, label))
            CTQFilter::LabelNames << label.Name;
    }
}

SGlobalVarSources CTavoraApp::GetGlobalVarSources() const {
    SGlobalVarSources sources;
    if (m_pSettings) {
        sources.presetFolder = m_pSettings->Data.PresetFolder;
        sources.bitmapsFolder = m_pSettings->Data.BitmapsFolder;
        sources.scriptFolder = m_pSettings->Data.ScriptFolder;
        sources.cacheFolder = m_pSettings->Data.CacheFolder;
    }
    sources.programFile = GetProgramFile();
    return sources;
}

bool CTavoraApp::LoadGlobalVariables() {
    return LoadGlobalVariables(GetGlobalVarSources());
}

void CTavoraApp::ApplyGlobalOptions() {
    if (IsIdleLocked())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    try {
        if (m_pSettings) {
            CTQVarTable* globals = GetGlobalVarTable();
            SetFolderVar(globals, QStringLiteral("Application.Templates"), m_pSettings->Data.PresetFolder);
            SetFolderVar(globals, QStringLiteral("Application.Bitmaps"), m_pSettings->Data.BitmapsFolder);
            SetFolderVar(globals, QStringLiteral("Application.ScriptFolder"), m_pSettings->Data.ScriptFolder);
        }
        // Written and read back in place: the parser stays, and with it the tables that
        // open windows registered in it. A failed write keeps the tables as they are.
        if (!m_pGlobalVariables || m_pGlobalVariables->WriteFile())
            LoadGlobalVariables();
        m_ImgEngine.ShutDown();
        static_cast<void>(m_ImgEngine.Startup());
        LoadLabelNames();
        LoadFileLinks();
        HandleGlobalOptionsChanged(1, 0, 0, QString());
    } catch (...) {
        LogException(QStringLiteral("HandleGlobalOptionsChanged"));
    }
}

int CTavoraApp::ExitInstance() {
    try {
        CTQProfile::WriteInt(Settings, QStringLiteral("FirstRun"), FirstRunDone);
        CTQProfile::WriteInt(Settings, QStringLiteral("FRVER"), CleanExitVersion);
        if (!m_bOtherInstanceRunning &&
            CTQProfile::GetInt(Settings, QStringLiteral("CheckErrorsOnShutDown"), 0) != 0 &&
            m_Log.HadErrors()) {
            RegisterTavora4Strings();
            const QString text = TQStringTable::Lookup(ErrorsNoticedId).value_or(QString());
            TQMessageBox::Show(TQFormat(text, m_Log.GetFilename()), MB_OK | MB_ICONWARNING,
                               ErrorsNoticedId);
        }
        Informal(QStringLiteral("+ ExitInstance begin"));
        Informal(QStringLiteral("  Shutting down plug-in manager"));
        static_cast<void>(KSPlugInManager::Instance().Shutdown());
        m_ImgEngine.ShutDown();
        Informal(QStringLiteral("  Image Engine shutdown completed"));
        if (!m_bOtherInstanceRunning) {
            SaveWorkspaces();
            Informal(QStringLiteral("  Workspaces saved"));
            StoreGlobalVariables();
            Informal(QStringLiteral("  Variable parser shut down"));
        }
        m_ResourceCache.Close();
        Informal(QStringLiteral("  Ressource cache closed"));
        if (!m_bOtherInstanceRunning && m_bSettingsLoaded) {
            SaveSettings();
            Informal(QStringLiteral("  Settings saved"));
        }
        ShutDownModule();
        Informal(QStringLiteral("- ExitInstance completed"));
    } catch (...) {
        LogException(QStringLiteral("ExitInstance"));
    }
    m_pInstanceGuard.reset();
    SetAutoMouseWheel(true);
    return 0;
}
