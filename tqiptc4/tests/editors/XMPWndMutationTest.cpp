// Damaged packets reach the XMP grid through whatever the toolkit makes of them: every
// fill ends with rows that all have records, or with the header row alone.
#include "XMPGridFixtures.h"

#include "ImgMutation.h"
#include "TQXMP.h"
#include "XMP_Error.h"

#include <gtest/gtest.h>

using namespace xmpgrid;

namespace {

TEST(XMPWndMutation, EveryFillOfADamagedPacketEndsWithAGrid) {
    GridFixture fixture;
    ASSERT_TRUE(fixture.Create());
    ImgMutation mutation(14321);
    int parsed = 0;
    for (const std::string& packet : {kTypical, kEmpty}) {
        const QByteArray valid = QByteArray::fromStdString(packet);
        for (int i = 0; i < 300; ++i) {
            const QByteArray bytes = mutation.Next(valid);
            CTQXMP xmp;
            try {
                Load(xmp, bytes.toStdString());
                ++parsed;
            } catch (const XMP_Error&) {
                // Refused packets leave the data empty; the grid shows that.
            }
            const QString filter = i % 3 == 0 ? u"e"_qs : QString();
            fixture.grid.Fill(&xmp, i % 2 == 0, true, filter, i % 5 == 0 ? u"a"_qs : QString(), true);
            ASSERT_GE(fixture.grid.Rows(), 1);
            for (int32_t row = 1; row < fixture.grid.Rows(); ++row)
                ASSERT_NE(fixture.grid.FindRowRecord(row), nullptr) << i << ' ' << row;
        }
    }
    EXPECT_GT(parsed, 0);
}

} // namespace
