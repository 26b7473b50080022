/*
 * Tests how the cost of an image decode is estimated from its file and how a shared budget admits
 * decodes by that cost. Synthetic JPEG headers feed the estimate and the frame reader, while
 * threads holding grants exercise the waiting. A grant takes its share when constructed and gives
 * it back when destroyed, so scopes and resets decide the order of events.
 */
#include "../engine/TQDecodeBudget.h"
#include "../image/JpegFrameSize.h"
#include "ByteMutations.h"
#include "TempFolder.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// The start of a JPEG up to its frame header: SOI, an APP1 segment of the given size, and
// a frame header of the marker with three components.
QByteArray Jpeg(int width, int height, unsigned char frameMarker, int appBytes = 4) {
    QByteArray bytes("\xFF\xD8", 2);
    bytes += QByteArray("\xFF\xE1", 2);
    // A segment's length counts its own two bytes, high byte first, so 60000 bytes of data are
    // written as 60002.
    bytes += char((appBytes + 2) >> 8);
    bytes += char(appBytes + 2);
    bytes += QByteArray(appBytes, 'x');
    const char frame[] = {'\xFF', char(frameMarker), 0, 17, 8, char(height >> 8), char(height),
                          char(width >> 8), char(width), 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1};
    return bytes + QByteArray(frame, sizeof frame);
}

TEST(DecodeBudgetTest, TheCostOfADecodeComesFromTheFilesHeader) {
    TempFolder dir;
    const struct {
        const char16_t* name;
        QByteArray bytes;
        // Progressive costs 2 * 6000 * 4000 * 3 = 144000000, baseline a sixteenth of 72000000 =
        // 4500000; a file that is no JPEG costs its size in bytes.
        uint64_t cost;
    } cases[] = {
        {u"progressive.jpg", Jpeg(6000, 4000, 0xC2), 2ull * 6000 * 4000 * 3},
        {u"baseline.jpg", Jpeg(6000, 4000, 0xC0), 6000ull * 4000 * 3 / 16},
        // A camera file's metadata before the frame header.
        {u"camera.jpg", Jpeg(6000, 4000, 0xC2, 60000), 2ull * 6000 * 4000 * 3},
        {u"other.png", QByteArray(5000, 'p'), 5000},
        {u"empty.jpg", QByteArray(), 0},
    };
    for (const auto& c : cases) {
        WriteFile(dir.Path(c.name), c.bytes);
        EXPECT_EQ(CTQDecodeBudget::CostOf(dir.Path(c.name)), c.cost) << QString::fromUtf16(c.name).toStdString();
    }
    EXPECT_EQ(CTQDecodeBudget::CostOf(dir.Path(u"missing.jpg")), 0u);
}

TEST(DecodeBudgetTest, ADecodeWaitsUntilItFitsAndOneLargerThanTheBudgetRunsAlone) {
    CTQDecodeBudget budget(100);
    auto first = std::make_unique<CTQDecodeBudget::CGrant>(&budget, 60);
    std::atomic<bool> secondIn{false};
    std::thread second([&] {
        const CTQDecodeBudget::CGrant grant(&budget, 500);
        secondIn = true;
        // The request for 500 counts as the full 100, otherwise it could never be admitted.
        EXPECT_EQ(budget.InUse(), 100u);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(secondIn) << "the large decode waits for the running one";
    {
        // 60 + 40 just fills the budget, and the waiting large decode doesn't hold this one back.
        const CTQDecodeBudget::CGrant small(&budget, 40);
        EXPECT_EQ(budget.InUse(), 100u) << "a decode that fits goes ahead";
    }
    // Must come before the join: the second thread can't finish while these 60 are held.
    first.reset();
    second.join();
    EXPECT_TRUE(secondIn);
    EXPECT_EQ(budget.InUse(), 0u);
    // A grant without a budget is allowed and doesn't wait.
    const CTQDecodeBudget::CGrant none(nullptr, 1000);
}

TEST(DecodeBudgetTest, AStoppedBudgetLetsTheWaitingDecodesThrough) {
    CTQDecodeBudget budget(100);
    const CTQDecodeBudget::CGrant running(&budget, 100);
    std::thread waiting([&] { const CTQDecodeBudget::CGrant grant(&budget, 50); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    budget.Stop();
    waiting.join();
    // Only the grant still held here counts once the released thread has ended.
    EXPECT_EQ(budget.InUse(), 100u);
}

TEST(DecodeBudgetTest, DamagedFrameHeadersEndWithAnAnswer) {
    for (unsigned char marker : {0xC0, 0xC2}) {
        for (const QByteArray& damaged : ByteMutations(Jpeg(900, 1200, marker), {4})) {
            SJpegFrame frame;
            if (JpegFrameRead(reinterpret_cast<const unsigned char*>(damaged.constData()), size_t(damaged.size()),
                              frame)) {
                EXPECT_GT(frame.Width, 0);
                EXPECT_GT(frame.Height, 0);
                EXPECT_LE(frame.Components, 255);
            }
        }
    }
}

} // namespace
