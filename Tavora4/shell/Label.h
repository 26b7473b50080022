#pragma once

#include <QString>
#include <cstdint>

// A file label of the settings' label list: its number (1 and up; 0 means no label to
// the callers), its name and its colour (0x00BBGGRR).
struct SLabel {
    SLabel() = default;
    SLabel(int32_t id, const QString& name, uint32_t color) : Id(id), Name(name), Color(color) {}

    int32_t Id = 0;
    QString Name;
    uint32_t Color = 0;

    bool operator==(const SLabel& other) const = default;
};
