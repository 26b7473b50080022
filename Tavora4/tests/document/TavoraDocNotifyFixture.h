#pragma once

#include "FakeRunSelFeedback.h"
#include "RecordingView.h"
#include "TQEngineNotification.h"
#include "TavoraDocFixture.h"
#include "shell/DocHint.h"

#include <QObject>
#include <QVariant>
#include <memory>
#include <vector>

// A listener to the database's events that keeps, per event, its id, the OID of its
// object (or 0 without one), the number and the name it carried.
struct SEventRecorder : ITavoraDatabaseEvents {
    struct SCall {
        int32_t id = 0;
        uint32_t objectOid = 0;
        int32_t value = 0;
        QString name;
        bool operator==(const SCall&) const = default;
    };
    int32_t Invoke(int32_t id, const SDatabaseEventArgs& args) override {
        calls.push_back({id, args.Object ? args.Object->property("oid").toUInt() : 0, args.Value, args.Name});
        return 0;
    }
    std::vector<SCall> calls;
};

// An open database with a recording view beside its stand-in, its events reaching a
// recorder (a script attached, the automation objects faked: each carries its OID), and
// the off-line cache and XMP steps recorded by the OIDs they are handed.
class TavoraDocNotifyFixture : public TavoraDocFixture {
protected:
    TavoraDocNotifyFixture() {
        SFakeRunSelFeedback::cancelled = false;
        STavoraDocServices& services = CTavoraDoc::Services();
        STavoraDocServices::SScriptHost& host = services.ScriptHost;
        host.Add = [](const QString&, const QString&) { return true; };
        host.Attach = [](const QString&) { return true; };
        host.Remove = [](const QString&) {};
        host.Fire = [](const QString&, const QString&) {};
        services.CreateEventObject = [](CTavoraDoc&, STavoraDocServices::EObjectKind, uint32_t oid) {
            auto object = std::make_unique<QObject>();
            object->setProperty("oid", oid);
            return object;
        };
        services.OfflineCacheFileNotification = [this](CTavoraDoc&, int32_t code, uint32_t file) {
            m_offline.push_back({code, file});
        };
        services.DeleteOfflineCacheImage = [this](CTavoraDoc&, uint32_t file) { m_offlineDeleted.push_back(file); };
        services.UpdateFileXMP = [this](CTavoraDoc&, uint32_t file, bool) { m_xmp.push_back(file); };
        services.CreateRunSelFeedback = [this] { return std::make_unique<SFakeRunSelFeedback>(m_dialog); };
    }
    // The helpers point into this object, which goes before the documents close.
    ~TavoraDocNotifyFixture() override {
        if (m_document)
            m_document->UnadviseDatabaseEvents(&m_events);
        m_view.reset();
        CTavoraDoc::Services() = STavoraDocServices();
    }

    // Opens a new database with its event script beside it.
    CTavoraDoc* OpenDocument() {
        WriteFile(m_env.Home() + u"/New Photos.bas"_qs, "Sub Database_Open()\nEnd Sub\n");
        m_document = New();
        if (!m_document)
            return nullptr;
        m_document->AdviseDatabaseEvents(&m_events);
        m_view = std::make_unique<RecordingView>();
        m_view->SetDocument(m_document);
        return m_document;
    }
    // Sends the notification as the engine does, through whatever it is registered with.
    int Send(uint32_t code, uint32_t value1 = 0, uint32_t value2 = 0, const QString& text = {},
             void* data = nullptr) {
        return m_document->m_WinEngine.Notify(CTQWinEngine::ECBMessage(code), value1, value2, text, data);
    }
    // The hints 3 the recording view received, as class, code and OID.
    struct SChange {
        int32_t cls;
        int32_t code;
        uint32_t id;
        bool operator==(const SChange&) const = default;
    };
    std::vector<SChange> Changes() const {
        std::vector<SChange> out;
        for (const RecordingView::SReceived& got : m_view->received)
            if (got.hint == 3 && got.object)
                out.push_back({got.object->Class, got.object->Code, got.object->Id});
        return out;
    }

    CTavoraDoc* m_document = nullptr;
    std::unique_ptr<RecordingView> m_view;
    SEventRecorder m_events;
    struct SOffline {
        int32_t code;
        uint32_t file;
        bool operator==(const SOffline&) const = default;
    };
    std::vector<SOffline> m_offline;
    std::vector<uint32_t> m_offlineDeleted;
    std::vector<uint32_t> m_xmp;
    QStringList m_dialog;
};
