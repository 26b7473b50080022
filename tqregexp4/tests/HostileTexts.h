#pragma once

#include <QString>

// Runs of `run` letters a, each closed by a b, to the given length; the text ends with
// b. Against (a+)+$ every start position stays under the per-start limit while all of
// them together take seconds.
inline QString HostileRuns(qsizetype length, int run) {
    QString text(length, u'a');
    for (qsizetype i = run; i < length; i += run + 1) {
        text[i] = u'b';
    }
    text[length - 1] = u'b';
    return text;
}
