#pragma once

#include <QString>
#include <QHashFunctions>
#include <QStringView>
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <unordered_set>

// A set of file addresses, held as folder (the text up to its last "/") and name. A work
// list adds the files of one folder after another, so a look-up hashes only the short name
// while the folder is the one last inserted into; two addresses are the same entry exactly when
// their texts are equal.
class CFPUriSet {
public:
    bool Contains(QStringView uri) const;
    void Insert(QStringView uri);

private:
    struct SHash {
        using is_transparent = void;
        size_t operator()(QStringView text) const { return qHash(text); }
    };
    using Names = std::unordered_set<QString, SHash, std::equal_to<>>;

    // The names of the folder, or null when none was inserted.
    const Names* Find(QStringView folder) const;

    std::unordered_map<QString, Names, SHash, std::equal_to<>> m_folders;
    // The folder of the last insertion; nodes of an unordered map never move.
    QString m_lastFolder;
    Names* m_lastNames = nullptr;
};
