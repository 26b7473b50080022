#pragma once

#include "TQBase.h"

#include <QString>
#include <cstdint>
#include <vector>

class CTQFile;

// One criterion of a sort definition: what is compared and in which direction.
struct STQSortItemDefinition {
    enum ESortOrder : int32_t { Ascending = 0, Descending = 1 };
    static constexpr int32_t LightTable = 11;

    int32_t Attribute = 1;
    ESortOrder Order = Ascending;
    QString PropertyName;
    uint32_t PropertyId = 0;
    QString XMPTag;

    bool IsLightTableSort() const { return Attribute == LightTable; }
    friend bool operator==(const STQSortItemDefinition&, const STQSortItemDefinition&) = default;
};

CTQFile& operator<<(CTQFile& file, const STQSortItemDefinition& item);
CTQFile& operator>>(CTQFile& file, STQSortItemDefinition& item);

// A named, ordered list of sort criteria; the first is the primary one.
class CTQSortDefinition : public CTQBase {
public:
    QString& Name() { return m_name; }
    const QString& Name() const { return m_name; }
    std::vector<STQSortItemDefinition>& Items() { return m_items; }
    const std::vector<STQSortItemDefinition>& Items() const { return m_items; }
    bool IsLightTableSort() const;

    void Save(CTQFile& file) const;
    // Replaces the name and the criteria; a failure part-way keeps what was read.
    void Load(CTQFile& file);

    friend bool operator==(const CTQSortDefinition& a, const CTQSortDefinition& b) {
        return a.m_name == b.m_name && a.m_items == b.m_items;
    }

private:
    QString m_name;
    std::vector<STQSortItemDefinition> m_items;
};
