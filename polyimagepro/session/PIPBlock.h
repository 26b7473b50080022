#pragma once

#include "PIPHandleTable.h"
#include "PIPObject.h"

#include <QByteArray>
#include <memory>

// A metadata block of the library behind its own handle: the EXIF block holds a TIFF
// structure ("II*\0" / "MM\0*"), the IPTC block IPTC-IIM datasets. A new block is empty.
// Blocks are values: taking one from an image or putting one into an image copies it.
template <CPIPObject::EKind K>
class CPIPBlock : public CPIPObject {
public:
    static constexpr EKind kKind = K;
    EKind Kind() const override { return kKind; }

    // The block of a handle; null for a stale handle or one of another kind.
    static std::shared_ptr<CPIPBlock> FromHandle(uint32_t handle) {
        return CPIPHandleTable::Instance().FindAs<CPIPBlock>(handle);
    }

    explicit CPIPBlock(QByteArray bytes = {}) : m_bytes(std::move(bytes)) {}

    const QByteArray& Bytes() const { return m_bytes; }
    void SetBytes(QByteArray bytes) { m_bytes = std::move(bytes); }

private:
    QByteArray m_bytes;
};

using CPIPExifBlock = CPIPBlock<CPIPObject::EKind::Exif>;
using CPIPIptcBlock = CPIPBlock<CPIPObject::EKind::Iptc>;
