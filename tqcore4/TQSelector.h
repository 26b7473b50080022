#pragma once

#include "TQDBObject.h"
#include "TQMemFile.h"

#include <QString>
#include <array>
#include <map>

class CTQFile;

// The definition of a selection: a named bag of features, each kept in its stored form
// under its feature key. Selectors travel between the libraries by value and are stored
// inside templates and persistent selections, so their stream form is binding.
//
// The queries decode stored features; a damaged feature stream raises its CTQException
// to the caller, as reading the selector itself does.
class CTQSelector : public CTQDBObject {
public:
    // Orders keys by their UTF-16 code units.
    struct KeyLess {
        bool operator()(const QString& a, const QString& b) const;
    };
    using FeatureMap = std::map<QString, CTQMemFile, KeyLess>;

    struct SData {
        QString Name;
        bool NeedsOriginals = false;
        FeatureMap Features;
        // Kept and copied, never streamed.
        std::array<unsigned char, 128> Reserved{};
        // The folder and category active in the view when the selection runs; set by the
        // windows before a run, never streamed.
        uint32_t ActiveFolder = 0;
        uint32_t ActiveCategory = 0;
    };

    CTQSelector() = default;
    CTQSelector(const CTQSelector& other);
    CTQSelector& operator=(const CTQSelector& other);
    ~CTQSelector() override = default;

    const SData& Properties() const { return m_data; }
    SData& Properties() { return m_data; }

    // Removes every feature and clears NeedsOriginals; name, OID and the active ids stay.
    void Clear();
    // A copy of the stream stored under exactly this key, positioned at its start; false
    // (out untouched) when there is none.
    bool GetFeature(const QString& key, CTQMemFile& out) const;
    // Stores a copy of the stream's data under the key, replacing what was there.
    bool SetFeature(const QString& key, const CTQMemFile& stream);

    // The Active flag of the feature stored under exactly this key; false without one.
    bool HasSelectorForKey(const QString& key) const;
    bool HasPropertySelector() const;
    bool HasActiveMask() const;
    // The run needs the similarity records of the files.
    bool NeedsTQShapeData() const;
    bool IsInterActive() const;
    bool WorksWithActiveFolder() const;
    bool WorksWithActiveCategory() const;

    // Same OID, name, NeedsOriginals, features (byte for byte) and IsInterActive answer.
    bool operator==(const CTQSelector& other) const;
    bool operator!=(const CTQSelector& other) const { return !(*this == other); }

    // Keys and streams; a count the stream cannot hold throws 10203 before anything is
    // allocated, and a key stored twice keeps its first stream.
    friend CTQFile& operator<<(CTQFile& file, const CTQSelector& selector);
    friend CTQFile& operator>>(CTQFile& file, CTQSelector& selector);

private:
    SData m_data;
};
