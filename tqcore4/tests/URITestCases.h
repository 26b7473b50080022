#pragma once

// Addresses for the tests that compare what is built from an address's text with what the
// address itself gives: a text as a stored record holds it, and fixed-seed texts of
// pieces that normalising and splitting look at.

#include "RecordStreams.h"
#include "TQURI.h"

#include <QString>
#include <random>
#include <vector>

// An address as a stored record gives it: the text as it is, not normalised.
inline CTQURI StoredURI(const QString& text, bool folder) {
    QByteArray bytes = QByteArray::fromHex("00000000");
    bytes += char(folder ? 1 : 0);
    bytes += QByteArray::fromHex("FFFFFFFF");
    const uint32_t units = uint32_t(text.size());
    bytes += QByteArray(reinterpret_cast<const char*>(&units), 4);
    bytes += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return ReadBack<CTQURI>(bytes);
}

// Adds count texts of one to six pieces drawn with the seed, each made into an address
// (every other one a folder) and stored as it is (every third one a folder).
inline void AddRandomURIs(std::vector<CTQURI>& uris, const std::vector<QString>& pieces, unsigned seed,
                          int count) {
    std::mt19937 random(seed);
    for (int i = 0; i < count; ++i) {
        QString text;
        for (int n = 1 + int(random() % 6); n > 0; --n)
            text += pieces[random() % pieces.size()];
        uris.emplace_back(text, i % 2 == 0);
        uris.push_back(StoredURI(text, i % 3 == 0));
    }
}
