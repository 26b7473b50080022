#pragma once

#include "TQBase.h"

#include <cstdint>

class KSPIP;

// What an EXIF and an IPTC block of the image library share: the image they belong to
// (not owned, may be null) and the block's handle (owned, 0 = none). The library's
// creation and destruction calls of the kind are the template's arguments.
template <uint32_t (*NewFn)(), int32_t (*DestroyFn)(uint32_t)>
class KSPIPMetaBlock : public CTQBase {
public:
    explicit KSPIPMetaBlock(KSPIP* image = nullptr, uint32_t handle = 0) : m_image(image) {
        Assign(handle);
    }
    ~KSPIPMetaBlock() override { Delete(); }
    KSPIPMetaBlock(const KSPIPMetaBlock&) = delete;
    KSPIPMetaBlock& operator=(const KSPIPMetaBlock&) = delete;

    // Frees the block, if any; never throws.
    void Delete() {
        if (m_handle != 0) {
            try {
                DestroyFn(m_handle);
            } catch (...) {
            }
        }
        m_handle = 0;
    }
    void Assign(uint32_t handle) {
        Delete();
        m_handle = handle;
    }
    // A new empty block; true when the library gave one.
    bool Create() {
        Delete();
        m_handle = NewFn();
        return m_handle != 0;
    }
    uint32_t Handle() const { return m_handle; }
    KSPIP* Image() const { return m_image; }

private:
    KSPIP* m_image = nullptr;
    uint32_t m_handle = 0;
};
