#pragma once

#include <QString>
#include <cstdint>

// The texts of the selection builder's own string table; ids without a text give an
// empty string.
namespace SelectStrings {

QString Load(uint32_t id);

constexpr uint32_t PreSelectors = 1140;
constexpr uint32_t BasicSelectors = 1141;
constexpr uint32_t ImageSelectors = 1142;
constexpr uint32_t PlugInSelectors = 1143;
constexpr uint32_t UserDefinedProperties = 1144;
constexpr uint32_t Enable = 1160;

} // namespace SelectStrings
