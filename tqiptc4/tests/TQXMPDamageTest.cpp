/*
 * Feeds damaged packets and image files to CTQXMP and runs conversions on several threads at once.
 * The damage test sends each mutated file through LoadIndexStore and accepts any outcome that is a
 * known error code. The thread test compares what eight threads produce with a result computed
 * beforehand on one.
 */
#include "TQXMP.h"
#include "TQXMPTestSupport.h"

#include "ImgMutation.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace xmpfixtures;

// Takes eOK and eOffline as the two ends of the code range.
bool IsCode(CTQXMP::EError code) {
    return code >= CTQXMP::eOK && code <= CTQXMP::eOffline;
}

// What a damaged file meets: a load, the rows of what was read, a serialization and a
// store back into the file.
CTQXMP::EError LoadIndexStore(const QString& path) {
    CTQXMP xmp;
    const CTQXMP::EError code = xmp.LoadFile(path, {}, false, nullptr, 0);
    // Runs after a failed load too, since the object may then hold an incomplete packet.
    xmp.FTIRecords();
    // Storing is tried only with a packet that loaded; the store itself may fail, but with a known
    // code.
    if (code == CTQXMP::eOK) {
        EXPECT_TRUE(IsCode(xmp.CopyToFile(path)));
    }
    return code;
}

struct SFixture {
    const char16_t* name;
    QByteArray bytes;
};

TEST(CTQXMPDamage, MutatedPacketsAndFilesGiveCodes) {
    const std::string packet = TypicalPacket();
    const SFixture fixtures[] = {
        {u"damaged.xmp", QByteArray::fromStdString(packet)},
        {u"damaged.jpg", WithXmp(exiffixtures::CameraJpeg(), packet)},
        {u"damaged.png", WithXmp(exiffixtures::CameraPng(), packet)},
        {u"damaged.webp", WithXmp(ExtendedWebp(), packet)},
    };
    const TempFolder folder;
    ImgMutation mutation(4511);
    for (const SFixture& fixture : fixtures) {
        const QString path = folder.Path(fixture.name);
        int loaded = 0;
        for (int i = 0; i < 500; ++i) {
            // Written anew from the intact bytes each round, because LoadIndexStore may have
            // stored into the file.
            WriteFile(path, mutation.Next(fixture.bytes));
            const CTQXMP::EError code = LoadIndexStore(path);
            ASSERT_TRUE(IsCode(code)) << code;
            loaded += code == CTQXMP::eOK;
        }
        // The damage must not be so coarse that nothing parses any more.
        EXPECT_GT(loaded, 0) << QString::fromUtf16(fixture.name).toStdString();
    }
}

TEST(CTQXMPDamage, EightThreadsGetOneThreadsResults) {
    const TempFolder folder;
    const QString camera = folder.Path(u"camera.jpg");
    WriteFile(camera, exiffixtures::CameraJpeg());
    const std::string packet = TypicalPacket();
    const auto work = [&] {
        CTQXMP xmp;
        xmp.XMPMeta().ParseFromBuffer(packet.data(), XMP_StringLen(packet.size()));
        // A fatal assertion cannot be used here, as it returns without a value and the lambda has
        // to return its result.
        EXPECT_EQ(xmp.LoadEXIF(camera, false), CTQXMP::eOK);
        std::vector<std::string> result = Nodes(xmp.XMPMeta());
        for (const SFTIRecord& row : xmp.FTIRecords())
            result.push_back(row.tag + '=' + row.value + '=' + row.frmval);
        result.push_back(Packet(xmp.XMPMeta()));
        return result;
    };
    // Computed before any thread starts, so it cannot be touched by their interplay.
    const std::vector<std::string> expected = work();
    // All eight slots exist up front. Each thread writes only its own, so no lock is needed and
    // the references stay valid.
    std::vector<std::vector<std::string>> results(8);
    std::vector<std::thread> threads;
    for (auto& result : results)
        threads.emplace_back([&result, &work] {
            // Repeating the work makes overlaps between threads likelier; the last of the 20
            // results is the one compared.
            for (int i = 0; i < 20; ++i)
                result = work();
        });
    for (std::thread& thread : threads)
        thread.join();
    for (const auto& result : results)
        EXPECT_EQ(result, expected);
}

} // namespace
