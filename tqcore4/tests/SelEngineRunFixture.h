/*
 * Fills a catalog with files that carry random signatures, runs selections over them and returns
 * the result set as bytes, which lets runs be compared exactly. AddFiles collects the file OIDs in
 * m_oids and Originals picks from them by index, so files have to be added first. RunStream uses a
 * CRecordingEngine, whose Feedback notes a call from any thread but the one that constructed it,
 * and expects none whatever the number of workers.
 */
#pragma once

#include "CatalogFixture.h"

#include "SelLimits.h"
#include "SQLiteTransaction.h"
#include "SelMatch.h"
#include "SelectorFeatures.h"
#include "TQBlobStore.h"
#include "TQMemFile.h"
#include "TQResultSet.h"
#include "TQSQLite.h"
#include "TQSelEngine.h"
#include "TQSelector.h"

#include <algorithm>
#include <random>
#include <thread>

// Records the states it is given and the threads that gave them.
class CRecordingEngine : public CTQSelEngine {
public:
    using CTQSelEngine::CTQSelEngine;
    bool Feedback(EState state, uint32_t value) const override {
        States.push_back(state);
        if (std::this_thread::get_id() != Caller)
            ForeignThread = true;
        // With CancelAt 3 the first two progress reports return true, the third and later ones
        // false. Short-circuiting keeps Progress at 0 while CancelAt is 0, and other states
        // neither count nor cancel. The comma expression only uses the otherwise unread value.
        return !(CancelAt && state == StateProgress && ++Progress >= CancelAt) || (void(value), false);
    }
    mutable std::vector<EState> States;
    mutable bool ForeignThread = false;
    mutable int Progress = 0;
    int CancelAt = 0;
    // Taken at construction, so the engine has to be constructed on the thread where its feedback
    // is expected.
    std::thread::id Caller = std::this_thread::get_id();
};

class SelEngineRunTest : public CatalogFixture {
protected:
    // Files with random signatures, each written beside its catalog record, in folders of
    // 500 (a folder's record is stored again with every file it gains).
    void AddFiles(uint32_t count, uint32_t seed) {
        uint32_t folder = 0;
        // The same seed and count give the same sizes and signatures on every run.
        std::mt19937 random(seed);
        CSQLiteTransaction transaction(m_engine.DB(), true);
        ASSERT_TRUE(transaction.BeginTrans());
        CTQBlobStore store;
        ASSERT_EQ(store.Attach(QStringLiteral("b4ttqd2"), false, m_engine.DB()), 0);
        for (uint32_t i = 0; i < count; ++i) {
            // Files 0 to 499 go into folder 0, and file 500 opens folder 1.
            if (i % 500 == 0)
                folder = AddFolder(QString("file:///pics/%1/").arg(i / 500), "disk");
            const uint32_t oid = AddFile(folder, QString("f%1.jpg").arg(i), random() % 50, 1000);
            STQDBRec_3 shape{};
            auto* bytes = reinterpret_cast<unsigned char*>(&shape.MatchInfo);
            for (size_t b = 0; b < sizeof shape.MatchInfo; ++b)
                bytes[b] = static_cast<unsigned char>(random());
            ASSERT_EQ(store.Set(oid, &shape, sizeof shape, false), 0);
            m_oids.push_back(oid);
        }
        store.Close();
    }
    static CTQSelector QuickMatch(int32_t maxResults) { return QuickMatchSelector(maxResults); }
    std::vector<STQFileDescriptor> Originals(std::initializer_list<size_t> at) {
        std::vector<STQFileDescriptor> originals;
        // Each index must be below the number of files added; the order of the list is kept.
        for (size_t i : at)
            originals.push_back({m_oids[i], 0, CTQURI()});
        return originals;
    }
    QByteArray RunStream(uint32_t workers, const CTQSelector& selector, const std::vector<STQFileDescriptor>& originals,
                         std::vector<uint32_t>* folders = nullptr) {
        CRecordingEngine engine(&m_engine);
        engine.SetWorkers(workers);
        EXPECT_EQ(engine.InitSelection(selector, originals), TQErr::Ok);
        CTQResultSet results;
        EXPECT_EQ(engine.Run(results), TQErr::Ok);
        EXPECT_FALSE(engine.ForeignThread);
        CTQMemFile stream(false, 65536, 65536);
        stream << results;
        // Appends one folder OID per match in result order, repeats included.
        if (folders) {
            for (const auto& entry : results.Properties().Entries)
                for (const auto& match : entry.Matches)
                    folders->push_back(match.FolderOid);
        }
        return QByteArray(reinterpret_cast<const char*>(stream.GetBuffer()), int(stream.GetFileSize()));
    }
    std::vector<uint32_t> m_oids;
};

