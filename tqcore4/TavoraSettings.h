#pragma once

#include "Shape.h"
#include "TQBase.h"

#include <QString>

// The settings of the stand-alone signature comparisons of CShape. Fields that no
// comparison reads are kept with their defaults so that a caller can store them.
class CTavoraSettings : public CTQBase {
public:
    struct SData {
        int Method = 2; // 1 duplicates, 2 quick, 3 shape and colour; 6 layout, 7 list
        int SecondMode = 0;
        double DistanceLimit = 3.0;
        bool FirstFlag = false;
        double SecondLimit = 1000.0;
        bool SecondFlag = true;
        int Percentage = 100;
        QString Name = QStringLiteral("Default");
        bool ThirdFlag = true;
        CShape::ColorGrid ColorGrid;
        int ColorTolerance = 50;
        int IntensityWeight = 35; // used x 0.02
        int ColorWeight = 45;     // used x 0.02
        bool UseCellWeights = false;
        unsigned char CellWeights[STQMatchInfo::GridSize][STQMatchInfo::GridSize]; // percent
        bool LastFlag = false;

        // Every grid byte 0 but the in-use bytes, which are 1; every cell weight 100.
        SData();
        // The cell weight of a signature cell index.
        unsigned char CellWeight(int cell) const { return (&CellWeights[0][0])[cell]; }
    };

    CTavoraSettings() = default;
    CTavoraSettings(const CTavoraSettings& other) = default;
    explicit CTavoraSettings(const SData& data) : m_data(data) {}
    CTavoraSettings& operator=(const CTavoraSettings& other) = default;
    ~CTavoraSettings() override = default;

    const SData& Properties() const { return m_data; }
    SData& Properties() { return m_data; }

    // Every field but the two weights, so records differing only in those are equal.
    bool operator==(const CTavoraSettings& other) const;

private:
    SData m_data;
};
