#pragma once

#include "foundation/ServiceCreator.h"

#include <QString>

class CTQWinEngine;
class QWidget;

// The dialog in which the user chooses the folder that files are moved (mode 0) or copied
// (mode 1) to, with the option whether the target folder joins the database.
class IMoveCopyFolderDialog {
public:
    static constexpr int ModeMove = 0;
    static constexpr int ModeCopy = 1;
    using Creator = CServiceCreator<IMoveCopyFolderDialog, CTQWinEngine*, int, QWidget*>;

    virtual ~IMoveCopyFolderDialog() = default;
    // True on OK.
    virtual bool DoModal() = 0;
    // The chosen folder's path, without a trailing separator.
    virtual QString GetFolder() const = 0;
    virtual bool GetAddToDatabase() const = 0;
};
