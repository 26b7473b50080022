/*
 * Tests the provider that takes thumbnails from the desktop's cache or from a registered
 * thumbnailer program, and the parser for the thumbnailers' entry files. The fixture points the
 * XDG variables at folders of its own, registers a shell script as thumbnailer and lets it log its
 * runs. Tests then compare the width of the picture returned with the number of runs, which shows
 * whether it came from the cache or from the script.
 */
#include "ByteMutations.h"
#include "KSPILoaderTestSupport.h"
#include "KSPIThumbnailerEntry.h"
#include "KSPIP.h"
#include "KSPIXdgThumbnailProvider.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QImage>
#include <QUrl>

namespace {

// A private desktop: thumbnail cache and data folders of the test's own, with a
// thumbnailer for video/mp4 that is a shell script copying a prepared PNG and counting
// its runs.
class KSPIXdgThumbnailProviderTest : public KSPILoaderTestBase {
protected:
    KSPIXdgThumbnailProviderTest() {
        qputenv("XDG_CACHE_HOME", m_folder.Path(u"cache").toUtf8());
        // The system's folder stays last: the MIME database lives there.
        qputenv("XDG_DATA_DIRS", (m_folder.Path(u"none") + u':' + m_folder.Path(u"data") +
                                  u":/usr/share"_qs).toUtf8());
        QDir().mkpath(m_folder.Path(u"data/thumbnailers"));
        Write(u"data/thumbnailers/test.thumbnailer",
              "[Thumbnailer Entry]\nTryExec=sh\nExec=sh \"" + m_folder.Path(u"thumb.sh").toUtf8() +
                  "\" %i %o %s\nMimeType=video/mp4;video/x-matroska;\n");
        // The arguments arrive as the Exec line orders them: $1 the input, $2 the output, $3 the
        // size. The run is logged before the look for the file "fail", so failed runs are counted
        // as well.
        Write(u"thumb.sh", "echo \"$1 $3\" >> \"$(dirname \"$0\")/runs.txt\"\n"
                           "[ -f \"$(dirname \"$0\")/fail\" ] && exit 1\n"
                           "cp \"$(dirname \"$0\")/made.png\" \"$2\"\n");
        // Always 64 wide, whatever size the script is asked for, and without a Thumb::MTime text.
        Write(u"made.png", Png(64, 32, -1));
    }
    // The variables belong to the whole process and would otherwise point later tests at this
    // test's folders.
    ~KSPIXdgThumbnailProviderTest() override {
        qunsetenv("XDG_CACHE_HOME");
        qunsetenv("XDG_DATA_DIRS");
    }

    // A negative mtime leaves out the Thumb::MTime text, by which a cached picture is matched with
    // the version of its file.
    static QByteArray Png(int width, int height, int64_t mtime) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        if (mtime >= 0)
            image.setText(u"Thumb::MTime"_qs, QString::number(mtime));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
    // Puts a picture where the desktop's thumbnail scheme looks for it: the name is the MD5 of the
    // file's encoded URI in hex. The picture is size wide and half as high.
    void Cache(const char* folder, const QString& file, int size, int64_t mtime) {
        const QString uri = QString::fromUtf8(QUrl::fromLocalFile(file).toEncoded());
        const QString name = QString::fromLatin1(
            QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex());
        const QString dir = m_folder.Path(u"cache/thumbnails/") + QString::fromLatin1(folder);
        QDir().mkpath(dir);
        WriteFile(dir + u'/' + name + u".png"_qs, Png(size, size / 2, mtime));
    }
    // The script writes one line for each run. A test without any run counts on the missing file
    // reading as empty.
    int Runs() { return ReadFile(m_folder.Path(u"runs.txt")).count('\n'); }
    int Width(const QString& file, int size) {
        KSPIP target;
        return m_provider.GetThumbnail(file, size, target) ? target.Width() : 0;
    }

