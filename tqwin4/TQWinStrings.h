#pragma once

#include <QString>
#include <cstdint>

// The document engine's own texts besides the error table, registered with it under the
// module name "tqwin4". Always looked up by that name: small ids such as these are used by
// other deliverables' tables too.
namespace TQWinString {
constexpr uint32_t StandardSort = 22;          // "Standard"
constexpr uint32_t ImageSetName = 23;          // "Image"
constexpr uint32_t ImageSetDescription = 24;
constexpr uint32_t LightTableSort = 30;        // "Light Table"
constexpr uint32_t FilterJpegOnly = 301;       // the names of the default view filters
constexpr uint32_t FilterHideBuddies = 302;
constexpr uint32_t FilterFoldSequences = 303;
constexpr uint32_t FilterThisWeek = 304;
constexpr uint32_t FilterThisMonth = 305;
constexpr uint32_t FilterLastThreeMonths = 306;
constexpr uint32_t FilterHideOffline = 307;
constexpr uint32_t FilterBookmarksOnly = 308;
constexpr uint32_t FilterHideThm = 309;

QString Module();
// The text of the id in the engine's table (error texts included); empty for an id the
// table does not hold.
QString Text(uint32_t id);
} // namespace TQWinString
