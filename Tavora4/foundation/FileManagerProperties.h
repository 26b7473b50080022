#pragma once

#include <QString>

// The file manager's properties window of a file, asked for over the session bus
// ("org.freedesktop.FileManager1"), which every common file manager answers.
class CFileManagerProperties {
public:
    static constexpr char Service[] = "org.freedesktop.FileManager1";
    static constexpr char ObjectPath[] = "/org/freedesktop/FileManager1";
    static constexpr char Method[] = "ShowItemProperties";
    // A connection of its own, made again after a failed one, so that a bus that comes up
    // later is found.
    static constexpr char ConnectionName[] = "TavoraFileManagerProperties";

    // True when the file manager took the request. False without a session bus or without a
    // file manager on it, leaving error empty; false with the bus's error text when the file
    // manager answered with an error.
    static bool Show(const QString& path, QString* error = nullptr);
};
