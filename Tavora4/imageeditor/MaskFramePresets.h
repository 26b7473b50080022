#pragma once

#include <QString>
#include <QStringList>

struct SFrameOptions;

// The border mask presets of one folder: each a file named after the preset with the
// extension ".tqmb", holding the frame options as WriteFrameOptions writes them.
class CMaskFramePresets {
public:
    static constexpr char16_t Extension[] = u".tqmb";

    // The folder may end with a separator or not.
    explicit CMaskFramePresets(const QString& folder);

    // The folder with a trailing separator, then the name and the extension.
    QString GetPresetPath(const QString& name) const;
    // The names of the folder's presets, in the order of a sorted list box (letters
    // compared without their case).
    QStringList List() const;
    // Whether a name, trimmed of its blanks, names a file of this folder and nothing
    // else: not empty, and none of " * . / : < > ? @ \ |.
    static bool IsValidName(const QString& trimmed);
    // Writes the options as the preset, replacing an earlier one only once the new file is
    // complete. Throws CTQException when the file cannot be written; the old file stays.
    void Save(const QString& name, const SFrameOptions& options) const;
    // Reads the preset into the option values (the loaded images are left). Throws
    // CTQException when the file cannot be read or ends early; the options stay.
    void Load(const QString& name, SFrameOptions& options) const;
    // Deletes the preset's file; true when it is gone (also when there was none).
    bool Delete(const QString& name) const;

private:
    QString m_folder;
};
