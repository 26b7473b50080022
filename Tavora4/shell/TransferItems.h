#pragma once

#include <array>
#include <cstdint>
#include <vector>

class CTQFile;

// The record in which dragged, copied and pasted files, folders and categories of a
// database travel inside the program, as the data of the program's clipboard format.
struct STransferItems {
    // The program's clipboard format for the record.
    static constexpr char16_t FormatName[] = u"application/x-com.kestrane.tavora-3.0-items";
    static constexpr uint16_t kVersion = 3;
    // Version, kind and source: what every record starts with.
    static constexpr uint32_t HeaderSize = 22;

    enum EKind : int32_t { KindNone = 0, KindFiles = 1, KindFolders = 2, KindCategories = 3 };

    uint16_t Version = kVersion;
    int32_t Kind = KindNone;
    // The identifier of the database that built the record, in its stored byte order; drop
    // targets take only records of their own database.
    std::array<uint8_t, 16> Source = {};
    // The dragged folders or categories.
    std::vector<uint32_t> ContainerOids;
    // The dragged files, or every file of the dragged folders or categories.
    std::vector<uint32_t> FileOids;

    // Writes or reads the record: version, kind, source block, then for folders and
    // categories the container list, then the file list. False for a kind without items
    // (after writing or reading the first three values) and when the stream fails; a
    // failed read leaves kind none and both lists empty, so that nobody takes the rest
    // for a record. A read takes the version as it stands.
    bool Serialize(CTQFile& file, bool loading);

    bool operator==(const STransferItems& other) const = default;

private:
    bool Load(CTQFile& file);
    bool Store(CTQFile& file) const;
    bool HasContainers() const { return Kind == KindFolders || Kind == KindCategories; }
    bool HasItems() const { return Kind == KindFiles || HasContainers(); }
};
