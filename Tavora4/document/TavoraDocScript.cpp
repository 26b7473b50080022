#include "document/TavoraDoc.h"

#include "TQFormat.h"
#include "document/TavoraDocText.h"
#include "scripting/Database.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QFileInfo>

bool CTavoraDoc::AreDatabaseEventsEnabled() const {
    const CTavoraApp* app = TavoraApp();
    const CSettings* settings = app ? app->GetSettings() : nullptr;
    return settings && settings->Data.DBScriptEvents && m_pDatabaseObject && m_bScriptAttached &&
           Services().ScriptHost;
}

void CTavoraDoc::CreateAutomationObject() {
    m_pDatabaseObject = CDatabase::CreateDatabaseObject();
    if (!m_pDatabaseObject) {
        TavoraDocText::Error(u"Failed to create IDocument interface"_qs, __LINE__);
        return;
    }
    m_pDatabaseObject->Bind(&m_WinEngine, this);
    m_EventSinks.Advise(m_pDatabaseObject.get());
}

void CTavoraDoc::ResetAutomationObjectState() {
    if (m_pDatabaseObject)
        m_pDatabaseObject->ResetVariableImage();
}

void CTavoraDoc::FireDatabaseEvent(const QString& event) {
    try {
        Services().ScriptHost.Fire(m_strScriptName, event);
    } catch (...) {
        LogFailure(u"CTavoraDoc::FireDatabaseEvent"_qs, __LINE__, false);
    }
}

void CTavoraDoc::LoadDatabaseScript() {
    try {
        AttachDatabaseScript(false);
        const STavoraDocServices::SScriptHost& host = Services().ScriptHost;
        if (!m_strScriptName.isEmpty() && host)
            host.Remove(m_strScriptName);
        m_strScriptName.clear();
        m_strScriptPath.clear();
        const QFileInfo database(m_WinEngine.GetNameAndPath());
        m_strScriptPath = database.path() + u'/' + database.completeBaseName() + u".bas"_qs;
        if (!host) {
            TavoraDocText::WarnOnce(u"Scripting: Failed to add database event script"_qs, __LINE__);
            return;
        }
        const QString name = TQFormat(u"%s|-Database", m_strScriptPath);
        if (!host.Add(m_strScriptPath, name)) {
            TavoraDocText::Error(u"Scripting: Failed to add database event script"_qs, __LINE__);
            return;
        }
        m_strScriptName = name;
        AttachDatabaseScript(true);
        if (AreDatabaseEventsEnabled())
            FireDatabaseEvent(u"Open"_qs);
    } catch (...) {
        LogFailure(u"CTavoraDoc::LoadDatabaseScript"_qs, __LINE__, false);
    }
}

void CTavoraDoc::AttachDatabaseScript(bool attach) {
    try {
        m_bScriptAttached = false;
        if (!attach)
            return;
        if (!QFileInfo(m_strScriptPath).isFile()) {
            TavoraDocText::Warn(TQFormat(u"Scripting: Database script not found at %s", m_strScriptPath),
                                __LINE__);
            return;
        }
        const STavoraDocServices::SScriptHost& host = Services().ScriptHost;
        if (host && !m_strScriptName.isEmpty() && host.Attach(m_strScriptName)) {
            m_bScriptAttached = true;
            TavoraDocText::Informal(
                TQFormat(u"Scripting: Database script loaded successfully from %s", m_strScriptPath),
                __LINE__);
        } else {
            TavoraDocText::Error(TQFormat(u"Scripting: Failed to load Database script from %s", m_strScriptPath),
                                 __LINE__);
        }
    } catch (...) {
        LogFailure(u"CTavoraDoc::AttachDatabaseScript"_qs, __LINE__, false);
    }
}
