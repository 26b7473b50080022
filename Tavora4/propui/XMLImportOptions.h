#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// The options of a property schema import that its dialog fills on OK: the import module
// reads them when it runs.
class IXMLImportOptions {
public:
    virtual ~IXMLImportOptions() = default;

    virtual void SetFileName(const QString& path) = 0;
    // 0: the property schema standard format, the only one.
    virtual void SetFormat(int32_t format) = 0;
    // 0: the schema only; 1: the property sets with their contents.
    virtual void SetImportMode(int32_t mode) = 0;
    // How the images of the file are found in the database: 0 by CRC checksum, 1 by URI.
    virtual void SetImageMapping(int32_t mapping) = 0;
    // Whether the image property set is among the chosen sets.
    virtual void SetImageSetChosen(bool chosen) = 0;
    // The names of the property sets to import, in the order the user saw them.
    virtual void SetChosenSets(const QStringList& names) = 0;
};
