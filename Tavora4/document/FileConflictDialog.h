#pragma once

#include "foundation/ServiceCreator.h"
#include "match/FPFilePair.h"

#include <cstddef>
#include <vector>

class CTQWinEngine;
class QWidget;

// What the file processor hands the dialog that asks about a target that exists.
struct SFileConflictRequest {
    const std::vector<SFPFilePair>* Pairs = nullptr;
    size_t Current = 0;
    CTQWinEngine* Engine = nullptr;
    bool Copy = false;
    QWidget* Parent = nullptr;
    // The first state of the keep box.
    bool KeepData = false;
    // Off for a sidecar, whose name must follow its master.
    bool RenameEnabled = true;
};

// The modal dialog that puts an existing target beside the file that would replace it.
// The processor makes one per conflict and reads the outcome afterwards.
class IFileConflictDialog {
public:
    enum EAnswer {
        Proceed = 0,       // replace the target (with the pair the dialog hands back)
        ProceedAll = 1,    // the same, and replace later targets of the run without asking
        Skip = 2,
        SourceDeleted = 3, // the user deleted the source in the dialog
        Cancel = 4,        // the rest of the operation is left alone
    };
    using Creator = CServiceCreator<IFileConflictDialog, const SFileConflictRequest&>;

    virtual ~IFileConflictDialog() = default;
    virtual EAnswer DoModal() = 0;
    virtual bool GetKeepData() const = 0;
    // The pair as the dialog leaves it: its target may carry a new name (NameChanged).
    virtual SFPFilePair GetPair() const = 0;
};
