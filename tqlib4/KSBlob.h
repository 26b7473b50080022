#pragma once

#include "TQBase.h"

#include <QString>
#include <cstdint>
#include <memory>

class CTQFile;
struct TQSafeArray;

// The owned byte buffer that carries binary values through the system: blob columns,
// blob property values, images and resources handed between components, and byte
// arrays from scripts. An empty blob has size 0 and no buffer; Create(0, ...) may leave
// a buffer of 0 bytes.
class KSBlob : public CTQBase {
public:
    KSBlob() = default;
    // Copies throw std::bad_alloc when memory runs out, as any value copy does.
    KSBlob(const KSBlob& other);
    explicit KSBlob(const TQSafeArray* array);
    KSBlob(KSBlob&& other) noexcept;
    ~KSBlob() override;

    KSBlob& operator=(const KSBlob& other);
    KSBlob& operator=(KSBlob&& other) noexcept;
    // Takes the bytes of a one-dimensional array (element size x element count); any
    // other array, or none, leaves the blob empty. See Assign for the result.
    KSBlob& operator=(const TQSafeArray* array);
    // As the assignment; false when the array was refused or memory ran out.
    bool Assign(const TQSafeArray* array);

    // Makes the blob n bytes long, reusing a buffer of that size, and copies n bytes
    // from data when given (otherwise the content is unspecified). False, with the blob
    // left empty, when memory runs out.
    virtual bool Create(uint32_t n, const unsigned char* data);
    virtual void Clear();
    virtual void Fill(unsigned char value);

    uint32_t Size() const { return m_size; }
    const unsigned char* Buffer() const { return m_buffer.get(); }
    unsigned char* Buffer() { return m_buffer.get(); }

    // The whole file in and out; false on any failure.
    bool Load(const QString& path);
    bool Store(const QString& path);
    // The whole stream from its current position (expected at its start), and the bytes
    // written at the stream's position; no length is read or written.
    bool Load(CTQFile* stream);
    bool Store(CTQFile* stream);

    // Compiled-in binary resources of the deliverables, found by module, type and id.
    // The bytes are not copied at registration: they must outlive the process's use.
    static void RegisterResource(const QString& module, const QString& type, uint32_t id,
                                 const unsigned char* data, uint32_t size);
    // Clear(), then a copy of the registered resource; false when there is none.
    bool LoadFromResource(const QString& module, uint32_t id, const QString& type);
    // Resources known by name instead of id; names are upper-cased, so they match
    // whatever their case.
    static void RegisterResource(const QString& module, const QString& type, const QString& name,
                                 const unsigned char* data, uint32_t size);
    // As above by name; an empty module searches every module's resources.
    bool LoadFromResource(const QString& module, const QString& name, const QString& type);

private:
    uint32_t m_size = 0;
    std::unique_ptr<unsigned char[]> m_buffer;
};
