#pragma once

#include <array>
#include <cstdint>

class CTQFile;

// The common part of every selector feature record. A feature is kept inside a selector
// in its stored form, so the layouts written here are read by every later build.
struct SSelCoreData {
    // The version word every build writes for the common part.
    static constexpr uint16_t CurrentVersion = 16;

    // The version of the common part as last read.
    uint16_t Version = CurrentVersion;
    bool Active = false;
    // The feature compares candidates with the reference images of the run.
    bool NeedsOriginals = false;
    // The feature is edited for each run (the mask: its area per reference image).
    bool InterActive = false;
    // A general word; the limits feature checks the match plug-ins first when it is set.
    uint32_t Option = 0;
    // Kept, copied and streamed unchanged.
    std::array<unsigned char, 128> Reserved{};

    SSelCoreData() = default;
    SSelCoreData(const SSelCoreData& other) = default;
    SSelCoreData& operator=(const SSelCoreData& other) = default;
    virtual ~SSelCoreData() = default;

    // The common part's defaults: flags false, Reserved zero; Version and Option stay.
    virtual void Reset();
    // Reads the common part; a feature reads its own part after it when withCommon holds.
    // A damaged length raises the stream's CTQException.
    virtual void Load(CTQFile* stream, bool withCommon);
    // Writes the common part; a feature writes its own part after it.
    virtual void Store(CTQFile* stream, bool withCommon);

    void SetActive(bool active) { Active = active; }
    void SetInterActive(bool interActive) { InterActive = interActive; }

protected:
    // The head of a feature's own part: its version word and its tag, which readers skip.
    static void StoreOwnHeader(CTQFile& stream, uint16_t version, const char16_t* tag);
    static uint16_t LoadOwnHeader(CTQFile& stream);
};
