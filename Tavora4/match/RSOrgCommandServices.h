#pragma once

#include "match/RSFileProcessor.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CTQWinEngine;
class CTavoraDoc;
class QAction;
class QMenu;
class QWidget;

// What the commands of the originals list reach in other parts of the program. Each is
// filled by its owner when it is there (tests fill their fakes); the command of an empty
// one shows disabled.
struct SRSOrgCommandServices {
    // The target folder of a copy or move, and whether it may join the database.
    struct SFolderChoice {
        QString Folder;
        bool AddFolder = true;
    };
    enum EFolderMode : int { MoveMode = 0, CopyMode = 1 };

    // The move/copy folder dialog: true for OK with the folder.
    std::function<bool(CTQWinEngine& engine, QWidget* owner, int mode, SFolderChoice& choice)> ChooseFolder;
    // The paste attributes dialog: true for OK with the attribute flags it built.
    std::function<bool(CTQWinEngine& engine, QWidget* owner, uint32_t& flags)> ChooseAttributes;
    // Copies the chosen attributes of the image on the clipboard onto the files; false
    // when that failed for any of them.
    std::function<bool(CTavoraDoc& document, const std::vector<uint32_t>& files, uint32_t flags)> PasteAttributes;
    // The chooser of an application for the file, which starts the one chosen.
    std::function<void(const QString& path, QWidget* owner)> OpenWith;
    // The file manager's property sheet of the file; false when none was shown.
    std::function<bool(const QString& path)> ShowFileProperties;
    // The file in the program's image editor; false when it cannot be opened.
    std::function<bool(const QString& path)> OpenInEditor;
    // Starts a program with its arguments, never through a shell; false when it did not start.
    std::function<bool(const QStringList& command)> Start;
    // The category assignment dialog over one file, run modally with each change applied at once.
    std::function<void(CTQWinEngine& engine, QWidget* owner, uint32_t file)> AssignCategories;
    // The category splasher dialog over one file, opened at the point.
    std::function<void(CTQWinEngine& engine, QWidget* owner, uint32_t file, QPoint at)> ApplySplasher;
    // The processor of one file operation with its flags.
    std::function<std::unique_ptr<IRSFileProcessor>(uint32_t flags, CTQWinEngine* engine, QWidget* owner,
                                                    CTavoraDoc* document)>
        MakeFileProcessor;
    // Shows the menu at the screen point and gives the entry chosen, null for none.
    std::function<QAction*(QMenu& menu, const QPoint& screen)> TrackMenu;

    // The program's helpers.
    static SRSOrgCommandServices& Get();
};
