#pragma once

#include "DialogBase.h"
#include "document/DlgScanFiles.h"

#include <QString>
#include <cstdint>
#include <functional>

class CTQWinEngine;
class QPushButton;
class QTreeWidget;

// "Skipped Files": the files a folder scan could not add, each with the image engine's
// errors (one row per error, the file's address on the first), from which the user opens
// them with the desktop, moves them to a folder or deletes them into the trash. The map is
// the scan window's and is never changed here.
class CDlgSkippedFiles : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 706;
    enum EControl : int32_t {
        IdClose = 1,
        IdDelete = 921,
        IdOpen = 1156,
        IdMove = 1157,
        IdList = 14014,
        IdHelp = 57670,
    };
    static constexpr uint32_t CoachMessageId = 12969;

    // Runs a made dialog and gives its result; the default shows it modally. Tests install
    // their own to press its buttons.
    using Runner = std::function<int(CDlgSkippedFiles& dialog)>;
    static Runner SetRunner(Runner runner);
    // Opens one file with the desktop; false when nothing could be started. The default
    // hands the path, as one argument, to the desktop's opener.
    using Opener = std::function<bool(const QString& path)>;
    static Opener SetOpener(Opener opener);

    CDlgSkippedFiles(CTQWinEngine* engine, const CDlgScanFiles::SkippedMap* files, QWidget* parent);
    ~CDlgSkippedFiles() override;

    // Fills the list and shows the coach message.
    void OnInitDialog() override;
    int Run();

    void OnOpen();
    void OnMove();
    void OnDelete();

    // The shown text of an address: the path of a file-system address, else the URI.
    static QString AddressText(const CTQURI& uri);
    QTreeWidget* List() const { return m_list; }
    QPushButton* Button(int32_t id) const;

private:
    void CreateControls();
    // The rows of the map; with `present`, file-system entries whose file is gone are left
    // out.
    void Fill(bool present);
    void OnSelectionChanged();
    // The addresses of the selected rows that name a file.
    std::vector<CTQURI> SelectedFiles() const;
    // Touches and stores the record of the folder that held a deleted file.
    void TouchFolder(const CTQURI& file);
    void ReportException(const std::exception& e, int line);

    CTQWinEngine* m_engine;
    const CDlgScanFiles::SkippedMap* m_files;
    QTreeWidget* m_list;
    QPushButton* m_open;
    QPushButton* m_move;
    QPushButton* m_delete;
    QPushButton* m_close;
    QPushButton* m_help;
};
