/*
 * Checks the mount table and the system volume provider that serves it to the volume and path
 * functions. The table is tested alone first, on hand-written mounts and on random ones compared
 * with a plain walk over every mount. The provider tests then feed mount table text through a fake
 * source that a guard installs, so a lookup such as MountPointOf answers from the test's text and
 * not from the machine's disks. Test and fake source share one locked state, through which the
 * test swaps the text and counts the reads.
 */
#include "TQMountTable.h"
#include "ByteMutations.h"
#include "QStringPrinter.h"
#include "TQPathFunctions.h"
#include "TQSystemVolumeProvider.h"
#include "TQVolumeFunctions.h"

#include <gtest/gtest.h>
#include <atomic>
#include <mutex>
#include <random>
#include <thread>

namespace {

// The mount holding a path as a walk over every mount finds it: the longest mount point
// that is the path or one of its folders, the later of two on one point.
const STQMount* HoldingMount(const std::vector<STQMount>& mounts, const QString& full) {
    const STQMount* best = nullptr;
    for (const STQMount& m : mounts) {
        const QString& point = m.mountPoint;
        // The character after the prefix decides: "/home" holds "/home/u" but not "/homeless",
        // where an 'l' follows. The size test comes first, so the index is read only when the path
        // is longer than the point.
        const bool holds =
            point == u"/" ||
            (full.startsWith(point) && (full.size() == point.size() || full[point.size()] == u'/'));
        // With >= a later mount of equal length replaces the earlier one. A plain > would give the
        // mount that lies underneath.
        if (holds && (!best || point.size() >= best->mountPoint.size()))
            best = &m;
    }
    return best;
}

// The tests tell mounts apart by the source, so it serves as a label here; the last two numbers
// are the same for every mount.
STQMount Mount(const QString& point, const QString& source, const QString& root = u"/"_qs) {
    return {point, root, u"ext4"_qs, source, 8, 1};
}

// A mount table set by the test; every Read is counted.
class FakeMountInfo : public CTQMountInfoSource {
public:
    // The provider takes sole ownership of the source, so what the test must still reach
    // afterwards lives here, held by both through a shared pointer. The lock covers all three
    // values, since lookups may run on other threads than Set.
    struct SState {
        std::mutex lock;
        QByteArray text;
        // Starts as true so that the first question is answered with a change.
        bool changed = true;
        int reads = 0;

        void Set(const QByteArray& table) {
            const std::lock_guard guard(lock);
            text = table;
            changed = true;
        }
        int Reads() {
            const std::lock_guard guard(lock);
            return reads;
        }
    };

    explicit FakeMountInfo(std::shared_ptr<SState> state) : m_state(std::move(state)) {}
    // Reports a change once and clears it in the same step, so several Set calls before one
    // question count as a single change. A Set that falls between this call and Read raises the
    // flag again, so the newer text is not missed.
    bool Changed() override {
        const std::lock_guard guard(m_state->lock);
        return std::exchange(m_state->changed, false);
    }
    QByteArray Read() override {
        const std::lock_guard guard(m_state->lock);
        ++m_state->reads;
        return m_state->text;
    }

private:
    std::shared_ptr<SState> m_state;
};

// The system provider over a table the test sets, installed for the volume functions
// until the guard goes.
struct SInjectedTable {
    // The text is in place before the provider exists, and the provider is complete before it is
    // installed, so no lookup can meet an empty table.
    explicit SInjectedTable(const QByteArray& text) : state(std::make_shared<FakeMountInfo::SState>()) {
        state->Set(text);
        provider = std::make_shared<CTQSystemVolumeProvider>(std::make_unique<FakeMountInfo>(state));
        CTQVolumeProvider::Install(provider);
    }
    // Runs before the members are destroyed, so the provider is taken out of use while it is still
    // alive.
    ~SInjectedTable() { CTQVolumeProvider::Install(nullptr); }

    std::shared_ptr<FakeMountInfo::SState> state;
    std::shared_ptr<CTQSystemVolumeProvider> provider;
};

// Nested mounts, a folder of the root disk bound a second time (once onto a point that
// already holds a mount), and a mount point with escaped blanks.
const QByteArray Table =
    "21 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
    "22 21 0:21 / /proc rw,relatime - proc proc rw\n"
    "30 21 254:1 / /home rw,relatime shared:2 - ext4 /dev/vdb rw\n"
    "31 30 8:17 / /home/u/My\\040Photos rw,nosuid shared:40 - vfat /dev/sdb1 rw\n"
    "32 21 254:1 /u/pics /srv/pics rw - ext4 /dev/vdb rw\n"
    "33 31 8:33 / /home/u/My\\040Photos/card rw - vfat /dev/sdc1 rw\n"
    "34 31 254:1 /u/pics /home/u/My\\040Photos/card rw - ext4 /dev/vdb rw\n";

} // namespace

