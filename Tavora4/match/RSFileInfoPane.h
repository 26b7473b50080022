#pragma once

#include <QWidget>
#include <cstdint>

class CTQWinEngine;
struct STQFileDescriptor;

// The strip below both pages of the originals view that compares the original with the
// match.
class IRSFileInfoWnd : public QWidget {
public:
    virtual void SetEngine(CTQWinEngine* engine) = 0;
    virtual void SetOriginal(const STQFileDescriptor& file) = 0;
    virtual void SetMatch(const STQFileDescriptor& file) = 0;
    // The height the strip wants.
    virtual int GetHeight() const = 0;
};
