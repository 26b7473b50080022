#pragma once

#include "DialogBase.h"
#include "TQGUITipStatic.h"
#include "foundation/SmartRenamer.h"
#include "qdlblobdb.h"

#include <QLabel>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CSRMaskCombo;
class CSRRenameListModel;
class CSRSpinBox;
class CTQVarButton;
class CTQWinEngine;
class QCheckBox;
class QComboBox;
class QPushButton;
class QTreeView;
class TQDatabaseDocument;

// "Smart Rename": new names for a set of files from a mask, previewed beside the old ones
// while the user edits the mask, the numbering and the order, with duplicate names of one
// folder marked and refused. It renames nothing: on OK the caller takes the list and runs
// the rename. The dialog remembers its settings and the last ten masks.
class CDlgSmartRename : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 2508;
    enum EControl : int32_t {
        IdOk = 1,
        IdCancel = 2,
        IdUp = 1061,
        IdDown = 1062,
        IdStart = 1144,
        IdStep = 1312,
        IdKeepHighest = 1320,
        IdSortPreset = 3026,
        IdMask = 3028,
        IdList = 3029,
        IdNumbering = 3056,
        IdThumbnails = 3088,
        IdVariables = 8007,
        IdDuplicateWarning = 8022,
        IdCaseSensitive = 8125,
        IdTip = 8208,
        IdHelp = 57670,
    };
    static constexpr int MaxNumber = 999999999;
    static constexpr int RememberedMasks = 10;
    static constexpr int PreviewDelayMs = 500;
    static constexpr int FirstPreviewMs = 1000;
    // A record flag: the file shows its type's icon in place of a thumbnail.
    static constexpr uint16_t IconOnlyFlag = 0x80;

    // Runs a made dialog and gives its result; the default shows it modally. Tests install
    // their own.
    using Runner = std::function<int(CDlgSmartRename& dialog)>;
    static Runner SetRunner(Runner runner);

    // source: where the files come from (1 a folder, 2 a category, 3 the thumbnail window's
    // third kind) with its OID; a non-zero OID also offers light-table sort presets.
    CDlgSmartRename(TQDatabaseDocument* document, const CQDLBlobDB::SSelector& source, QWidget* parent);
    ~CDlgSmartRename() override;

    // The files that can be renamed become the list, in their order; the others are left
    // out with a warning. False when a file's address cannot be read.
    bool SetFiles(const std::vector<uint32_t>& files);
    // QDialog::Accepted when the user confirmed valid names.
    int DoModal();
    // Shows the dialog over the files of the source and renames them as the user
    // confirmed; nothing is renamed when the files cannot be listed or the user cancels.
    static void RenameFiles(TQDatabaseDocument* document, const CQDLBlobDB::SSelector& source,
                            const std::vector<uint32_t>& files, QWidget* parent);
    void GetRenameList(std::vector<SRenameEntry>& entries);

    void OnInitDialog() override;
    // Computes the names for the mask and options and shows them.
    void UpdatePreview();
    void OnOK();
    void OnUp();
    void OnDown();
    void OnSortPreset(int index);

    CSmartRenamer& Renamer() { return m_renamer; }
    int GetNextSeries() const { return m_nextSeries; }
    // Marks every entry whose new name another entry of its folder has too, ignoring case;
    // true when one was marked.
    static bool MarkDuplicates(std::vector<SRenameEntry>& entries);

    CSRMaskCombo* MaskBox() const { return m_mask; }
    QComboBox* SortPresetBox() const { return m_sortPreset; }
    QComboBox* NumberingBox() const { return m_numbering; }
    CSRSpinBox* StartSpin() const { return m_start; }
    CSRSpinBox* StepSpin() const { return m_step; }
    QCheckBox* CaseSensitiveBox() const { return m_caseSensitive; }
    QCheckBox* KeepHighestBox() const { return m_keepHighest; }
    QCheckBox* ThumbnailsBox() const { return m_thumbnails; }
    QTreeView* List() const { return m_list; }
    QLabel* Warning() const { return m_warning; }
    QPushButton* UpButton() const { return m_up; }
    QPushButton* DownButton() const { return m_down; }
    CTQGUITipStatic* Tip() { return &m_tip; }
    const QTimer& PreviewTimer() const { return m_previewTimer; }

protected:
    bool event(QEvent* event) override;

private:
    void CreateControls();
    void ConnectControls();
    void FillSortPresets();
    void FillMasks();
    void LoadSettings();
    void SaveSettings();
    void RefreshList();
    void RestartPreviewTimer();
    void UpdateMoveButtons();
    void MoveSelected(int by);
    QPixmap RowPicture(const SRenameEntry& entry);
    QPixmap Thumbnail(const SRenameEntry& entry);
    int SelectedRow() const;
    CTQWinEngine* Engine() const;
    void LogError(uint32_t code, int line) const;

    TQDatabaseDocument* m_document;
    CSmartRenamer m_renamer;
    CQDLBlobDB::SSelector m_source;
    int m_nextSeries = 0;
    QTimer m_previewTimer;
    std::unique_ptr<CSRRenameListModel> m_model;
    std::vector<QPixmap> m_stateIcons;

    QLabel m_tipPlace;
    CTQGUITipStatic m_tip;
    CSRMaskCombo* m_mask;
    CTQVarButton* m_variables;
    QCheckBox* m_caseSensitive;
    QComboBox* m_sortPreset;
    QComboBox* m_numbering;
    CSRSpinBox* m_start;
    CSRSpinBox* m_step;
    QCheckBox* m_keepHighest;
    QCheckBox* m_thumbnails;
    QTreeView* m_list;
    QPushButton* m_up;
    QPushButton* m_down;
    QLabel* m_warning;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_help;
};