// Each case sits on a boundary of the matching rule. "/homeless/x" falls to "/" because "/home"
// ends inside a name, and "/home/u3/a.jpg" falls to "/home" because neither "/home/u" nor
// "/home/u2" is a whole folder of it. The point "/x/" keeps its slash: it matches itself, but in
// "/x/y" the next character is 'y' and not a separator.
TEST(CTQMountTable, FindsTheMountAsAWalkOverAllMountsDoes) {
    const std::vector<STQMount> mounts = {
        Mount(u"/"_qs, u"a"_qs),        Mount(u"/home"_qs, u"b"_qs),   Mount(u"/home/u"_qs, u"c"_qs),
        Mount(u"/home/u2"_qs, u"d"_qs), Mount(u"/home"_qs, u"bind"_qs), Mount(u"/media/u/My Card"_qs, u"e"_qs),
        Mount(u"/x/"_qs, u"slash"_qs),
    };
    const CTQMountTable table(mounts);
    struct Case {
        const char16_t* path;
        const char16_t* source; // null: no mount holds it
    };
    const Case cases[] = {
        {u"/", u"a"},
        {u"/etc/passwd", u"a"},
        {u"/home", u"bind"}, // the later mount on a point lies on top
        {u"/home/", u"bind"},
        {u"/homeless/x", u"a"},
        {u"/home/u", u"c"},
        {u"/home/u/pics/2005/a.jpg", u"c"},
        {u"/home/u2/a.jpg", u"d"},
        {u"/home/u3/a.jpg", u"bind"},
        {u"/media/u/My Card/DCIM", u"e"},
        {u"/media/u/My Cards", u"a"},
        {u"/x/", u"slash"},
        {u"/x/y", u"a"},
        {u"relative/path", nullptr},
        {u"", nullptr},
    };
    for (const Case& c : cases) {
        const STQMount* found = table.Find(QStringView(c.path));
        SCOPED_TRACE(QString::fromUtf16(c.path).toStdString());
        // A path without a leading '/' belongs to no mount, even though the table has one at "/".
        if (!c.source) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->source, QString::fromUtf16(c.source));
    }
    // Without a mount at "/" a path outside every point has no holder, so callers must be ready
    // for null.
    EXPECT_EQ(CTQMountTable(std::vector<STQMount>{Mount(u"/home"_qs, u"b"_qs)}).Find(u"/etc"), nullptr);
}

TEST(CTQMountTable, RandomTablesGiveTheAnswersOfTheWalkOverAllMounts) {
    // Short names from three letters make many points that are prefixes of one another
    // without being folders of one another ("/a" and "/ab").
    std::mt19937 random(7);
    const auto name = [&] {
        QString text;
        for (int n = 1 + int(random() % 2); n > 0; --n)
            text += QChar(u'a' + char16_t(random() % 3));
        return text;
    };
    const auto path = [&] {
        QString text;
        // Depth runs from 0 to 4, and depth 0 gives "/". A second mount on "/" can therefore turn
        // up, as can a mount on "/" in a table that was started without one.
        for (int depth = int(random() % 5); depth > 0; --depth)
            text += u'/' + name();
        return text.isEmpty() ? u"/"_qs : text;
    };
    for (int round = 0; round < 200; ++round) {
        std::vector<STQMount> mounts;
        // Not every table has "/"; a damaged one may hold an empty point.
        if (random() % 4 != 0)
            mounts.push_back(Mount(u"/"_qs, u"root"_qs));
        if (random() % 10 == 0)
            mounts.push_back(Mount(QString(), u"empty"_qs));
        // The source is the mount's index in the list, which keeps two mounts on the same point
        // distinguishable.
        for (int n = int(random() % 12); n > 0; --n)
            mounts.push_back(Mount(path(), QString::number(mounts.size())));
        const CTQMountTable table(mounts);
        for (int probe = 0; probe < 50; ++probe) {
            // About one probe in five ends in a slash; with the path "/" that makes "//".
            const QString full = path() + (random() % 5 == 0 ? u"/"_qs : QString());
            const STQMount* expected = HoldingMount(mounts, full);
            const STQMount* found = table.Find(full);
            // Null must agree on both sides before the sources are compared, because the next
            // check reads through both pointers.
            ASSERT_EQ(found == nullptr, expected == nullptr) << full.toStdString();
            if (found) {
                ASSERT_EQ(found->source, expected->source) << full.toStdString() << " in round " << round;
            }
        }
    }
}

