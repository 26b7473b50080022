#pragma once

#include <QString>
#include <cstdint>

class QWidget;

// What a database thumbnail control asks of its thumbnail window when the user confirms a
// new name in place: to rename the file on disk and in the database. The thumbnail window
// implements it.
class CThumbRenameHost {
public:
    virtual ~CThumbRenameHost() = default;

    // True when the file now has the name.
    virtual bool RenameFile(uint32_t file, const QString& newName) = 0;

    // The nearest ancestor of the widget that is a host; null when there is none.
    static CThumbRenameHost* Find(const QWidget* widget);
};
