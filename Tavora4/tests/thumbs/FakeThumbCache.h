#pragma once

#include "TQResultCodes.h"
#include "TQThumb.h"
#include "thumbs/ThumbCache.h"

#include <QImage>
#include <QSize>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

// A thumbnail cache over an engine of the test's own: every file has a stored thumbnail
// of its given size (Default unless told), which decodes to that size scaled as asked.
// Decoded images are views of one shared buffer, so that a test may hold budgets' worth
// of large thumbnails without their memory.
class FakeThumbCache : public CThumbCache {
public:
    struct SExtract {
        CTQWinEngine::SScaleInfo scale;
        std::optional<CTQWinEngine::SThumbUSMParams> usm;
        unsigned gamma = 0;
        bool transform = false;
    };

    FakeThumbCache() : CThumbCache(nullptr) {}

    QSize Default{4, 4};
    std::map<uint32_t, QSize> stored;
    // Files without a stored thumbnail.
    std::set<uint32_t> missing;
    // The codes the next decodes give instead of decoding.
    std::deque<uint32_t> answers;
    // Runs in place of the next decode when set (a test throws from it).
    std::function<void()> onExtract;
    int reads = 0;
    std::vector<SExtract> extracts;

protected:
    uint32_t GetThumb(uint32_t file, CTQThumb& thumb) override {
        ++reads;
        if (missing.count(file))
            return TQErr::NotFound;
        const auto size = stored.find(file);
        const QSize dimensions = size != stored.end() ? size->second : Default;
        const unsigned char bytes[] = {1, 2, 3, 4};
        thumb = CTQThumb(file);
        thumb.Create(uint32_t(dimensions.width()), uint32_t(dimensions.height()), 1, sizeof bytes, bytes);
        return TQErr::Ok;
    }
    uint32_t ExtractThumb(const CTQThumb& thumb, std::unique_ptr<QImage>& bitmap, unsigned gamma,
                          const CTQWinEngine::SScaleInfo& scale,
                          const CTQWinEngine::SThumbUSMParams* usm, bool transform) override {
        extracts.push_back({scale, usm ? std::optional(*usm) : std::nullopt, gamma, transform});
        if (onExtract)
            std::exchange(onExtract, nullptr)();
        if (!answers.empty()) {
            const uint32_t code = answers.front();
            answers.pop_front();
            if (code != TQErr::Ok)
                return code;
        }
        const QSize size = Scaled(QSize(int(thumb.Width()), int(thumb.Height())), scale);
        bitmap = std::make_unique<QImage>(Pixels(), size.width(), size.height(), size.width() * 4,
                                          QImage::Format_RGB32);
        return TQErr::Ok;
    }

private:
    static constexpr int kBufferPixels = 1 << 20;

    static QSize Scaled(const QSize& size, const CTQWinEngine::SScaleInfo& scale) {
        if (scale.BoxSize > 0)
            return size.scaled(QSize(scale.BoxSize, scale.BoxSize), Qt::KeepAspectRatio)
                .boundedTo(size);
        return QSize(int(size.width() * scale.Factor), int(size.height() * scale.Factor));
    }
    static const uchar* Pixels() {
        static const std::vector<uchar> buffer(size_t(kBufferPixels) * 4, 0x80);
        return buffer.data();
    }
};
