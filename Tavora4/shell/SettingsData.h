#pragma once

#include "TQWinDefs.h"
#include "foundation/TQSaveFormatChoice.h"
#include "foundation/VovaSaveSettings.h"
#include "shell/Label.h"
#include "shell/ThumbLabel.h"
#include "viewers/SlideShowSettings.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <map>
#include <memory>

// The program's persistent options. The options sheet copies the record whole, edits the
// copy and assigns it back; the three save-format choices are shared between copies.
struct SSettingsData {
    // Every field at its default, the five default labels included; the save-format
    // choices are not made here but by the settings object.
    SSettingsData() { ResetLabels(); }

    int32_t LoadLastDatabase = 1;
    int32_t DatabaseOpenAtExit = 0;
    QString NewDatabaseFolder;
    QString OpenDatabaseFolder;
    QString AddFoldersFolder;
    QString FTPTargetFolder;
    int32_t ScanPreview = 1;
    // 0.5, 0.25, 0.17 or 0.125 of the thumbnail size.
    double FolderThumbSize = 0.17;
    int32_t UseRecycleBin = 1;
    int32_t AddTargetToDatabase = 1;
    // Newest first, at most 50 each.
    QStringList CopyHistory;
    QStringList MoveHistory;
    int32_t ConfirmDelete = 1;
    std::array<int32_t, 4> Spare = {1, 1, 1, 1};
    // Display gamma x 100.
    int32_t MonitorGamma = 100;
    int32_t PreviewLoadResolution = 0;
    SSlideShowSettings SlideShow;
    int32_t LastSelectionTemplate = 0;
    QString SelectionBuilderState;
    int32_t ShowInfoTips = 0;
    int32_t ShowFolderThumbnails = 1;
    QString PresetFolder;
    QStringList RenameMaskHistory;
    int32_t EditorLoadFullResolution = 0;
    int32_t EditorLoadResolution = 0;
    int32_t EditorInitialZoom = 100;
    int32_t ThumbDblClickAction = 5;
    int32_t ThumbCtrlDblClickAction = 0;
    int32_t ThumbAction3 = 1;
    int32_t ThumbAction4 = 1;
    std::array<QString, 3> SavePresetTexts;
    std::array<SVovaSaveSettings, 3> SavePresets;
    int32_t FileDialogPreview = 1;
    QString BitmapsFolder;
    QString ImageOpenFolder;
    int32_t CaptionHeight = 1;
    QString ScriptFolder;
    int32_t ShowColorCoding = 1;
    QString IPTCPanelTemplate;
    // Bit 1: keep the file's date and time when writing IPTC data.
    int32_t IPTCWriteFlags = 0;
    std::array<uint32_t, 4> Reserved = {};
    QString EXIFPanelTemplate;
    // Bit 0: keep EXIF data when saving; bit 1: keep the file's date and time.
    int32_t EXIFWriteFlags = 1;
    QString XMPPanelTemplate;
    uint32_t XMPOptions = 0x1F;
    bool XMPEnabled = true;
    int32_t CacheImageFormat = 0;
    bool CacheSizeRelative = false;
    // Pixels when fixed, percent when relative.
    int32_t CacheImageSize = 400;
    QString CacheFolder;
    int32_t CacheQuality = 100;
    bool CacheAlwaysUse = false;
    int32_t FolderAutoRefresh = 1;
    // Bit 0: buddy files follow their master file.
    int32_t BuddyFlags = 1;
    int32_t EditorSingleWindow = 1;
    int32_t DimensionUnits = 0;
    int32_t DisplayDPI = 72;
    int32_t CategoryViewFlags = 0;
    int32_t HighQualityResampling = 0;
    int32_t ShowFriendlyNames = 0;
    int32_t ShowXMPRatingLabel = 1;
    std::array<uint32_t, 5> LabelColors = {RGB(247, 50, 50), RGB(246, 247, 50), RGB(75, 223, 99),
                                           RGB(80, 207, 218), RGB(180, 50, 247)};
    std::array<QString, 5> LabelNames = {QStringLiteral("Red"), QStringLiteral("Yellow"),
                                         QStringLiteral("Green"), QStringLiteral("Blue"),
                                         QStringLiteral("Purple")};
    // The master's extension, then its buddies' extensions, separated by ";".
    QStringList BuddyRules = {QStringLiteral(".CRW;.THM;.AVI"), QStringLiteral(".CR2;.THM;.AVI"),
                              QStringLiteral(".NEF;.JPG;.JPEG;.WAV"),
                              QStringLiteral(".MRW;.JPG;.JPEG;.THM")};
    // 0 (off) to 10.
    int32_t DisplaySharpening = 5;
    std::array<SThumbLabel, 3> ThumbLabels;
    bool ShowThumbFrame = false;
    int32_t ShowDriveNodes = 1;
    bool RememberLastImage = true;
    int32_t AsyncXMPUpdates = 1;
    // Keyed by name, in plain code-unit order.
    std::map<QString, SLabel> Labels;
    bool CacheUseThumbnail = false;
    bool USMSharpen = false;
    bool HistogramChannels = true;
    QString XMPTemplateFolder;
    bool GradientUI = true;
    bool GradientPanels = true;
    // The first is the GPS panel's template.
    std::array<QString, 10> PanelTemplates;
    // 0 all folders; 0x1 on-line media only, 0x2 no removable drives, 0x4 no network
    // drives, 0x8 the tree's own test.
    int32_t FolderTreeFilter = 0;
    std::array<std::shared_ptr<SSaveFormatChoice>, 3> SaveFormats;
    bool AppScriptEvents = true;
    bool DBScriptEvents = true;
    QString MainTitleTemplate;
    QString TitleTemplate2;
    QString TitleTemplate3;
    bool CaseSensitiveFolderSort = true;
    std::array<uint8_t, 1024> ReservedBlock = {};
    // Not stored: the program's "appres/" folder, the value of "{APPRES}".
    QString AppResourceFolder;

    // The label map holds exactly the five default labels afterwards.
    void ResetLabels();
};
