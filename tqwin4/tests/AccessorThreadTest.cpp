#include "AccessorFixture.h"

#include <atomic>
#include <thread>

namespace {

// The GUI thread asks while the file-update worker clears the caches (and the other way
// round): every answer is one of the folder's true answers. Built with the thread
// sanitizer this shows the caches are never touched by two threads at once.
TEST_F(AccessorTest, OneThreadAsksWhileAnotherClearsTheCache) {
    const uint32_t card = AddFolder(Path(u"card/A"), u"CARD"_qs, u"439041101"_qs);
    const uint32_t gone = AddFolder(Path(u"card/B"), u"CARD"_qs, u"439041101"_qs, false);
    Fsa().SetClock(std::chrono::steady_clock::now);
    std::atomic<bool> done = false;
    std::thread clearer([&] {
        while (!done)
            Fsa().ClearCache();
    });
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(Fsa().IsFolderOnline(card), TQErr::Ok);
        EXPECT_EQ(Fsa().IsFolderMutable(gone), NotFound);
    }
    done = true;
    clearer.join();
}

} // namespace
