#pragma once

// What a handle of the library stands for.
class CPIPObject {
public:
    enum class EKind { Session, Exif, Iptc };
    virtual ~CPIPObject() = default;
    virtual EKind Kind() const = 0;
};
