#pragma once

#include "SelCoreData.h"
#include "TQProperty.h"

#include <QString>
#include <array>

// One condition on one column of a property set: a main clause and two clauses joined to
// it by their operator.
struct SSelProps : SSelCoreData {
    static constexpr char16_t Key[] = u"TQSELProperties";
    static constexpr uint16_t OwnVersion = 16;
    static constexpr uint32_t ClauseCount = 3;

    struct SClause {
        // First clause: 3 = not equal (references). Further clauses: 0 unused, 1 OR, 2 AND,
        // 3 AND NOT.
        int32_t Operator = 0;
        // Texts: 0 word pattern, 1 contains, 2 is empty; references: 2 = empty matches.
        int32_t TextMode = 0;
        // Boolean columns: bit 0 true, bit 1 false, bit 2 empty.
        int32_t AcceptBits = 0;
        CTQProperty Low;
        CTQProperty High;
        CTQProperty Value;

        void Reset();
    };

    int32_t ColumnType = 0; // the column's CTQProperty type code
    QString SetName;
    QString ColumnName;
    int32_t EmptyIsZero = 0; // a file without a value counts as 0
    std::array<SClause, ClauseCount> Clauses;
    int32_t Negate = 0; // inverts text conditions

    // The feature key of a column: "TQSELProperties.<set>.<column>".
    static QString GenerateID(const QString& setName, const QString& columnName);

    void Reset() override;
    // Reads every stored clause and keeps the first three; clauses a record lacks take
    // their Reset values. A count that the stream cannot hold throws 10203.
    void Load(CTQFile* stream, bool withCommon) override;
    // Always writes three clauses.
    void Store(CTQFile* stream, bool withCommon) override;
};
