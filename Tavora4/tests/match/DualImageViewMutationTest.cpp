/*
 * Feeds the left pane damaged copies of one small JPEG, all through the same path, and checks
 * after each load that it shows no message and holds either no image or a valid one.
 */
#include "match/DualImageViewFixture.h"

#include <random>

namespace {

using DualImageViewMutationTest = DualImageViewFixture;

// Damaged pictures end every load with a pane that shows an image or nothing, never a
// crash: fixed-seed flips, truncations and a wild segment length.
TEST_F(DualImageViewMutationTest, DamagedPicturesLeaveThePaneShowingAnImageOrNothing) {
    const QByteArray valid = fixtures::MakeJpeg(fixtures::Pattern(96, 64));
    std::mt19937 random(128);
    std::vector<QByteArray> inputs;
    for (int i = 0; i < 24; ++i) {
        QByteArray bytes = valid;
        // One to four flips: i = 0 gives one, i = 3 gives four.
        for (int flip = 0; flip < 1 + i % 4; ++flip)
            bytes[int(random() % uint32_t(bytes.size()))] = char(random() & 0xFF);
        inputs.push_back(bytes);
    }
    for (qsizetype cut : {qsizetype(0), qsizetype(2), qsizetype(20), valid.size() / 2, valid.size() - 2})
        inputs.push_back(valid.left(cut));
    QByteArray wild = valid;
    // Bytes 4 and 5 hold the length of the first segment after the start marker, which becomes
    // 65535, far beyond the data.
    wild[4] = char(0xFF);
    wild[5] = char(0xFF);
    inputs.push_back(wild);
    const QString path = m_folder.Folder() + u"/damaged.jpg"_qs;
    int run = 0;
    for (const QByteArray& bytes : inputs) {
        WriteFile(path, bytes);
        // The path stays the same, so without the hint the new bytes would not be loaded.
        m_view.OnDocumentUpdate(4, nullptr);
        m_view.SetLeftFile(File(path));
        ASSERT_TRUE(Fire(0));
        EXPECT_TRUE(m_view.GetPane(0).Message().isEmpty()) << run;
        if (m_view.GetPane(0).HasImage()) {
            EXPECT_FALSE(m_view.GetPane(0).Bitmap().Image().isNull()) << run;
        }
        ++run;
    }
    EXPECT_EQ(m_view.loads, int(inputs.size()));
}

} // namespace
