#pragma once

#include "KSPIThumbnailProvider.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

// The desktop's thumbnails: first the shared thumbnail cache
// ($XDG_CACHE_HOME/thumbnails/{normal,large,x-large,xx-large}/<md5 of the URI>.png, valid
// when its "Thumb::MTime" is the file's modification time), else the thumbnailer
// registered for the file's MIME type, run with an argument vector (no shell) into the
// process's private temporary folder with a time limit. A failed run is remembered per
// file and modification time, so that asking again at other sizes does not repeat it.
// Every PNG is decoded through the imaging core with its limits.
class KSPIXdgThumbnailProvider : public KSPIThumbnailProvider {
public:
    static constexpr int kTimeoutMs = 10000;

    // The one provider of the process.
    static std::shared_ptr<KSPIXdgThumbnailProvider> Shared();

    bool GetThumbnail(const QString& path, int size, KSPIP& target) override;

private:
    using FileVersion = std::pair<QString, int64_t>;

    bool FromCache(const QString& uriHash, int64_t mtime, int size, KSPIP& target) const;
    bool FromThumbnailer(const QString& path, const QString& uri, const FileVersion& version,
                         int size, KSPIP& target);
    // Runs one thumbnailer; the PNG it wrote, or empty.
    static QByteArray RunThumbnailer(const QStringList& arguments, const QString& output);
    // Decodes a PNG no larger than size x size into the target.
    static bool Decode(const QByteArray& png, int size, KSPIP& target);

    std::mutex m_lock; // guards the failed runs
    std::set<FileVersion> m_failed;
};
