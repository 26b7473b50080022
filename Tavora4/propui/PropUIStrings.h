#pragma once

#include <QString>
#include <cstdint>

// The texts of the property database windows in the program's string table; empty for an
// id the table does not hold.
QString PropUIString(uint32_t id);
