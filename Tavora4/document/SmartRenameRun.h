#pragma once

#include "TQURI.h"
#include "foundation/SmartRenamer.h"

#include <QHashFunctions>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class CDlgWaitModal;
class CTQFileLinks;
class CTQWinEngine;
class QWidget;
class TQDatabaseDocument;

// Renames the files of a smart rename on disk and in the database, with their buddy files:
// each file is moved first and its record renamed second, and moved back when the
// database refuses the name, so that disk and database always agree, also after a
// cancel or an exception. A new name that another file of the set has now is taken in two
// steps (first to a free name of its own, then to the new name once the other file has
// moved on), so that renumbering a series or turning names round never replaces a file
// of the set; only a file outside the set is replaced, and only after the user agreed.
// The run holds the idle lock and one database transaction, and shows its progress.
class CSmartRenameRun {
public:
    // Consulted before every record rename with the file and its new name; an answer other
    // than 10001 stands as the rename's result (tests).
    using RecordFault = std::function<uint32_t(uint32_t oid, const QString& name)>;
    static RecordFault SetRecordFault(RecordFault fault);

    CSmartRenameRun(TQDatabaseDocument* document, QWidget* parent);
    ~CSmartRenameRun();
    CSmartRenameRun(const CSmartRenameRun&) = delete;
    CSmartRenameRun& operator=(const CSmartRenameRun&) = delete;

    // 10001 when the last step succeeded, else the code of the last failure.
    uint32_t Run(const std::vector<SRenameEntry>& entries);

private:
    enum class EState { Pending, Parked, Done, Stayed };
    // One file of the run: where it was, where it goes and where it is now.
    struct SItem {
        uint32_t Oid = 0;
        uint32_t Folder = 0;
        CTQURI Old;
        CTQURI New;
        CTQURI Now;
        EState State = EState::Pending;
    };
    enum class EAnswer { Skip, Replace, Cancel };

    void Plan(const std::vector<SRenameEntry>& entries);
    // The first pass in the entries' order; false when the run ends.
    bool RenameInOrder();
    // The second steps of the files that waited under a name of their own.
    bool FinishParked();
    // Puts every file still waiting back under its old name, else under its new one.
    void SettleParked();
    bool Rename(SItem& item);
    bool Park(SItem& item);
    bool Finish(SItem& item);
    // The step's code, asking whether to go on after a failure; false ends the run.
    bool Continue(const SItem& item, uint32_t code);
    EAnswer AskReplace(const SItem& item);
    // Moves the file and its buddies from where it is now to the address, the record
    // following; 10001 when the master and every buddy moved.
    uint32_t MoveWithBuddies(SItem& item, const CTQURI& target, bool replace);
    uint32_t MoveMaster(SItem& item, const CTQURI& target, bool replace);
    uint32_t MoveBuddies(const SItem& item, const CTQURI& from, const CTQURI& to);
    // Moves one file and renames its record; the file goes back when the record does not
    // follow, also when the rename throws. Replacing another file, the item's new name is
    // taken from that file's record once the disk has moved.
    uint32_t MoveAndRecord(uint32_t oid, const CTQURI& from, const CTQURI& to, bool keepExisting,
                           const SItem* replacing = nullptr);
    uint32_t RenameRecord(uint32_t oid, const QString& name);
    void RemoveReplacedRecord(const SItem& item);
    CTQURI FreeAddress(const SItem& item);
    void Occupy(SItem& item, const CTQURI& now);
    // The set's file at the address, or null.
    SItem* Holder(const CTQURI& address);
    const std::vector<QString>& BuddyExtensions(const QString& extension);
    void Progress(size_t index, const SItem& item);
    void ReportException(int line);

    static QString Key(const CTQURI& uri);
    static QString Shown(const CTQURI& uri);

    TQDatabaseDocument* m_document;
    CTQWinEngine* m_engine;
    QWidget* m_parent;
    CTQFileLinks* m_links = nullptr;
    bool m_buddies = false;
    std::vector<SItem> m_items;
    // The set's files by the address each has now.
    std::unordered_map<QString, size_t> m_holders;
    std::unordered_map<QString, std::vector<QString>> m_buddyExtensions;
    std::unique_ptr<CDlgWaitModal> m_progress;
    uint32_t m_result = 10001;
    uint32_t m_parkedCount = 0;
};

// The renames of the entries, in their order; what CSmartRenameRun answers.
uint32_t RunSmartRename(TQDatabaseDocument* document, const std::vector<SRenameEntry>& entries);
