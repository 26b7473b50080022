#pragma once

#include <cstdint>
#include <vector>

// An import module that reads the metadata of files into the catalog (the IPTC or the EXIF
// import) as a thumbnail window runs it again after an editor wrote the files: only when
// the user once stored its options, and then without its dialog.
class CThumbImportModule {
public:
    enum class EKind { IPTC, EXIF };
    // The import and export scope's kind of a run over a list of files.
    static constexpr int32_t FileListScope = 40505;

    virtual ~CThumbImportModule() = default;
    // True when the module has stored options, which it then holds.
    virtual bool LoadOptions() = 0;
    // Sets the first field of the held options, the one that asks for the module's dialog.
    virtual void SetFirstOption(int32_t value) = 0;
    // Runs over the files of the module's scope with the held options.
    virtual uint32_t Run() = 0;
};
