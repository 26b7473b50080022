#include "shell/TavoraApp.h"

#include "KSWindowMessageEvent.h"
#include "QDLLogfile.h"
#include "TQException.h"
#include "TQFileLinks.h"
#include "TQGUIMessages.h"
#include "TQMessageBox.h"
#include "TQXPSupport.h"
#include "document/TQDatabaseDocument.h"
#include "imageeditor/TQImageDocument.h"
#include "shell/GlobalVariables.h"
#include "shell/IdleLock.h"
#include "shell/InstanceGuard.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"
#include "shell/StartupGreeting.h"
#include "shell/TQMultiDocTemplate.h"
#include "shell/WheelToFocusFilter.h"
#include "variables/TQVarParser.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFileInfo>
#include <QPrinter>
#include <QScopeGuard>
#include <QTimer>

namespace {

CTavoraApp* g_app = nullptr;

constexpr char16_t Source[] = u"TavoraApp";
constexpr int32_t QuietCalls = 1000;
constexpr auto DocumentIdlePeriod = std::chrono::milliseconds(1000);

} // namespace

CTavoraApp* TavoraApp() {
    return g_app;
}

CTavoraApp::CTavoraApp()
    : m_pXPSupport(std::make_unique<CTQXPSupport>()),
      m_pFileLinks(std::make_unique<CTQFileLinks>()), m_printer(std::make_unique<QPrinter>()), m_idleTimer(std::make_unique<QTimer>()),
      m_clock([] { return std::chrono::steady_clock::now(); }) {
    g_app = this;
    m_idleTimer->setInterval(0);
    connect(m_idleTimer.get(), &QTimer::timeout, this, &CTavoraApp::OnIdleTimer);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                &CTavoraApp::OnAboutToBlock);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

// The owned records go first, then the log is closed; the members then end in the reverse
// order of their declaration: image engine, log, resource cache, recent-database list.
CTavoraApp::~CTavoraApp() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    m_templates.clear();
    m_pMainFrame.reset();
    m_pGlobalVariables.reset();
    m_pSettings.reset();
    m_pFileLinks.reset();
    m_pXPSupport.reset();
    if (GetLogFile() == &m_Log) {
        SetLogFile(nullptr);
        CTQVarParser::SetLogFile(nullptr);
        CTQVarParser::SetErrorBox({});
    }
    m_Log.Close();
    g_app = nullptr;
}

void CTavoraApp::SetSettings(std::unique_ptr<CSettings> settings) {
    m_pSettings = std::move(settings);
}

bool CTavoraApp::LoadGlobalVariables(const SGlobalVarSources& sources) {
    if (!m_pGlobalVariables)
        m_pGlobalVariables = std::make_unique<CGlobalVariables>(GetAppDataFolder(), GetLogFile());
    // Variables that did not load are never stored over the user's file.
    if (m_pGlobalVariables->Load(sources))
        return true;
    m_pGlobalVariables.reset();
    return false;
}

void CTavoraApp::StoreGlobalVariables() {
    if (m_pGlobalVariables)
        m_pGlobalVariables->Store();
}

CTQVarParser* CTavoraApp::GetVarParser() const {
    return m_pGlobalVariables ? m_pGlobalVariables->GetVarParser() : nullptr;
}

CTQVarTable* CTavoraApp::GetGlobalVarTable() const {
    return m_pGlobalVariables ? m_pGlobalVariables->GetGlobalVarTable() : nullptr;
}

CTQVarTable* CTavoraApp::GetUserVarTable() const {
    return m_pGlobalVariables ? m_pGlobalVariables->GetUserVarTable() : nullptr;
}

void CTavoraApp::AddDocTemplate(std::unique_ptr<TQMultiDocTemplate> docTemplate) {
    m_templates.push_back(std::move(docTemplate));
}

TQMultiDocTemplate* CTavoraApp::GetDatabaseTemplate() const {
    return m_templates.empty() ? nullptr : m_templates.front().get();
}

std::vector<QPointer<TQDocument>> CTavoraApp::GetAllDocuments() const {
    std::vector<QPointer<TQDocument>> all;
    for (const std::unique_ptr<TQMultiDocTemplate>& docTemplate : m_templates) {
        const std::vector<QPointer<TQDocument>> documents = docTemplate->GetDocuments();
        all.insert(all.end(), documents.begin(), documents.end());
    }
    return all;
}

void CTavoraApp::SetAutoMouseWheel(bool underCursor) {
    if (underCursor)
        m_wheelFilter.reset();
    else if (!m_wheelFilter)
        m_wheelFilter = std::make_unique<CWheelToFocusFilter>();
}

void CTavoraApp::LockIdle(bool lock) {
    if (lock)
        ++m_nIdleLock;
    else if (m_nIdleLock > 0)
        --m_nIdleLock;
}

