#pragma once

#include "FileInfo.h"
#include "TQFileDescriptor.h"
#include "match/RSFileInfoPane.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class CTQWinEngine;

// The strip below the pages of a result window's left pane: one line for the original and
// one for the match, each with the image's dimensions, its size on disk and its last-write
// time; of each pair the larger or later value is drawn in blue. Only local files show
// data, read without decoding their pixels.
class CRSFileInfoWnd : public IRSFileInfoWnd {
public:
    static constexpr QRgb LargerColour = 0xFF0000FF;

    // One text of a line, blue when its value beats the other file's.
    struct SCell {
        QString Text;
        bool Larger = false;
    };
    using Line = std::array<SCell, 3>;

    CRSFileInfoWnd();
    ~CRSFileInfoWnd() override;

    void SetWinEngine(CTQWinEngine* engine) { m_pEngine = engine; }
    void SetEngine(CTQWinEngine* engine) override { SetWinEngine(engine); }
    // Each reads the file's facts when the descriptor names one, then repaints.
    void SetOriginal(const STQFileDescriptor& file) override;
    void SetMatch(const STQFileDescriptor& file) override;
    // Two lines of the GUI font and 8 pixels.
    int GetHeight() const override;

    // What the strip draws: nothing without an original, its line alone without a match,
    // else both.
    std::vector<Line> Lines() const;
    // The dimension column's width in average characters for the settings' unit.
    static int DimensionColumnLength(int32_t unit);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // One file's slot: its descriptor and what could be read of it.
    struct SSlot {
        STQFileDescriptor File;
        bool HasImage = false;
        uint32_t Width = 0;
        uint32_t Height = 0;
        bool HasFileInfo = false;
        STQFindData FileInfo;
    };

    void Read(SSlot& slot, const STQFileDescriptor& file) const;
    Line LineOf(const SSlot& slot, const SSlot* other) const;

    CTQWinEngine* m_pEngine = nullptr;
    SSlot m_original;
    SSlot m_match;
};
