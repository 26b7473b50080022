#pragma once

#include "TQWinDefs.h"

#include <QMetaType>
#include <QString>
#include <cstdint>

class CTQFile;

// The five kinds of one-click buttons; the value is the index of the kind's list in a
// stored configuration and of its tab in the bar.
enum class EOCCKind : int32_t { Copy = 0, Move = 1, Assign = 2, Splash = 3, Script = 4 };
constexpr int OCCKindCount = 5;

// One button of a one-click configuration. Id is the folder or category OID (Copy, Move,
// Assign) or a running number given at load (Splash); Target the splasher's name or the
// script's path below the scripts folder.
struct SOCCItem {
    // The version a record is written in; older records lack the colours and the target.
    static constexpr uint16_t CurrentVersion = 5;

    // Empty texts, Id 0, the palette's button colours of the moment.
    SOCCItem();
    SOCCItem(const QString& name, uint32_t id, const QString& target);

    // Reads one item of a record of that version; a version below 2 gives the default
    // colours and an empty target. Throws 10203 when the record ends inside the item.
    void Read(CTQFile& file, uint16_t version);
    // Writes the current form: Name, Id, Background, TextColor, Target.
    void Write(CTQFile& file) const;

    // The palette's button face and window text colours.
    static COLORREF DefaultBackground();
    static COLORREF DefaultTextColor();

    bool operator==(const SOCCItem&) const = default;

    QString Name;
    uint32_t Id = 0;
    QString Target;
    COLORREF Background;
    COLORREF TextColor;
};

// Rows of item views carry their own copy of an item.
Q_DECLARE_METATYPE(SOCCItem)
