/*
 * Attaches a store to the base fixture's database before each test body and closes it again before
 * the base fixture tears down.
 */
#pragma once

#include "BitVector.h"
#include "SQLTestSupport.h"
#include "TQXMPDB.h"

#include <algorithm>
#include <string>
#include <vector>

// Opens the protected helpers of the store to the tests.
class XMPDBProbe : public CTQXMPDB {
public:
    using CTQXMPDB::CTQXMPDB;
    using CTQXMPDB::GetFTIPathID;
    using CTQXMPDB::GetRational;
};

// A database with a freshly created XMP store.
class XMPFixture : public SQLFixture {
protected:
    void SetUp() override {
        SQLFixture::SetUp();
        // When this assertion fails, GoogleTest skips the test body but still runs TearDown, so
        // Close also follows a failed Attach.
        ASSERT_EQ(m_xmp.Attach(true, nullptr), SQLITE_OK);
    }
    void TearDown() override {
        m_xmp.Close();
        SQLFixture::TearDown();
    }

    static SFTIRecord Value(const std::string& tag, const std::string& value,
                            const std::string& frmval = {}) {
        SFTIRecord record;
        record.tag = tag;
        record.value = value;
        record.frmval = frmval;
        return record;
    }

    // Runs SQL that must succeed.
    void Run(const QString& sql) { ASSERT_EQ(m_db.Execute(sql), SQLITE_OK) << sql.toStdString(); }

    // Sorts its own by-value parameter, so a caller's named list keeps its order; duplicates stay.
    static std::vector<uint32_t> Sorted(std::vector<uint32_t> oids) {
        std::sort(oids.begin(), oids.end());
        return oids;
    }

    XMPDBProbe m_xmp{&m_db};
};

inline const std::string ColorTag = "http://purl.org/dc/elements/1.1/dc:color";
// Must stay below ColorTag, since it is built from that string during dynamic initialisation,
// which follows definition order here.
inline const QString ColorTagQ = QString::fromStdString(ColorTag);
