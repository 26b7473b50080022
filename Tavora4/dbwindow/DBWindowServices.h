#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class CTQWinEngine;
class CTavoraDoc;
class QWidget;
struct SDBWizardInfo;

// The dialogs and imports of other parts of the program that the folder window runs. Each
// is filled by its owner when it is there (tests fill their fakes); an empty one is
// skipped as said for it.
struct SDBWindowServices {
    // The wizard's end code when the user pressed Finish.
    static constexpr int WizardFinish = 12325;

    // The database maintenance wizard for a start mode and folder, over the record (loaded
    // from the profile when there is one): its end code, and whether the user asked to
    // keep the record as the one-click profile. Empty: the folder dialog asks for the
    // folder when none is given, and the record's values are taken.
    std::function<int(CTQWinEngine& engine, int32_t mode, const QString& path, SDBWizardInfo& info,
                      bool& saveAsDefault)>
        RunWizard;
    // The folder dialog of that fallback: the chosen folder, empty for Cancel.
    std::function<QString(QWidget* parent)> ChooseFolder;
    // The folder history dialog over the history with a preselected folder: true for OK
    // with a chosen folder. The window's services start with the program's History
    // dialog; empty, the history drop-downs do nothing.
    std::function<bool(CTQWinEngine& engine, const std::vector<uint32_t>& history, uint32_t preselect,
                       uint32_t& chosen, QWidget* parent)>
        RunFolderHistory;
    // The diagnosis and optimiser dialog, modal, with the protocol file. Empty: nothing runs.
    std::function<void(CTQWinEngine& engine, const QString& protocol, QWidget* parent)> RunOptimizer;
    // The property database editor, modal. Empty: its command shows disabled.
    std::function<void(CTQWinEngine& engine, QWidget* parent)> RunPropertyEditor;
    // The imports after a scan: description files of the scanned folders, and the IPTC and
    // EXIF data of the new or updated files. Empty ones are skipped and logged once.
    std::function<void(CTavoraDoc& document, const SDBWizardInfo& info, const std::vector<uint32_t>& folders)>
        ImportDescriptions;
    std::function<void(CTavoraDoc& document, const SDBWizardInfo& info, const std::vector<uint32_t>& files)>
        ImportIPTC;
    std::function<void(CTavoraDoc& document, const SDBWizardInfo& info, const std::vector<uint32_t>& files)>
        ImportEXIF;
};
