#pragma once

#include "match/FPFile.h"
#include "match/RSOrgControl.h"
#include "shell/DoubleClickAction.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class CCmdUI;
class CTQWinEngine;
class IRSFileProcessor;

// What the user can do with the original of the originals list's selected line: the
// commands of its menu, the result window's keys and the main menu, and the double-click.
// Each command is enabled by a condition of its own over the selected record; a command
// keeps nothing between calls.
class CRSOrgControlCommands {
public:
    enum ECommand : uint32_t {
        RunSelection = 32919,
        Categories = 32921,
        Splasher = 32960,
        GotoFolder = 32924,
        ToggleBookmark = 32925,
        ReplaceMatch = 33066,
        QuickCopyFirst = 32853,
        QuickMoveFirst = 32833,
        Edit = 32926,
        Copy = 32820,
        Move = 32822,
        Rename = 32929,
        Delete = 32930,
        ReadOnlyToggle = 32931,
        SlideShow = 32969,
        CopyAll = 57634,
        CopyAttributes = 34239,
        CopyName = 32955,
        PasteAttributes = 34185,
        Open = 32934,
        OpenWith = 34116,
        FileProperties = 32935,
        ImportExport = 32976,
    };
    static constexpr uint32_t QuickEntries = 20;
    // The attributes of a paste that are written into the image file.
    static constexpr uint32_t FileAttributes = 0x08 | 0x10;
    enum EText : uint32_t {
        ReadOnlyFailedText = 7,
        OpenFailedText = 23,
        DeleteText = 4000,
        KeepPropertiesText = 6050,
        EmptiedText = 6051,
        CopyAllCoach = 12955,
        CopyAttributesCoach = 12982,
        PasteReadOnlyText = 13950,
        PasteFailedText = 13951,
        FileErrorHelp = 18,
    };

    // The list's command handler (CRSOrgControl::CommandHandler).
    static bool Handle(CRSOrgControl& list, uint32_t id, int code, CCmdUI* ui);
    static bool IsCommand(uint32_t id);
    // The item format of the program's clipboard holds a record.
    static bool CanPasteItems();

    explicit CRSOrgControlCommands(CRSOrgControl& list);

    bool IsEnabled(uint32_t id) const;
    bool IsChecked(uint32_t id) const;
    // Carries out the command when it is enabled.
    void Execute(uint32_t id);
    // The settings' double-click action; a beep when its condition fails.
    void DoubleClick();

    // The text of the address handed to other programs: the path of a local file, the
    // address itself otherwise.
    static QString PathText(const CTQURI& uri);
    // The file a replace writes: the match's folder and name with the original's extension.
    static CTQURI ReplaceTarget(const CTQURI& match, const CTQURI& original);

private:
    // The conditions of the enable rules, read once per command.
    struct SState {
        bool Item = false;
        bool Oid = false;
        bool Busy = false;
        bool Writable = false;
        bool Online = false;
        bool ReadOnly = false;
    };
    const SState& State() const;
    bool RuleHolds(uint32_t id) const;
    bool ClickHolds(int32_t action, uint32_t& command) const;
    CRSOrgControl::SOriginalItem& Item() const;
    CTQWinEngine* Engine() const;
    CTQURI ItemURI() const;
    std::vector<SFPFile> FileList() const;

    void RunSelectionCommand();
    void AssignCategories();
    void ApplySplasher();
    void ShowFolder();
    void FlipBookmark();
    void FlipReadOnly();
    void RunSlideShow();
    void RunImportExport();
    void CopyOrMove(bool copy);
    void QuickCopyOrMove(uint32_t entry, bool copy);
    void DeleteOriginal();
    void ReplaceSelectedMatch();
    // Runs the processor; on success a list left empty closes the result window.
    bool RunProcessor(IRSFileProcessor& processor);
    void CloseWhenEmpty();
    void CopyNameToClipboard();
    void CopyToClipboard(bool withImage);
    void PasteAttributesToItem();
    void EditImage();
    void OpenFile();
    void OpenFileWith();
    void ShowProperties();
    void LogError(const QString& text, int line) const;

    CRSOrgControl& m_list;
    mutable std::optional<SState> m_state;
};
