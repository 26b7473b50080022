/*
 * Tests the blackbody table built from the CIE matching functions: its fixed rows, its spacing,
 * its smoothness and how the reader takes damaged input. The first three tests share one parsed
 * copy through Cmf(), while the last writes altered copies of the same file and reads each one
 * itself.
 */
#include "BlackbodyTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

namespace {

const CBlackbodyTable::SMatchingFunctions& Cmf() {
    // Read once, on first use. A failed read is reported in whichever test asks first; EXPECT is
    // used because ASSERT cannot return from a lambda that yields a value.
    static const CBlackbodyTable::SMatchingFunctions cmf = [] {
        CBlackbodyTable::SMatchingFunctions f;
        EXPECT_TRUE(CBlackbodyTable::ReadMatchingFunctions(TAVORA_CIE1931_CMF, f));
        return f;
    }();
    return cmf;
}

// As ints, channel differences can go negative.
std::array<int, 3> Channels(const SBlackbodyRow& r) { return {r.red, r.green, r.blue}; }

} // namespace

TEST(BlackbodyTable, FixedRowsHoldByteForByteAndTheTableCoversEveryHundredKelvin) {
    const std::vector<SBlackbodyRow> rows = CBlackbodyTable::Build(Cmf());
    ASSERT_EQ(rows.size(), size_t(CBlackbodyTable::kRows));
    for (size_t i = 0; i < rows.size(); ++i)
        ASSERT_EQ(rows[i].kelvin, CBlackbodyTable::kFirst + int(i) * CBlackbodyTable::kStep);
    for (const SBlackbodyRow& fixed : CBlackbodyTable::FixedRows()) {
        // The loop above has shown that kelvin grows evenly with the index, so a row 300 K above
        // kFirst is at index 3. The divisor must equal kStep.
        const SBlackbodyRow& row = rows[size_t((fixed.kelvin - CBlackbodyTable::kFirst) / 100)];
        EXPECT_EQ(Channels(row), Channels(fixed)) << fixed.kelvin;
    }
}

TEST(BlackbodyTable, PlainComputationLiesWithinTenOfTheFixedRows) {
    for (const SBlackbodyRow& fixed : CBlackbodyTable::FixedRows()) {
        // Compute may miss a fixed row by up to ten levels, whereas Build has to match it exactly.
        const auto computed = Channels(CBlackbodyTable::Compute(fixed.kelvin, Cmf()));
        const auto given = Channels(fixed);
        for (size_t c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(computed[c] - given[c]), 10) << fixed.kelvin << " channel " << c;
    }
}

// Each channel rises to its largest value and falls after it; the adjustment must not
// put steps against that between neighbouring rows.
TEST(BlackbodyTable, NoChannelStepsAgainstItsTrendByMoreThanOne) {
    const std::vector<SBlackbodyRow> rows = CBlackbodyTable::Build(Cmf());
    for (size_t c = 0; c < 3; ++c) {
        std::vector<int> v;
        for (const SBlackbodyRow& r : rows)
            v.push_back(Channels(r)[c]);
        // max_element gives the first of equal maxima, so a plateau at the top counts as falling
        // with steps of 0, which pass.
        const size_t peak = size_t(std::max_element(v.begin(), v.end()) - v.begin());
        for (size_t i = 1; i < v.size(); ++i) {
            const int step = v[i] - v[i - 1];
            // After the peak the sign is flipped, so one bound serves both sides: a rise of 1
            // there gives -1 and passes, a rise of 2 gives -2 and fails.
            EXPECT_GE(i <= peak ? step : -step, -1) << "channel " << c << " at " << rows[i].kelvin;
        }
    }
}

// The reader takes a file of the system's data package; damaged copies end with false
// or with three rows of 95 numbers, never with a crash.
TEST(BlackbodyTable, DamagedMatchingFunctionFilesAreRefusedOrReadWhole) {
    std::ifstream in(TAVORA_CIE1931_CMF);
    std::stringstream all;
    all << in.rdbuf();
    const std::string good = all.str();
    const std::string path = ::testing::TempDir() + "/cmf-mutant.cmf";
    // The fixed seed gives the same damage on every run, so a failure can be repeated.
    std::mt19937 random(33);
    for (int run = 0; run < 60; ++run) {
        std::string bytes = good;
        // Every third run cuts the file, possibly to nothing; the others overwrite four bytes at
        // random places.
        if (run % 3 == 0)
            bytes.resize(random() % bytes.size());
        else
            for (int flips = 0; flips < 4; ++flips)
                bytes[random() % bytes.size()] = char(random());
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before the reader opens the file.
        std::ofstream(path, std::ios::binary) << bytes;
        CBlackbodyTable::SMatchingFunctions cmf;
        if (CBlackbodyTable::ReadMatchingFunctions(path, cmf)) {
            EXPECT_EQ(cmf.x.size() + cmf.y.size() + cmf.z.size(), 3u * 95u);
        }
    }
    std::remove(path.c_str());
}