// Follows one table through several layers: the mount point of a path, the mount itself, the split
// path and the drive list. The escape \040 is an octal blank, so the point must read "My Photos".
// The case with ".." shows that the path is folded first: it becomes "/home/u/x", which lies on
// "/home".
TEST(CTQSystemVolumeProvider, InjectedTableAnswersNestedBoundAndEscapedMounts) {
    const SInjectedTable injected(Table);
    struct Case {
        const char16_t* path;
        const char16_t* mountPoint;
    };
    const Case cases[] = {
        {u"/etc/fstab", u"/"},
        {u"/home/u/a.jpg", u"/home"},
        {u"/home/u/My Photos/DCIM/a.jpg", u"/home/u/My Photos"},
        {u"/home/u/My Photos/card/a.jpg", u"/home/u/My Photos/card"},
        {u"/srv/pics/2005/a.jpg", u"/srv/pics"},
        {u"/home/u/My Photos/../x", u"/home"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MountPointOf(QString::fromUtf16(c.path)), QString::fromUtf16(c.mountPoint))
            << QString::fromUtf16(c.path).toStdString();
    // On the card's point the bound folder lies on top of the card.
    const auto table = injected.provider->Mounts();
    // The found mount belongs to the table, so the table is held in a local for as long as the
    // pointer is used.
    const STQMount* top = table->Find(u"/home/u/My Photos/card/x");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->root, u"/u/pics"_qs);
    EXPECT_EQ(top->source, u"/dev/vdb"_qs);
    QString drive, folder;
    SplitPathEx(u"/home/u/My Photos/DCIM/a.jpg"_qs, &drive, &folder, nullptr, nullptr);
    EXPECT_EQ(drive, u"/home/u/My Photos/"_qs);
    EXPECT_EQ(folder, u"DCIM/"_qs);
    EXPECT_EQ(GetFolderOfPath(u"/home/u/My Photos/DCIM/a.jpg"_qs), u"/home/u/My Photos/DCIM/"_qs);
    // A mount point asked about without a closing slash counts as a name in its parent, which lies
    // on "/home".
    EXPECT_EQ(GetFolderOfPath(u"/home/u/My Photos"_qs), u"/home/u/"_qs);
    QStringList drives;
    GetDriveList(drives);
    // Of the seven mounts four places are left: "/proc" and the bound folder "/srv/pics" are not
    // drives, and the card's point, mounted twice, is listed once.
    EXPECT_EQ(drives, QStringList({u"/"_qs, u"/home"_qs, u"/home/u/My Photos"_qs, u"/home/u/My Photos/card"_qs}));
}

TEST(CTQSystemVolumeProvider, ReadsTheTableAgainOnlyWhenItChanged) {
    const SInjectedTable injected(Table);
    const QString card = u"/media/u/CARD/DCIM/a.jpg"_qs;
    EXPECT_EQ(MountPointOf(card), u"/"_qs);
    const auto first = injected.provider->Mounts();
    for (int i = 0; i < 100; ++i)
        MountPointOf(card);
    // Compares the handles and not the contents: an unchanged source must give the very same
    // table.
    EXPECT_EQ(injected.provider->Mounts(), first);
    // The 102 requests so far cost one read, the one for the text set by the guard.
    EXPECT_EQ(injected.state->Reads(), 1);

    // A card mounted between two calls is seen at the next, and so is its removal.
    injected.state->Set(Table + "40 21 8:49 / /media/u/CARD rw - vfat /dev/sdd1 rw\n");
    EXPECT_EQ(MountPointOf(card), u"/media/u/CARD"_qs);
    injected.state->Set(Table);
    EXPECT_EQ(MountPointOf(card), u"/"_qs);
    // One read at the start and one after each Set make three. The lookup between the two Set
    // calls matters, since without it both changes would be answered by one read.
    EXPECT_EQ(injected.state->Reads(), 3);
    // A table that a reader still holds stays whole when the mounts change.
    EXPECT_EQ(first->Find(u"/srv/pics/x")->mountPoint, u"/srv/pics"_qs);
}

// Both tables hold "/" and "/home", so the card's path may give "/" or the card, depending on the
// moment, while "/home/u/x" has one right answer throughout. Anything else means a reader saw a
// half-built table.
TEST(CTQSystemVolumeProvider, ThreadsLookUpWhileTheTableChanges) {
    const SInjectedTable injected(Table);
    const QByteArray withCard = Table + "40 21 8:49 / /media/u/CARD rw - vfat /dev/sdd1 rw\n";
    std::atomic<bool> done = false;
    std::atomic<int> wrong = 0;
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&] {
            while (!done) {
                const QString point = MountPointOf(u"/media/u/CARD/a.jpg"_qs);
                if (point != u"/" && point != u"/media/u/CARD")
                    ++wrong;
                if (MountPointOf(u"/home/u/x"_qs) != u"/home")
                    ++wrong;
            }
        });
    for (int i = 0; i < 500; ++i)
        injected.state->Set(i % 2 ? Table : withCard);
    // Must come before the joins, because the readers loop until they see it.
    done = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(wrong, 0);
}

TEST(CTQSystemVolumeProvider, DamagedTablesEndInATableNeverACrash) {
    for (const QByteArray& damaged : ByteMutations(Table, {}, 3, 400)) {
        const CTQMountTable table(CTQSystemVolumeProvider::ParseMountInfo(damaged));
        for (const char16_t* path : {u"/", u"/home/u/My Photos/card/x", u"/srv/pics", u""}) {
            if (const STQMount* mount = table.Find(QStringView(path))) {
                // The mount found must at least begin the path. The three paths that are not empty
                // start with '/', so the last alternative matters only for the empty one.
                EXPECT_TRUE(mount->mountPoint.isEmpty() || QStringView(path).startsWith(mount->mountPoint) ||
                            mount->mountPoint == u"/");
            }
        }
    }
}
