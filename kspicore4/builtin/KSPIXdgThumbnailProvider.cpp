/*
 * Gets a thumbnail for a local file, first from the shared thumbnail cache in the user's cache
 * folder, then by running an installed thumbnailer program. Both ways end in Decode, which fills
 * the target only with a picture that fits the wanted size. Files for which no thumbnail could be
 * made are remembered in m_failed under m_lock, so that the program is not started for them again
 * and again.
 */
#include "KSPIXdgThumbnailProvider.h"

#include "KSPIP.h"
#include "KSPIPngFacts.h"
#include "KSPIThumbnailerEntry.h"
#include "TQFileFunctions.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>
#include <algorithm>

namespace {

// Thumbnails are small; a larger file in the cache or from a thumbnailer is refused
// before it is read.
constexpr qint64 kMaxPngFile = 32 * 1024 * 1024;
// Files that failed are kept up to this number; then the memory starts afresh.
constexpr size_t kMaxFailed = 10000;

// Gives an empty array for a missing, unreadable or oversized file; callers treat these alike as
// no picture.
QByteArray ReadSmallFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPngFile)
        return {};
    return file.readAll();
}

QString CacheFolder() {
    const QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    return (cache.isEmpty() ? QDir::homePath() + QStringLiteral("/.cache") : cache) + QStringLiteral("/thumbnails/");
}

// Removes the thumbnailer's output file however the run ends.
struct STempFile {
    QString path;
    ~STempFile() {
        if (!path.isEmpty())
            QFile::remove(path);
    }
};

} // namespace

std::shared_ptr<KSPIXdgThumbnailProvider> KSPIXdgThumbnailProvider::Shared() {
    static const auto provider = std::make_shared<KSPIXdgThumbnailProvider>();
    return provider;
}

bool KSPIXdgThumbnailProvider::GetThumbnail(const QString& path, int size, KSPIP& target) {
    const QFileInfo info(path);
    if (!info.isFile() || size < 1)
        return false;
    // Cache files are named by the MD5 of the encoded file URI, so the path must be absolute and
    // percent-encoded before it is hashed. A different spelling of the same path would give
    // another name and miss the cache.
    const QString uri = QString::fromUtf8(QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded());
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex());
    // Read once and used twice: to tell whether a cached picture is current, and as part of the
    // key in m_failed, so that a changed file is tried again.
    const int64_t mtime = info.lastModified().toSecsSinceEpoch();
    if (FromCache(hash, mtime, size, target))
        return true;
    return FromThumbnailer(info.absoluteFilePath(), uri, {info.absoluteFilePath(), mtime}, size,
                           target);
}

// Judges a cached file by its PNG header and not by its folder. With size 300, a picture 512 wide
// is skipped and one 256 wide in a later folder is taken. The time stamp is compared as decimal
// text and must be equal; a newer one does not count either.
bool KSPIXdgThumbnailProvider::FromCache(const QString& uriHash, int64_t mtime, int size,
                                         KSPIP& target) const {
    // Largest first: the largest picture not above the size wins.
    static const char16_t* const kFolders[] = {u"xx-large", u"x-large", u"large", u"normal"};
    const QByteArray wanted = QByteArray::number(qint64(mtime));
    for (const char16_t* folder : kFolders) {
        const QByteArray png =
            ReadSmallFile(CacheFolder() + QString::fromUtf16(folder) + u'/' + uriHash + QStringLiteral(".png"));
        uint32_t width = 0, height = 0;
        QByteArray stamp;
        if (png.isEmpty() || !KSPIPngFacts::Read(png, "Thumb::MTime", width, height, stamp) ||
            stamp != wanted || std::max(width, height) > uint32_t(size))
            continue;
        if (Decode(png, size, target))
            return true;
    }
    return false;
}

// Runs at most one program: the first entry that handles the type and is available. If it fails,
// the loop ends without trying the others.
bool KSPIXdgThumbnailProvider::FromThumbnailer(const QString& path, const QString& uri,
                                               const FileVersion& version, int size,
                                               KSPIP& target) {
    {
        // Held for the lookup only, so a slow thumbnailer for one file does not hold up other
        // threads.
        std::lock_guard lock(m_lock);
        if (m_failed.count(version))
            return false;
    }
    const QString mimeType = QMimeDatabase().mimeTypeForFile(path).name();
    for (const KSPIThumbnailerEntry& entry : KSPIThumbnailerEntry::LoadAll()) {
        if (!entry.Handles(mimeType) || !entry.IsAvailable())
            continue;
        // Lives until the loop body is left, after the output has been read and decoded.
        STempFile output;
        if (!MakeTempFileName(GetTempFolder(), QStringLiteral("thumb"), output.path))
            return false;
        const QByteArray png = RunThumbnailer(entry.Arguments(path, uri, output.path, size),
                                              output.path);
        uint32_t width = 0, height = 0;
        QByteArray unused;
        // A picture larger than asked is no failure: a larger size may take it.
        if (KSPIPngFacts::Read(png, "Thumb::MTime", width, height, unused) &&
            std::max(width, height) > uint32_t(size))
            return false;
        if (!png.isEmpty() && Decode(png, size, target))
            return true;
        break;
    }
    // Reached when no entry fits, the program fails, or its output cannot be decoded. The returns
    // above skip this on purpose of the key: a missing temporary name or an oversized picture says
    // nothing about the file itself.
    std::lock_guard lock(m_lock);
    if (m_failed.size() >= kMaxFailed)
        m_failed.clear();
    m_failed.insert(version);
    return false;
}

QByteArray KSPIXdgThumbnailProvider::RunThumbnailer(const QStringList& arguments,
                                                    const QString& output) {
    if (arguments.isEmpty())
        return {};
    QProcess process;
    process.setProgram(arguments.first());
    process.setArguments(arguments.mid(1));
    // With all three streams on the null device, the program cannot wait for input or stall on a
    // full output pipe.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start();
    if (!process.waitForStarted(kTimeoutMs))
        return {};
    // Starting and running share one time budget: if the start took 200 ms, that much less is left
    // here. The lower bound of 1 matters because a negative value would make the wait endless.
    if (!process.waitForFinished(int(std::max<qint64>(1, kTimeoutMs - clock.elapsed())))) {
        process.kill();
        // Waits until the killed process is gone, so that it no longer writes when the caller
        // removes the output file.
        process.waitForFinished(-1);
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return ReadSmallFile(output);
}

// Measures the decoded picture once more and unloads it if it is too large, so an oversized
// picture is not left in the target.
bool KSPIXdgThumbnailProvider::Decode(const QByteArray& png, int size, KSPIP& target) {
    if (!target.LoadData(reinterpret_cast<const uint8_t*>(png.constData()),
                         static_cast<uint32_t>(png.size()), 0, 0, 0, KSPIP::eBicubic))
        return false;
    if (std::max(target.Width(), target.Height()) <= size)
        return true;
    target.Unload();
    return false;
}
