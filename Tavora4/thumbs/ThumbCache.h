#pragma once

#include "TQBase.h"
#include "TQEngine.h"
#include "TQWinEngine.h"
#include "thumbs/ThumbBitmapRef.h"
#include "thumbs/ThumbCacheEntry.h"

#include <QImage>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

class CTQThumb;

// The decompressed thumbnails of one database's files, keyed by file OID, so that a
// repaint of a thumbnail grid does not decompress every stored thumbnail again. Entries
// are dropped oldest first (a hit does not refresh one) when more than 1000 are held or
// their pixels exceed the budget. The cache also carries the statistics of the thumbnail
// set its view shows, from which the view sizes its cells. GUI thread only.
class CThumbCache : public CTQBase {
public:
    static constexpr int32_t Budget = 32 * 1024 * 1024;
    // A thumbnail of more pixels is handed to the caller and not kept.
    static constexpr int32_t LargestEntry = 204800;
    static constexpr size_t MaxEntries = 1000;
    // The shrink of a lookup that finds the cache full, in percent.
    static constexpr int ShrinkStep = 20;

    // The engine is not owned; a control passes null and attaches it later.
    explicit CThumbCache(CTQWinEngine* engine);
    CThumbCache(const CThumbCache&) = delete;
    CThumbCache& operator=(const CThumbCache&) = delete;
    ~CThumbCache() override;

    void SetEngine(CTQWinEngine* engine) { m_engine = engine; }

    // The file's thumbnail at the view's scale: from the cache, else decoded and kept when
    // it is small enough. A file without a stored thumbnail or one the engine cannot decode
    // gives an empty result; false only when an exception was caught.
    bool GetThumbBitmap(uint32_t file, SThumbBitmapRef& result);
    // Drops the file's entry; file 0 clears the whole cache.
    void Remove(uint32_t file);
    // Drops every entry and zeroes the set statistics.
    void Clear();
    // Clears the cache, also for an unchanged scale, so every thumbnail is made again: a
    // positive scale is the view's zoom, a negative one minus a thumbnail size in pixels.
    void SetScale(double scale);
    // Drops the oldest entries: percent (10 to 100) of them, at least one.
    void Shrink(int percent);

    // The owning view fills them when it loads a file list.
    CTQEngine::SThumbSetInfo& GetThumbSetInfo() { return m_setInfo; }
    const CTQEngine::SThumbSetInfo& GetThumbSetInfo() const { return m_setInfo; }

    size_t GetCount() const { return m_entries.size(); }
    // The pixels of every entry.
    int32_t GetTotal() const { return m_total; }

protected:
    // The engine's calls; a test replaces them with an engine of its own.
    virtual uint32_t GetThumb(uint32_t file, CTQThumb& thumb);
    virtual uint32_t ExtractThumb(const CTQThumb& thumb, std::unique_ptr<QImage>& bitmap,
                                  unsigned gamma, const CTQWinEngine::SScaleInfo& scale,
                                  const CTQWinEngine::SThumbUSMParams* usm, bool transform);

private:
    using Entries = std::list<SThumbCacheEntry>;

    void WidenSetInfo(const CTQThumb& thumb);
    CTQWinEngine::SScaleInfo ScaleInfo(const CTQThumb& thumb) const;
    // The display sharpening for the thumbnail at that scale; false when it is off.
    static bool SharpenParams(const CTQThumb& thumb, const CTQWinEngine::SScaleInfo& scale,
                              CTQWinEngine::SThumbUSMParams& usm);
    uint32_t Decode(const CTQThumb& thumb, std::unique_ptr<QImage>& bitmap);
    void Keep(uint32_t file, const QImage& bitmap, SThumbBitmapRef& result);
    void Drop(Entries::iterator entry);

    CTQWinEngine* m_engine;
    // In the order of creation, which is also the order of eviction; the index finds an
    // entry without walking the list.
    Entries m_entries;
    std::unordered_map<uint32_t, Entries::iterator> m_index;
    int32_t m_total = 0;
    CTQEngine::SThumbSetInfo m_setInfo;
    double m_scale = 1.0;
};
