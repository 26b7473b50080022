#pragma once

#include "TQSelEngine.h"

#include <mutex>

class CTQWinEngine;

// A selection run tied to the windows: its states become engine notifications (so a
// progress window can show them and stop the run) and bitmaps load through the engine.
class CTQWinSelEngine : public CTQSelEngine {
public:
    explicit CTQWinSelEngine(CTQWinEngine* engine);
    ~CTQWinSelEngine() override;

    // false when the window answered 0: the run then ends.
    bool Feedback(EState state, uint32_t value) const override;
    int32_t GetTQBitmap(const QString& path, CTQBitmap& bitmap, bool sized, int width, int height,
                        bool grey) override;

protected:
    // Database files come from the catalog; a reference file elsewhere cannot be
    // described (10008).
    uint32_t CreateTQFile(const STQFileDescriptor& descriptor, CTQCatFile& file,
                          STQDBRec_3* shape) override;

private:
    CTQWinEngine* m_winEngine;
    // The engine's image loader serves one thread at a time.
    std::mutex m_loading;
};
