#pragma once

#include "CatalogFile.h"
#include "NotificationTarget.h"
#include "QDLLogfile.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "TempFolder.h"
#include "TestApplication.h"

#include <QByteArray>
#include <tuple>
#include <vector>
#include <gtest/gtest.h>

// One code-13 notification: kind, id and the 32-bit value the data pointed at (0 without
// data).
using SChange = std::tuple<uint32_t, uint32_t, uint32_t>;
using Changes = std::vector<SChange>;

// A database made by a document engine and closed again; tests open it with engines of
// their own, each with a notification target, and read its settings through the catalog
// engine.
class WinEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        m_info.Path = m_dir.Path(u"db.tqd4");
        ASSERT_TRUE(m_log.Open(m_dir.Path(u"engine.log"), 9));
        CTQWinEngine engine;
        engine.SetLogFile(&m_log);
        ASSERT_EQ(engine.Create(m_info, {}, QString()), TQErr::Ok);
        ASSERT_EQ(engine.Close(), TQErr::Ok);
    }

    // An engine with its log and the target.
    void Attach(CTQWinEngine& engine) {
        engine.SetLogFile(&m_log);
        engine.SetNotifyCallbackWindow(&m_target, 7);
    }
    CTQEngine::STQCreateInfo Info(bool readOnly = false) const {
        CTQEngine::STQCreateInfo info = m_info;
        info.ReadOnly = readOnly;
        return info;
    }
    static QByteArray Setting(CTQWinEngine& engine, uint32_t id) {
        CTQMemFile file;
        if (!engine.GetSetting(id, file))
            return "<none>";
        return QByteArray(reinterpret_cast<const char*>(file.GetBuffer()), int(file.GetFileSize()));
    }
    // The codes received so far, with the kind of each code 13 after it.
    std::vector<uint32_t> Codes() const {
        std::vector<uint32_t> codes;
        for (const auto& received : m_target.Received()) {
            codes.push_back(received.record.Code);
            if (received.record.Code == CTQWinEngine::CBObjectChanged)
                codes.push_back(received.record.Value1);
        }
        return codes;
    }

    // The code-13 notifications since the last call.
    Changes Taken() {
        const auto received = m_target.Received();
        Changes changes;
        for (size_t i = m_seen; i < received.size(); ++i)
            if (received[i].record.Code == CTQWinEngine::CBObjectChanged)
                changes.emplace_back(received[i].record.Value1, received[i].record.Value2,
                                     received[i].pointedAt);
        m_seen = received.size();
        return changes;
    }

    TempFolder m_dir;
    CQDLLogfile m_log;
    CTQEngine::STQCreateInfo m_info;
    CNotificationTarget m_target;
    size_t m_seen = 0;
};

// An open engine with one folder, "/photos/", that tests add files to.
class WinEngineFolderTest : public WinEngineTest {
protected:
    void SetUp() override {
        WinEngineTest::SetUp();
        Attach(m_engine);
        ASSERT_EQ(m_engine.Open(Info()), TQErr::Ok);
        CTQFolder folder(CTQURI(u"/photos/"_qs, true), 0, 0);
        ASSERT_EQ(Core().AddFolder(folder), TQErr::Ok);
        m_folder = folder.Oid();
    }
    CTQEngine& Core() { return m_engine; }
    // A file with a small thumbnail and a shape record.
    uint32_t AddFile(const QString& name, uint32_t crc = 0) {
        CTQCatFile file(0, name, m_folder);
        file.Properties().CRC = crc;
        return AddCatalogFile(Core(), file);
    }

    CTQWinEngine m_engine;
    uint32_t m_folder = 0;
};
