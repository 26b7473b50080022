#pragma once

#include "TQMemFile.h"
#include "TQSelector.h"

#include <QString>

// Writes the feature record with its common part under its key; the stream is emptied
// for the next record.
template <class Record> void PutSelectorFeature(CTQSelector& selector, CTQMemFile& stream, Record& record) {
    record.Store(&stream, true);
    selector.SetFeature(QString::fromUtf16(Record::Key), stream);
    stream.Rewind();
    stream.SetEndOfFile();
}
