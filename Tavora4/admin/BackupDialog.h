#pragma once

#include <functional>
#include <memory>

// The backup dialog as the application shows it: the database administration's dialog
// implements it; the application makes one through a factory that administration hands it.
class IBackupDialog {
public:
    virtual ~IBackupDialog() = default;
    // Shows the dialog modally, without a parent; its result is not looked at.
    virtual int DoModal() = 0;
};

using BackupDialogFactory = std::function<std::unique_ptr<IBackupDialog>()>;
