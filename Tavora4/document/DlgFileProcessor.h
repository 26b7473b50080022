#pragma once

#include "DialogBase.h"
#include "TQURI.h"
#include "document/FileConflictDialog.h"
#include "match/FPFilePair.h"

#include <QBrush>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class CBitmapControl;
class CTQWinEngine;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "File already exists in the target folder": the file a copy or move would put in place
// of an existing one beside that file (pictures, sizes, dates, which one is newer, larger
// or has more pixels, whether both are byte-identical), with the ways out: replace,
// replace all, skip, give either file another name (the existing one with its buddies),
// delete the source, or cancel the whole run.
class CDlgFileProcessor : public CDialogBase, public IFileConflictDialog {
public:
    static constexpr uint32_t TemplateId = 186;
    enum EControl : int32_t {
        IdCancel = 2,
        IdTargetLarger = 905,
        IdProceed = 1084,
        IdIdentical = 1132,
        IdSourceName = 1161,
        IdTargetName = 1163,
        IdSourceSize = 1170,
        IdSourceTime = 1172,
        IdTargetTime = 1173,
        IdTargetSize = 1176,
        IdSourceGroup = 1177,
        IdSourcePath = 1178,
        IdTargetPath = 1179,
        IdSourcePicture = 1183,
        IdTargetPicture = 1184,
        IdDeleteSource = 1195,
        IdSourceNewer = 1196,
        IdSourceLarger = 1197,
        IdTargetNewer = 1200,
        IdSourceMorePixels = 1201,
        IdTargetMorePixels = 1202,
        IdKeep = 3093,
        IdSourceUnused = 6010,
        IdTargetUnused = 6011,
        IdProceedAll = 6014,
        IdSkip = 6015,
        IdApplySource = 6016,
        IdApplyTarget = 6017,
        IdUniqueSource = 6326,
        IdUniqueTarget = 6327,
        IdViewImages = 13925,
        IdHelp = 57670,
    };
    // The marker bitmaps: newer, larger file, more pixels.
    static constexpr uint32_t NewerPicture = 190;
    static constexpr uint32_t LargerPicture = 191;
    static constexpr uint32_t MorePixelsPicture = 204;
    static constexpr int LastUniqueNumber = 9999;

    // Runs a made dialog and gives IDOK, IDYES or IDCANCEL; the default shows it modally.
    // Tests install their own to work its controls.
    using Runner = std::function<int(CDlgFileProcessor& dialog)>;
    static Runner SetRunner(Runner runner);
    // Shows both images full size, parented by the dialog. Until a viewer is installed the
    // dialog hides its "V&iew Images..." button.
    using ImageViewer = std::function<void(QWidget* parent, const QString& source, const QString& target)>;
    static ImageViewer SetImageViewer(ImageViewer viewer);
    // Makes this dialog the file processor's conflict dialog.
    static void Install();

    CDlgFileProcessor(const std::vector<SFPFilePair>& pairs, size_t current, CTQWinEngine* engine, bool copy,
                      QWidget* parent);
    explicit CDlgFileProcessor(const SFileConflictRequest& request);
    ~CDlgFileProcessor() override;

    void OnInitDialog() override;
    // IDOK for Proceed, Skip and a deleted source, IDYES for Proceed all, IDCANCEL.
    int Run();
    EAnswer DoModal() override;
    bool GetKeepData() const override { return m_nKeepProperties == 1; }
    SFPFilePair GetPair() const override { return m_Pair; }

    void UpdateControls();
    void OnProceed();
    void OnProceedAll();
    void OnSkip();
    void OnApplySource();
    void OnApplyTarget();
    // Without ctrl the user is asked first; a read-only source is asked about either way.
    void OnDeleteSource(bool ctrl);
    void OnMakeUnique(bool source);
    void OnViewImages();

    QWidget* Control(int32_t id) const;
    QLineEdit* SourceName() const { return m_sourceName; }
    QLineEdit* TargetName() const { return m_targetName; }

    SFPFilePair m_Pair;
    bool m_bCopy;
    int32_t m_nAction = 0;
    bool m_bNoRename = false;
    int32_t m_nKeepProperties = 0;

private:
    void CreateControls();
    void CreateSourceSide();
    void CreateTargetSide();
    void CreateButtons();
    void Connect();
    void MarkIdentical();
    // The size and time labels of one file; false when its information cannot be read.
    bool ShowFileInfo(const CTQURI& file, const CBitmapControl& picture, QLabel* size, QLabel* time);
    void ShowMarkers(bool bothExist);
    void ShowPixelMarkers();
    void ApplyNoRename();
    bool ValidateNames();
    void CloseWith(int result);
    // The box's name with the file's extension appended when it has no point.
    static QString WithExtension(const QString& name, const CTQURI& file);
    CTQURI InTargetFolder(const QString& name) const;
    bool Exists(const CTQURI& file) const;
    // The file's OID by its folder's record; 0 where the folder is not indexed.
    uint32_t LookupOid(const CTQURI& file) const;
    bool RenameTarget(const CTQURI& candidate);
    void RenameTargetBuddies(const CTQURI& newTarget);
    bool ClearReadOnlySource();
    int Ask(uint32_t id, uint32_t style, const QString& argument = QString()) const;
    void ShowError(uint32_t code, uint32_t help) const;
    void LogError(uint32_t code, int line) const;
    bool Recycle() const;

    CTQWinEngine* m_pEngine;
    QBrush m_brMarker;
    QLabel* m_sourcePath;
    QLabel* m_targetPath;
    QLabel* m_identical;
    CBitmapControl* m_sourcePicture;
    CBitmapControl* m_targetPicture;
    QLabel* m_sourceSize;
    QLabel* m_sourceTime;
    QLabel* m_targetSize;
    QLabel* m_targetTime;
    QLabel* m_sourceNewer;
    QLabel* m_sourceLarger;
    QLabel* m_sourceMorePixels;
    QLabel* m_targetNewer;
    QLabel* m_targetLarger;
    QLabel* m_targetMorePixels;
    QLineEdit* m_sourceName;
    QLineEdit* m_targetName;
    QLabel* m_sourceUnused;
    QLabel* m_targetUnused;
    QPushButton* m_applySource;
    QPushButton* m_applyTarget;
    QPushButton* m_deleteSource;
    QPushButton* m_uniqueSource;
    QPushButton* m_uniqueTarget;
    QPushButton* m_proceed;
    QPushButton* m_proceedAll;
    QPushButton* m_skip;
    QPushButton* m_viewImages;
    QCheckBox* m_keep;
    QPushButton* m_cancel;
    QPushButton* m_help;
};
