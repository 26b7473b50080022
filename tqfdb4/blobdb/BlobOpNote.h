#pragma once

#include "JournalFile.h"
#include "TQFile.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// The note beside a database that says which Set or Remove is under way. The shared
// journal holds the bytes every operation since the last sync overwrote, as they were at
// that sync, for a power cut to put back; a stopped process keeps everything it wrote,
// so only the operation it was in the middle of is undone, from the bytes this note
// holds. The note is written in place, never synced: the machine's id since it started
// (a new one after every power cut) tells whether the note can be trusted.
class CBlobOpNote {
public:
    // One range and the bytes it held before the operation under way.
    struct SImage {
        uint64_t offset = 0;
        std::vector<uint8_t> bytes;
    };
    enum class EState {
        Unknown,  // no note of this start of the machine: the whole journal is replayed
        Idle,     // no operation was under way: nothing is to be undone
        InFlight, // the images put the operation under way back
    };

    static QString NameFor(const QString& database);

    // Creates the note of the database, saying that nothing is under way.
    void Create(const QString& database);
    // An operation begins: the bytes of every range it will overwrite.
    void Begin(const std::vector<CJournalFile::SImage>& images);
    // The operation is complete in the database.
    void End();
    // Closes and deletes the note.
    void Remove();
    bool IsOpen() const { return m_file.IsOpen(); }

    // The state the note of the database gives; images are those of an operation in
    // flight. A note that is missing, damaged, from an earlier start of the machine or
    // naming a range outside the database gives Unknown.
    static EState Read(const QString& database, uint64_t databaseSize,
                       std::vector<SImage>& images);
    // Reads the note from bytes (the file's whole contents).
    static EState Parse(const QByteArray& bytes, std::vector<SImage>& images);

private:
    void Write(EState state, const std::vector<CJournalFile::SImage>& images);
    static const QByteArray& BootId();

    CTQFile m_file;
};
