#pragma once

#include "BitVector.h"
#include "TQResultSet.h"
#include "TQSelector.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <utility>
#include <vector>

// One result of a database's result history: a selection run, or a persistent selection
// opened in a result window.
struct SResultEntry {
    // Entry numbers above this mark persistent selections.
    static constexpr int32_t LastRunId = 99999999;

    int32_t Id = 0;
    CTQResultSet ResultSet;
    CTQSelector Selector;
    // Seconds since 1970, UTC.
    int64_t Created = 0;
    QString Name;
    // The window that shows the result; it clears itself when the window goes.
    QPointer<QWidget> Window;
    bool Outdated = false;
    // The persistent selection's OID; 0 for a selection run.
    uint32_t SourceOid = 0;

    // The files and folders the result set refers to, so that a removal passes by the
    // entries that hold none of them. References that went may keep their bits. Whoever
    // gives the entry another result set indexes it again.
    CBitVector Files;
    CBitVector Folders;
    void IndexReferences();

    // The positions of the items whose original is one of the files, ascending. The
    // items' originals are indexed on first use, and again whenever the index no longer
    // fits the items (some removed, added or moved since): a folder renamed under a
    // result of a million items re-reads its own items without walking the others.
    std::vector<size_t> ItemsOfOriginals(const std::vector<uint32_t>& files);
    // (original OID, item position), sorted; empty until first used.
    std::vector<std::pair<uint32_t, uint32_t>> OriginalIndex;

    bool HasWindow() const { return !Window.isNull(); }
    bool IsPersistent() const { return Id > LastRunId; }
    void SetOutdated(bool outdated) { Outdated = outdated; }
    bool IsOutdated() const { return Outdated; }
};
