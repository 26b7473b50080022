#pragma once

#include "TQBase.h"

#include <QString>
#include <cstdint>
#include <vector>

class CTQFile;

// One criterion of a sort definition: what to compare, in which direction, and for
// property and XMP criteria which column or tag.
struct STQSortItemDefinition {
    enum ESortOrder : int32_t { Ascending = 0, Descending = 1 };

    // The attribute codes the sorter compares; codes above 15 are kept but compare equal.
    enum EAttribute : int32_t {
        Similarity = 0,
        FileName = 1,
        SmartFileName = 2,
        Folder = 3,
        FileSize = 4,
        ImageWidth = 5,
        ImageHeight = 6,
        FileDateTime = 7,
        FileFormat = 8,
        Property = 9,
        Categories = 10,
        LightTable = 11,
        FriendlyFolderName = 12,
        ImageDateTime = 13,
        XMPValue = 14,
        NumericFileName = 15,
    };

    int32_t Attribute = FileName;
    ESortOrder Order = Ascending;
    QString PropertyName;    // attribute 9: the column of the image-properties set
    uint32_t PropertyId = 0; // attribute 9: that column's id, 0 while not resolved
    QString XMPTag;          // attribute 14: the tag of the full-text index

    bool IsLightTableSort() const { return Attribute == LightTable; }
};

// Version 16, attribute, order, property id, property name and, from criterion version 2
// on, the XMP tag.
CTQFile& operator<<(CTQFile& file, const STQSortItemDefinition& item);
CTQFile& operator>>(CTQFile& file, STQSortItemDefinition& item);

// A named, ordered list of sort criteria (a sort preset): the first criterion decides,
// each later one breaks the ties of those before it. Kept by its users inside their own
// records in the stream form of Save.
class CTQSortDefinition : public CTQBase {
public:
    CTQSortDefinition() = default;
    CTQSortDefinition(const CTQSortDefinition& other) = default;
    CTQSortDefinition& operator=(const CTQSortDefinition& other) = default;
    ~CTQSortDefinition() override;

    const QString& Name() const { return m_name; }
    QString& Name() { return m_name; }
    const std::vector<STQSortItemDefinition>& Items() const { return m_items; }
    std::vector<STQSortItemDefinition>& Items() { return m_items; }

    // True when any criterion is the manual light-table order.
    bool IsLightTableSort() const;

    // Version 16, name, criterion count, the criteria. Stream failures propagate as the
    // stream's CTQException.
    void Save(CTQFile& file) const;
    // Replaces the name and the criteria. A count that the remaining bytes cannot hold
    // throws 10203 before any criterion is read; a failure part-way keeps the criteria
    // read so far.
    void Load(CTQFile& file);

private:
    QString m_name;
    std::vector<STQSortItemDefinition> m_items;
};