    // Built before the constructor's body sets the variables, so the tests count on the provider
    // looking up its folders later than at its construction.
    KSPIXdgThumbnailProvider m_provider;
};

TEST_F(KSPIXdgThumbnailProviderTest, TheRegisteredThumbnailerRunsWithoutAShell) {
    const QString clip = Write(u"my clip; rm -rf x.mp4", "data");
    EXPECT_EQ(Width(clip, 256), 64);
    EXPECT_EQ(Runs(), 1);
    // The whole path, with its blanks and semicolon, arrived as the script's first argument; split
    // or interpreted by a shell, it would not be logged in this form.
    EXPECT_EQ(ReadFile(m_folder.Path(u"runs.txt")), clip.toUtf8() + " 256\n");
    EXPECT_EQ(Width(Write(u"notes.txt", "text"), 256), 0);
    EXPECT_EQ(Runs(), 1);
    // A result larger than the size asked for is not taken.
    EXPECT_EQ(Width(clip, 50), 0);
}

TEST_F(KSPIXdgThumbnailProviderTest, TheLargestCurrentCachedPictureNotAboveTheSizeWins) {
    const QString clip = Write(u"clip.mp4", "data");
    const int64_t mtime = QFileInfo(clip).lastModified().toSecsSinceEpoch();
    Cache("normal", clip, 128, mtime);
    Cache("large", clip, 256, mtime);
    Cache("x-large", clip, 512, mtime + 1); // stale
    // 256 is above 200, so 128 is taken. For 2000 the 512 picture would fit, but its time is a
    // second off, so 256 wins. The script stays idle even though the cached picture is far smaller
    // than asked.
    EXPECT_EQ(Width(clip, 200), 128);
    EXPECT_EQ(Width(clip, 300), 256);
    EXPECT_EQ(Width(clip, 2000), 256);
    EXPECT_EQ(Runs(), 0);
}

TEST_F(KSPIXdgThumbnailProviderTest, AFailedRunIsNotRepeatedForTheSameFileVersion) {
    Write(u"fail", "");
    const QString clip = Write(u"clip.mp4", "data");
    // The failure has to be remembered across sizes: four requests, one logged run.
    for (int size : {2000, 1000, 900, 100})
        EXPECT_EQ(Width(clip, size), 0);
    EXPECT_EQ(Runs(), 1);
}

} // namespace

namespace {

TEST_F(KSPIXdgThumbnailProviderTest, DamagedCachedPicturesEndWithAResult) {
    const QString clip = Write(u"clip.mp4", "data");
    Write(u"fail", ""); // no thumbnailer result to fall back on
    const int64_t mtime = QFileInfo(clip).lastModified().toSecsSinceEpoch();
    const QByteArray valid = Png(40, 20, mtime);
    Cache("normal", clip, 40, mtime);
    // The same name as Cache builds, so that the damaged bytes replace the valid entry.
    const QString uri = QString::fromUtf8(QUrl::fromLocalFile(clip).toEncoded());
    const QString cached = m_folder.Path(u"cache/thumbnails/normal/") +
                           QString::fromLatin1(QCryptographicHash::hash(uri.toUtf8(),
                                                                        QCryptographicHash::Md5)
                                                   .toHex()) +
                           u".png"_qs;
    for (const QByteArray& damaged : ByteMutations(valid, {8, 33}, 5, 150)) {
        WriteFile(cached, damaged);
        // Some damaged pictures may still decode, so only the upper bound is certain; 0 for no
        // picture meets it too.
        EXPECT_LE(Width(clip, 128), 128);
    }
}

TEST(KSPIThumbnailerEntryTest, EntriesGiveArgumentVectorsAndSurviveDamage) {
    const QByteArray valid = "[Desktop Entry]\nExec=ignored\n[Thumbnailer Entry]\n"
                             "TryExec=sh\nExec=tool -s %s \"%i\" --uri=%u %o %% %x\n"
                             "MimeType=video/mp4;audio/mpeg;\n";
    KSPIThumbnailerEntry entry;
    ASSERT_TRUE(KSPIThumbnailerEntry::Parse(valid, entry));
    EXPECT_TRUE(entry.Handles(u"audio/mpeg"_qs));
    EXPECT_FALSE(entry.Handles(u"video/ogg"_qs));
    // Quotes are removed and each value stays one argument, blanks included. %u is replaced inside
    // its argument, %% gives a single percent sign, and the unknown %x leaves an empty argument.
    // The Exec of the other group plays no part.
    EXPECT_EQ(entry.Arguments(u"/a b/c;d.mp4"_qs, u"file:///a%20b/c;d.mp4"_qs, u"/t/o.png"_qs, 256),
              QStringList({u"tool"_qs, u"-s"_qs, u"256"_qs, u"/a b/c;d.mp4"_qs,
                           u"--uri=file:///a%20b/c;d.mp4"_qs, u"/t/o.png"_qs, u"%"_qs, u""_qs}));
    for (const QByteArray& damaged : ByteMutations(valid, {}, 9, 200)) {
        KSPIThumbnailerEntry any;
        if (KSPIThumbnailerEntry::Parse(damaged, any)) {
            // Whatever still parses must give at least one argument, as the first one names the
            // program to run.
            EXPECT_FALSE(any.Arguments(u"i"_qs, u"u"_qs, u"o"_qs, 1).isEmpty());
        }
    }
}

} // namespace
