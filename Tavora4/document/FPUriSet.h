#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringView>
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

// A set of file addresses, held by folder (the text up to its last "/"). A work list adds
// the files of one folder after another, so a look-up hashes only the short name while the
// folder is the one last inserted into, and probes a table of that folder's addresses
// alone, which stays in the cache however many folders the list spans. The tables share
// the texts they are given: an insertion allocates nothing but a table's growth. Two
// addresses are the same entry exactly when their texts are equal.
class CFPUriSet {
public:
    bool Contains(QStringView uri) const;
    // False when the address was there already.
    bool Insert(const QString& uri);

private:
    struct SSlot {
        QString Uri;
        size_t Hash = 0;
        bool Used = false;
    };
    // One folder's addresses by the hash of their names, open addressing.
    struct SNames {
        std::vector<SSlot> Slots;
        size_t Count = 0;
    };
    struct SHash {
        using is_transparent = void;
        size_t operator()(QStringView text) const { return qHash(text); }
    };

    // The names of the folder, or null when none was inserted.
    const SNames* Find(QStringView folder) const;
    // The slot holding the address, else the free slot where it goes.
    static size_t Probe(const SNames& names, QStringView uri, size_t hash);
    static void Grow(SNames& names);

    std::unordered_map<QString, SNames, SHash, std::equal_to<>> m_folders;
    // The folder of the last insertion; nodes of an unordered map never move.
    QString m_lastFolder;
    SNames* m_lastNames = nullptr;
};