bool CTavoraApp::OnIdle(int32_t count) {
    // The framework's share: tool bars and other command items follow their update
    // handlers once per quiet period.
    if (count == 0)
        if (QWidget* main = CTQGUIMessages::TQMainWindow())
            CTQGUIMessages::SendIdleUpdateCmdUI(main, 1, 0);
    bool more = count < 1;
    const bool mayRun = m_nIdleLock <= 0 && m_bIdleEnabled;
    if (mayRun && count < QuietCalls)
        more = true;
    if (mayRun && count >= QuietCalls && m_clock() - m_lastDocIdle > DocumentIdlePeriod) {
        try {
            RunDocumentIdle();
            m_lastDocIdle = m_clock();
        } catch (...) {
            LogException(QStringLiteral("OnIdle"));
        }
    }
    return more;
}

void CTavoraApp::RunDocumentIdle() {
    for (const QPointer<TQDocument>& document : GetAllDocuments()) {
        if (!document || document->IsClosed())
            continue;
        if (auto* database = dynamic_cast<TQDatabaseDocument*>(document.data()))
            database->DoIdle();
        else if (auto* image = dynamic_cast<TQImageDocument*>(document.data()))
            image->DoIdle();
    }
}

void CTavoraApp::OnAboutToBlock() {
    if (!m_idleDone && !m_idleTimer->isActive())
        m_idleTimer->start();
}

void CTavoraApp::OnIdleTimer() {
    if (!OnIdle(m_idleCount++)) {
        m_idleTimer->stop();
        m_idleDone = true;
    }
}

bool CTavoraApp::eventFilter(QObject* watched, QEvent* event) {
    const bool own = watched == m_idleTimer.get() || watched == this;
    if (!own && event->type() != QEvent::DeferredDelete) {
        m_idleCount = 0;
        m_idleDone = false;
    }
    return false;
}

void CTavoraApp::LogException(const QString& fallback, uint32_t code) {
    CQDLLogfile* log = GetLogFile();
    try {
        throw;
    } catch (const std::exception& e) {
        if (log)
            log->AddError(e, __LINE__, Source);
    } catch (...) {
        if (log && code)
            log->AddError(code, __LINE__, Source);
        else if (log)
            log->AddError(fallback, __LINE__, Source);
    }
}

void CTavoraApp::HandleGlobalOptionsChanged(int32_t code, int32_t value, int32_t extra,
                                            const QString& text) {
    try {
        for (const QPointer<TQDocument>& document : GetAllDocuments()) {
            if (!document || document->IsClosed())
                continue;
            auto* database = dynamic_cast<TQDatabaseDocument*>(document.data());
            if (code == 101) {
                if (!database)
                    continue;
                const QFileInfo file(text);
                const uint32_t result = file.isFile()
                                            ? database->AddFile(text, false, value == 0, true, false)
                                            : database->RemoveFile(text);
                if (result != 10001 && GetLogFile())
                    GetLogFile()->AddError(result, __LINE__, Source);
            } else if (database) {
                database->OnOptionsChanged(code, value, extra, text);
            } else if (auto* image = dynamic_cast<TQImageDocument*>(document.data())) {
                image->OnOptionsChanged(code, value, extra, text);
            }
        }
    } catch (...) {
        LogException(QStringLiteral("HandleGlobalOptionsChanged"));
    }
}

void CTavoraApp::BroadcastDocumentAction(int32_t action) {
    try {
        for (const QPointer<TQDocument>& document : GetAllDocuments()) {
            if (!document || document->IsClosed())
                continue;
            if (auto* database = dynamic_cast<TQDatabaseDocument*>(document.data())) {
                if (action == 0 || action == 1 || action == 4)
                    database->DispatchAction(action == 0 ? 13 : action == 1 ? 14 : 18, nullptr);
                else if (action == 3)
                    if (QWidget* main = CTQGUIMessages::TQMainWindow())
                        main->update();
            } else if (auto* image = dynamic_cast<TQImageDocument*>(document.data())) {
                image->OnDocumentAction(action);
                image->UpdateAllViews(nullptr, 1);
            }
        }
    } catch (...) {
        LogException(QString(), 10002);
    }
}

void CTavoraApp::SetStatusTextId(uint32_t id) {
    if (m_statusText)
        m_statusText(id);
}

void CTavoraApp::HandleImageFileChanged(TQDocument*, int32_t code, const QString& path) {
    try {
        if (code == 2 || code == 3) {
            const CIdleLock lock;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
            SetStatusTextId(9998);
            for (const QPointer<TQDocument>& document : GetAllDocuments()) {
                auto* database = dynamic_cast<TQDatabaseDocument*>(document.data());
                if (!database || database->IsClosed())
                    continue;
                if (code == 2)
                    database->AddFile(path, false, false, true, false);
                else
                    database->RemoveFile(path);
            }
        }
    } catch (const std::exception& e) {
        LogException(QString());
        TQMessageBox::ShowException(e);
    } catch (...) {
        LogException(QString(), 10002);
    }
    SetStatusTextId(57345);
}
