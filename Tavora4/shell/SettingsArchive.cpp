/*
 * Writes and reads the settings record as one sequence of values without names or tags, so both
 * sides must take the fields in the same order. Store puts the version first and then four groups
 * of fields. Load walks the same sequence in six steps and hands the stored version to the later
 * ones, so that fields newer than the record are not read. The tested fields stand in rising order
 * of version, and a raw reserved block closes the record.
 */
#include "shell/SettingsArchive.h"

#include "Archive.h"
#include "shell/SettingsData.h"

#include <algorithm>

namespace {

// The fewest bytes a stored string takes: an empty 8-bit one is its length byte.
constexpr uint32_t MinStringBytes = 1;
// A label entry: number, shortest name, colour.
constexpr uint32_t MinLabelBytes = 4 + MinStringBytes + 4;
// A thumbnail label entry: shortest text, three numbers.
constexpr uint32_t MinThumbLabelBytes = MinStringBytes + 12;

// Flags written this way take four bytes, and LoadBool is the counterpart that accepts a nonzero
// number as true. A field must use the pair on both sides or on neither, or the fields after it
// could shift.
uint32_t Bool32(bool value) {
    return value ? 1u : 0u;
}

bool LoadBool(CArchive& archive) {
    uint32_t value = 0;
    archive >> value;
    return value != 0;
}

template <class Range> void StoreList(CArchive& archive, const Range& texts) {
    archive << uint32_t(std::size(texts));
    for (const QString& text : texts)
        archive << text;
}


// A list stored with a count that is meant to equal the slots: the first slots are
// filled, further stored entries are read past, missing ones keep their values.
template <size_t N, class T, class ReadOne>
void LoadSlots(CArchive& archive, std::array<T, N>& places, uint32_t minItemBytes,
               ReadOne readOne) {
    const uint32_t count = archive.ReadCount(minItemBytes);
    for (uint32_t i = 0; i < count; ++i) {
        if (i < N) {
            readOne(places[i]);
            continue;
        }
        // Surplus entries must still be read, or the next field would start inside this list. A
        // count of 7 for 5 slots fills five and drops two; a count of 3 leaves the last two as
        // they were.
        T surplus{};
        readOne(surplus);
    }
}

// The search starts at the second character, so a separator in first place does not count: a;b
// passes, while ;b and an empty rule fail.
bool IsBuddyRule(const QString& rule) {
    return rule.indexOf(QLatin1Char(';'), 1) >= 0;
}

void StoreSlideShowAndBefore(CArchive& archive, const SSettingsData& d) {
    archive << d.LoadLastDatabase << d.DatabaseOpenAtExit << d.NewDatabaseFolder
            << d.OpenDatabaseFolder << d.AddFoldersFolder << d.FTPTargetFolder << d.ScanPreview;
    archive << d.FolderThumbSize;
    archive << d.UseRecycleBin << d.AddTargetToDatabase;
    StoreList(archive, d.CopyHistory);
    StoreList(archive, d.MoveHistory);
    archive << d.ConfirmDelete;
    for (int32_t spare : d.Spare)
        archive << spare;
    archive << d.MonitorGamma << d.LastSelectionTemplate << d.SelectionBuilderState;
    // Serialize also loads, so it can change its object, which const data does not permit; a
    // temporary copy is written instead.
    SSlideShowSettings(d.SlideShow).Serialize(archive);
    archive << d.PreviewLoadResolution;
}

void StoreEditorAndPanels(CArchive& archive, const SSettingsData& d) {
    archive << d.ShowInfoTips << d.ShowFolderThumbnails << d.PresetFolder;
    StoreList(archive, d.RenameMaskHistory);
    archive << d.EditorLoadFullResolution << d.EditorLoadResolution << d.EditorInitialZoom
            << d.ThumbDblClickAction << d.ThumbCtrlDblClickAction << d.ThumbAction3
            << d.ThumbAction4;
    for (size_t i = 0; i < d.SavePresets.size(); ++i)
        archive << d.SavePresetTexts[i] << d.SavePresets[i];
    archive << d.FileDialogPreview << d.BitmapsFolder << d.ImageOpenFolder << d.CaptionHeight
            << d.ScriptFolder << d.ShowColorCoding << d.IPTCPanelTemplate << d.IPTCWriteFlags;
    // Zeros go out whatever Reserved holds; the reader steps over the same number of words without
    // storing them.
    for (size_t i = 0; i < d.Reserved.size(); ++i)
        archive << uint32_t(0);
    archive << d.EXIFPanelTemplate << d.EXIFWriteFlags;
}

void StoreCacheAndLabels(CArchive& archive, const SSettingsData& d) {
    archive << d.CacheImageFormat << Bool32(d.CacheSizeRelative) << d.CacheImageSize
            << d.CacheFolder << d.CacheQuality << Bool32(d.CacheAlwaysUse) << d.FolderAutoRefresh
            << d.BuddyFlags << d.EditorSingleWindow << d.DimensionUnits << d.DisplayDPI
            << d.CategoryViewFlags << d.HighQualityResampling << d.ShowFriendlyNames
            << d.XMPPanelTemplate << d.XMPOptions << d.ShowXMPRatingLabel;
    for (uint32_t color : d.LabelColors)
        archive << color;
    StoreList(archive, d.LabelNames);
    StoreList(archive, d.BuddyRules);
    archive << d.DisplaySharpening << uint32_t(d.ThumbLabels.size());
    // The numbers go out third to first, and LoadLabelLists reads them in that same order.
    for (const SThumbLabel& label : d.ThumbLabels)
        archive << label.Text << label.Third << label.Second << label.First;
    // The 16-bit 1 stands ahead of the label count; LoadLabelMap reads it and makes no use of the
    // value.
    archive << Bool32(d.XMPEnabled) << Bool32(d.ShowThumbFrame) << d.ShowDriveNodes
            << Bool32(d.RememberLastImage) << d.AsyncXMPUpdates << uint16_t(1)
            << uint32_t(d.Labels.size());
    // The map key is not stored; the reader takes it from the label's name.
    for (const auto& [name, label] : d.Labels)
        archive << label.Id << label.Name << label.Color;
}

void StoreLatest(CArchive& archive, const SSettingsData& d) {
    archive << Bool32(d.CacheUseThumbnail) << Bool32(d.USMSharpen) << Bool32(d.HistogramChannels)
            << d.XMPTemplateFolder << Bool32(d.GradientUI) << Bool32(d.GradientPanels);
    StoreList(archive, d.PanelTemplates);
    archive << d.FolderTreeFilter;
    // A null choice still writes a default one, so that the fields after it keep their place.
    for (const auto& choice : d.SaveFormats)
        archive << (choice ? *choice : SSaveFormatChoice());
    archive << Bool32(d.AppScriptEvents) << Bool32(d.DBScriptEvents) << d.MainTitleTemplate
            << d.TitleTemplate2 << d.TitleTemplate3 << Bool32(d.CaseSensitiveFolderSort);
    // Written raw and without a count, so it has to stay last: Load gives it whatever is left.
    archive.Write(d.ReservedBlock.data(), uint32_t(d.ReservedBlock.size()));
}

// The reader follows the layout in the same groups; v is the stored version.
void LoadSlideShowAndBefore(CArchive& archive, SSettingsData& d) {
    archive >> d.LoadLastDatabase >> d.DatabaseOpenAtExit >> d.NewDatabaseFolder >>
        d.OpenDatabaseFolder >> d.AddFoldersFolder >> d.FTPTargetFolder >> d.ScanPreview;
    archive >> d.FolderThumbSize;
    archive >> d.UseRecycleBin >> d.AddTargetToDatabase;
    archive >> d.CopyHistory >> d.MoveHistory;
    archive >> d.ConfirmDelete;
    for (int32_t& spare : d.Spare)
        archive >> spare;
    archive >> d.MonitorGamma >> d.LastSelectionTemplate >> d.SelectionBuilderState;
    d.SlideShow.Serialize(archive);
    archive >> d.PreviewLoadResolution;
}

// The tests rise along the layout: a version 18 record yields fields up to ShowColorCoding, and
// the IPTC, EXIF and later tested fields are not read. A field read without its test would swallow
// bytes that belong to what follows in an older record.
void LoadEditorAndPanels(CArchive& archive, SSettingsData& d, uint16_t v) {
    if (v >= 2)
        archive >> d.ShowInfoTips >> d.ShowFolderThumbnails;
    if (v >= 3) {
        archive >> d.PresetFolder;
        archive >> d.RenameMaskHistory;
    }
    if (v >= 5)
        archive >> d.EditorLoadFullResolution >> d.EditorLoadResolution >> d.EditorInitialZoom;
    if (v >= 6)
        archive >> d.ThumbDblClickAction >> d.ThumbCtrlDblClickAction >> d.ThumbAction3 >>
            d.ThumbAction4;
    if (v >= 7) {
        for (size_t i = 0; i < d.SavePresets.size(); ++i)
            archive >> d.SavePresetTexts[i] >> d.SavePresets[i];
    }
    if (v >= 8)
        archive >> d.FileDialogPreview >> d.BitmapsFolder >> d.ImageOpenFolder;
    if (v >= 9)
        archive >> d.CaptionHeight;
    if (v >= 16)
        archive >> d.ScriptFolder;
    if (v >= 17)
        archive >> d.ShowColorCoding;
    if (v >= 19)
        archive >> d.IPTCPanelTemplate >> d.IPTCWriteFlags;
    if (v >= 20) {
        uint32_t skipped = 0;
        for (size_t i = 0; i < d.Reserved.size(); ++i)
            archive >> skipped;
    }
    if (v >= 21)
        archive >> d.EXIFPanelTemplate >> d.EXIFWriteFlags;
}

void LoadCache(CArchive& archive, SSettingsData& d, uint16_t v) {
    if (v >= 22) {
        archive >> d.CacheImageFormat;
        d.CacheSizeRelative = LoadBool(archive);
        archive >> d.CacheImageSize >> d.CacheFolder >> d.CacheQuality;
        d.CacheAlwaysUse = LoadBool(archive);
    }
    if (v >= 23)
        archive >> d.FolderAutoRefresh;
    if (v >= 24)
        archive >> d.BuddyFlags;
    if (v >= 25)
        archive >> d.EditorSingleWindow;
    if (v >= 32)
        archive >> d.DimensionUnits >> d.DisplayDPI;
    if (v >= 33)
        archive >> d.CategoryViewFlags;
    if (v >= 34)
        archive >> d.HighQualityResampling;
    if (v >= 35)
        archive >> d.ShowFriendlyNames;
    if (v >= 36)
        archive >> d.XMPPanelTemplate >> d.XMPOptions;
}

void LoadLabelLists(CArchive& archive, SSettingsData& d, uint16_t v) {
    if (v >= 37) {
        archive >> d.ShowXMPRatingLabel;
        for (uint32_t& color : d.LabelColors)
            archive >> color;
        LoadSlots(archive, d.LabelNames, MinStringBytes, [&](QString& name) { archive >> name; });
    }
    if (v >= 38) {
        archive >> d.BuddyRules;
        // Rules without a separator after their first character are dropped, so the list can come
        // out shorter than it was stored.
        d.BuddyRules.removeIf([](const QString& rule) { return !IsBuddyRule(rule); });
    }
    if (v >= 39)
        archive >> d.DisplaySharpening;
    if (v >= 40) {
        LoadSlots(archive, d.ThumbLabels, MinThumbLabelBytes, [&](SThumbLabel& label) {
            archive >> label.Text >> label.Third >> label.Second >> label.First;
        });
    }
}

void LoadLabelMap(CArchive& archive, SSettingsData& d) {
    // Read although unused, so that the count after it is taken from the right place.
    uint16_t ignored = 0;
    archive >> ignored;
    const uint32_t count = archive.ReadCount(MinLabelBytes);
    // The stored labels replace the default ones entirely, and a stored count of 0 leaves none. A
    // record before version 52 does not reach this function and keeps the labels already set.
    d.Labels.clear();
    for (uint32_t i = 0; i < count; ++i) {
        SLabel label;
        archive >> label.Id >> label.Name >> label.Color;
        // Of two stored labels with the same name, the later one wins.
        d.Labels.insert_or_assign(label.Name, label);
    }
}

void LoadDisplayFlags(CArchive& archive, SSettingsData& d, uint16_t v) {
    if (v >= 41)
        d.XMPEnabled = LoadBool(archive);
    if (v >= 48)
        d.ShowThumbFrame = LoadBool(archive);
    if (v >= 49)
        archive >> d.ShowDriveNodes;
    if (v >= 50)
        d.RememberLastImage = LoadBool(archive);
    if (v >= 51)
        archive >> d.AsyncXMPUpdates;
    if (v >= 52)
        LoadLabelMap(archive, d);
    if (v >= 53)
        d.CacheUseThumbnail = LoadBool(archive);
    if (v >= 54)
        d.USMSharpen = LoadBool(archive);
    if (v >= 55)
        d.HistogramChannels = LoadBool(archive);
    // Older records take the preset folder as it stands now, after LoadEditorAndPanels may have
    // replaced it; the folder set with the defaults could differ from it.
    if (v >= 56)
        archive >> d.XMPTemplateFolder;
    else
        d.XMPTemplateFolder = d.PresetFolder;
    if (v >= 57) {
        d.GradientUI = LoadBool(archive);
        d.GradientPanels = LoadBool(archive);
    }
}

void LoadLatest(CArchive& archive, SSettingsData& d, uint16_t v) {
    // Templates that the record lacks end up empty, which lets CSettings load them from their
    // files afterwards.
    d.PanelTemplates.fill(QString());
    if (v >= 64)
        LoadSlots(archive, d.PanelTemplates, MinStringBytes,
                  [&](QString& text) { archive >> text; });
    if (v >= 65)
        archive >> d.FolderTreeFilter;
    // Records before version 66 put the choices back to their defaults. A stored choice is read
    // even when its pointer is null, to keep the place, and is written into the shared object
    // rather than replacing it.
    for (const auto& choice : d.SaveFormats) {
        SSaveFormatChoice read;
        if (v >= 66)
            archive >> read;
        if (choice)
            *choice = read;
    }
    if (v >= 67) {
        d.AppScriptEvents = LoadBool(archive);
        d.DBScriptEvents = LoadBool(archive);
    }
    if (v >= 68)
        archive >> d.MainTitleTemplate >> d.TitleTemplate2 >> d.TitleTemplate3;
    if (v >= 69)
        d.CaseSensitiveFolderSort = LoadBool(archive);
}

} // namespace

