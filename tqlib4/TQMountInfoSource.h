#pragma once

#include <QByteArray>

// Where a volume provider reads its mount table (the text of a mountinfo file): the
// kernel's for this process, or a text a test sets.
class CTQMountInfoSource {
public:
    virtual ~CTQMountInfoSource() = default;

    // True when the table may differ from the text Read last gave; asked before each
    // Read, so that a change made while the text is read is reported by the next call.
    virtual bool Changed() = 0;
    virtual QByteArray Read() = 0;
};