// The version goes first because the reader needs it before the first tested field. A new field
// belongs at the end of StoreLatest, just ahead of the reserved block, with a higher kVersion and
// a matching test at the end of LoadLatest.
void SettingsArchive::Store(CArchive& archive, const SSettingsData& data) {
    archive << kVersion;
    StoreSlideShowAndBefore(archive, data);
    StoreEditorAndPanels(archive, data);
    StoreCacheAndLabels(archive, data);
    StoreLatest(archive, data);
}

void SettingsArchive::Load(CArchive& archive, SSettingsData& data) {
    uint16_t version = 0;
    archive >> version;
    LoadSlideShowAndBefore(archive, data);
    LoadEditorAndPanels(archive, data, version);
    LoadCache(archive, data, version);
    LoadLabelLists(archive, data, version);
    LoadDisplayFlags(archive, data, version);
    LoadLatest(archive, data, version);
    // The block takes whatever bytes are left, up to its size.
    data.ReservedBlock.fill(0);
    // Asks for no more than the block holds or the archive still has; with fewer bytes left, the
    // tail keeps the zeros just filled in.
    const uint64_t left = std::min<uint64_t>(archive.BytesLeft(), data.ReservedBlock.size());
    archive.Read(data.ReservedBlock.data(), uint32_t(left));
}
