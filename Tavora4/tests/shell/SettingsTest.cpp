/*
 * Checks that CSettings survives saving, loading, damage and older record versions. Save writes
 * SSettingsData as one binary value of CTQProfile: a four-byte CRC, a two-byte version, then the
 * archived fields in a fixed order, and Load reads it back. Many tests save a fully changed
 * record, edit its bytes, repair the CRC so that the reader gets past that check, and load it into
 * a fresh object. The remaining tests cover folder histories, sharpening, labels, option words,
 * templates and defaults. The fixture's ShellTestEnvironment supplies the folders, log and message
 * boxes they look at.
 */
#include "ShellTestEnvironment.h"

#include "Archive.h"
#include "ByteMutations.h"
#include "CCITT32.h"
#include "TQMemFile.h"
#include "TQStringTable.h"
#include "res/Tavora4Strings.h"
#include "shell/Settings.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

const QString Section = u"Settings"_qs;
const QString Value = u"User"_qs;

QByteArray Stored() {
    return CTQProfile::GetBinary(Section, Value);
}

uint32_t CrcOfRest(const QByteArray& record) {
    // The CRC covers what follows its own four bytes, the version included. The record must hold
    // at least four bytes, since a smaller size would wrap around in the unsigned length.
    return CCCITT32::CalcBlockCRC(reinterpret_cast<const unsigned char*>(record.constData()) + 4, 0,
                                  uint32_t(record.size() - 4));
}

// Stores the record with a CRC that matches what follows it.
void StoreWithCrc(QByteArray record) {
    // Works on its own copy of the record, so the caller's bytes stay as they were and can be
    // damaged again in another way.
    qToLittleEndian(CrcOfRest(record), record.data());
    CTQProfile::WriteBinary(Section, Value, record);
}

QByteArray WithVersion(QByteArray record, uint16_t version) {
    // The version is a little-endian 16-bit number right behind the CRC. Changing it makes the CRC
    // stale, so the result has to go through StoreWithCrc. The fields themselves stay in their
    // newer layout.
    qToLittleEndian(version, record.data() + 4);
    return record;
}

// The archive form of a wide string, as the record holds it.
QByteArray ArchivedString(const QString& text) {
    CTQMemFile file(false, 0, 0);
    {
        // The inner scope ends the archive before the buffer is read, so that bytes it still holds
        // reach the file first.
        CArchive archive(file, CArchive::Store);
        archive << text;
    }
    return QByteArray(reinterpret_cast<const char*>(file.GetBuffer()),
                      qsizetype(file.GetFileSize()));
}

QByteArray U32(uint32_t value) {
    // Matches the form of the list counts in the record. Put in front of an archived string, it
    // makes a byte pattern specific enough to find a list with indexOf.
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QString Text(uint32_t id) {
    RegisterTavora4Strings();
    // An unknown id gives an empty string.
    return TQStringTable::Lookup(id).value_or(QString());
}

// A value of every stored field that differs from its default.
void ChangeEverything(SSettingsData& d) {
    // The default is 1, so the tests for damaged records use this field to tell defaults from
    // stored values.
    d.LoadLastDatabase = 0;
    d.DatabaseOpenAtExit = 1;
    d.NewDatabaseFolder = u"/n/new"_qs;
    d.OpenDatabaseFolder = u"/n/open"_qs;
    d.AddFoldersFolder = u"/n/add"_qs;
    d.FTPTargetFolder = u"/n/ftp"_qs;
    d.ScanPreview = 0;
    d.FolderThumbSize = 0.125;
    d.UseRecycleBin = 0;
    d.AddTargetToDatabase = 0;
    // Two entries beginning with "/c1" are what DamagedStoredRecordsEndWithAResult searches for;
    // change both places together.
    d.CopyHistory = {u"/c1"_qs, u"/c2"_qs};
    d.MoveHistory = {u"/m1"_qs};
    d.ConfirmDelete = 0;
    d.Spare = {7, 8, 9, 10};
    d.MonitorGamma = 180;
    d.PreviewLoadResolution = 3;
    d.SlideShow.delay = 33;
    d.SlideShow.infoTemplate = u"info"_qs;
    d.SlideShow.stripThumbSize = 1.5;
    d.SlideShow.autoContrast = 1;
    d.SlideShow.tooltipTemplate = u"tip"_qs;
    d.LastSelectionTemplate = 12;
    d.SelectionBuilderState = u"state"_qs;
    d.ShowInfoTips = 1;
    d.ShowFolderThumbnails = 0;
    d.PresetFolder = u"/n/presets/"_qs;
    d.RenameMaskHistory = {u"<name>_<n>"_qs};
    d.EditorLoadFullResolution = 1;
    d.EditorLoadResolution = 4;
    d.EditorInitialZoom = 0;
    d.ThumbDblClickAction = 2;
    d.ThumbCtrlDblClickAction = 3;
    d.ThumbAction3 = 4;
    d.ThumbAction4 = 5;
    d.SavePresetTexts = {u"p1"_qs, u"p2"_qs, u"p3"_qs};
    d.SavePresets[1].QualityFactor = 77;
    d.FileDialogPreview = 0;
    d.BitmapsFolder = u"/n/bitmaps"_qs;
    d.ImageOpenFolder = u"/n/images"_qs;
    d.CaptionHeight = 7;
    d.ScriptFolder = u"/n/scripts"_qs;
    d.ShowColorCoding = 0;
    d.IPTCPanelTemplate = u"iptc"_qs;
    d.IPTCWriteFlags = 2;
    d.EXIFPanelTemplate = u"exif"_qs;
    d.EXIFWriteFlags = 3;
    d.XMPPanelTemplate = u"xmp"_qs;
    d.XMPOptions = 0x1FF;
    d.XMPEnabled = false;
    d.CacheImageFormat = 21;
    d.CacheSizeRelative = true;
    d.CacheImageSize = 50;
    d.CacheFolder = u"/n/cache"_qs;
    d.CacheQuality = 255;
    d.CacheAlwaysUse = true;
    d.FolderAutoRefresh = 4;
    d.BuddyFlags = 0;
    d.EditorSingleWindow = 0;
    d.DimensionUnits = 2;
    d.DisplayDPI = 300;
    d.CategoryViewFlags = 1;
    d.HighQualityResampling = 1;
    d.ShowFriendlyNames = 1;
    d.ShowXMPRatingLabel = 0;
    d.LabelColors = {1, 2, 3, 4, 5};
    // Tests find this list in the record by its count 5 followed by "a", and its end by "e".
    d.LabelNames = {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs};
    d.BuddyRules = {u".ORF;.XMP"_qs};
    d.DisplaySharpening = 9;
    d.ThumbLabels[2] = {u"{Image.Name}"_qs, 1, 2, 3};
    d.ShowThumbFrame = true;
    d.ShowDriveNodes = 0;
    d.RememberLastImage = false;
    d.AsyncXMPUpdates = 0;
    // The id 9 and the name are also a search pattern for a later test.
    d.Labels = {{u"Urgent"_qs, SLabel(9, u"Urgent"_qs, 0x0000FF)}};
    d.CacheUseThumbnail = true;
    d.USMSharpen = true;
    d.HistogramChannels = false;
    d.XMPTemplateFolder = u"/n/xmp"_qs;
    d.GradientUI = false;
    d.GradientPanels = false;
    d.PanelTemplates = {u"gps"_qs, u"t1"_qs, {}, {}, {}, {}, {}, {}, {}, u"t9"_qs};
    d.FolderTreeFilter = 0xF;
    // The entries of SaveFormats are reached through pointers that copies of the data share, so
    // this also changes copies made earlier.
    d.SaveFormats[2]->Format = 5;
    d.SaveFormats[2]->Quality = 90;
    d.AppScriptEvents = false;
    d.DBScriptEvents = false;
    d.MainTitleTemplate = u"{Application.Name}"_qs;
    d.TitleTemplate2 = u"t2"_qs;
    d.TitleTemplate3 = u"t3"_qs;
    d.CaseSensitiveFolderSort = false;
    // The step of 7 gives neighbouring bytes different values, so a block read at a shifted
    // position does not compare equal.
    for (size_t i = 0; i < d.ReservedBlock.size(); ++i)
        d.ReservedBlock[i] = uint8_t(i * 7 + 1);
}

class SettingsTest : public testing::Test {
protected:
    ShellTestEnvironment m_env;
};

TEST_F(SettingsTest, NewSettingsSaveTheirFixedSizeRecord) {
    CSettings settings;
    EXPECT_TRUE(settings.Data.AddFoldersFolder.isEmpty());
    ASSERT_TRUE(settings.Save());
    const QByteArray record = Stored();
    // The size follows from the stored fields and their defaults. It changes as soon as a field is
    // added or a default string gets another length.
    ASSERT_EQ(record.size(), 2412);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(record.constData()), CrcOfRest(record));
    // Version 0x45, which is 69, low byte first. The explicit length 2 is needed because the
    // literal contains a zero byte.
    EXPECT_EQ(record.mid(4, 2), QByteArray("\x45\x00", 2));
}

TEST_F(SettingsTest, LoadGivesEveryStoredFieldBack) {
    // The defaults, then every field changed: saving what was loaded gives the same bytes.
    for (const bool changed : {false, true}) {
        CSettings written;
        // Load fills empty templates, so they are stored filled.
        written.Data.PresetFolder = u"/n/presets/"_qs;
        written.Data.EXIFPanelTemplate = u"exif"_qs;
        written.Data.IPTCPanelTemplate = u"iptc"_qs;
        written.Data.XMPPanelTemplate = u"xmp"_qs;
        written.Data.PanelTemplates[0] = u"gps"_qs;
        if (changed)
            ChangeEverything(written.Data);
        ASSERT_TRUE(written.Save());
        const QByteArray record = Stored();

        CSettings read;
        ASSERT_TRUE(read.Load());
        ASSERT_TRUE(read.Save());
        // Comparing the bytes covers the stored fields that are not compared by name below. A
        // field that is written but not read back would return to its default and show up in the
        // changed round.
        EXPECT_EQ(Stored(), record) << "changed: " << changed;
        EXPECT_EQ(read.Data.ReservedBlock, written.Data.ReservedBlock);
        EXPECT_EQ(read.Data.Labels, written.Data.Labels);
        EXPECT_EQ(read.Data.SlideShow, written.Data.SlideShow);
        EXPECT_EQ(*read.Data.SaveFormats[2], *written.Data.SaveFormats[2]);
    }
    EXPECT_EQ(m_env.CountInLog(u"*E>"_qs), 0);
}

TEST_F(SettingsTest, DamagedRecordsGiveTheDefaults) {
    CSettings written;
    ChangeEverything(written.Data);
    ASSERT_TRUE(written.Save());
    const QByteArray record = Stored();

    // One byte changed behind the CRC: the defaults, and Load still succeeds.
    QByteArray flipped = record;
    // Offset 100 lies behind the CRC, which is left as it was and so no longer matches.
    flipped[100] = char(flipped[100] ^ 0x20);
    CTQProfile::WriteBinary(Section, Value, flipped);
    CSettings crc;
    EXPECT_TRUE(crc.Load());
    EXPECT_EQ(m_env.CountInLog(u"CRC failure while accessing the registry settings"_qs), 1);
    EXPECT_EQ(crc.Data.LoadLastDatabase, 1);
    EXPECT_EQ(crc.Data.XMPOptions, 0x1Fu);
    // A wrong CRC is logged but shows no message box, unlike the unreadable records below.
    EXPECT_TRUE(m_env.Boxes().empty());

    // With a matching CRC: a record cut short, and one whose first string announces more
    // units than the record holds.
    QByteArray wildString = record;
    const qsizetype first = wildString.indexOf(ArchivedString(u"/n/new"_qs));
    ASSERT_GT(first, 0);
    // An archived wide string starts with three marker bytes, then a one-byte length. 0xFF there
    // means that a 16-bit length follows, and 0xFFFF in that means a 32-bit one. The seven new
    // bytes thus announce 0xFFFFFFF0 units.
    wildString.replace(first + 3, 1, QByteArray("\xFF\xFF\xFF", 3) + U32(0xFFFFFFF0));
    const QByteArray damaged[] = {record.left(600), record.left(7), wildString};
    for (const QByteArray& bytes : damaged) {
        const qsizetype errors = m_env.CountInLog(u"*E>"_qs);
        const size_t boxes = m_env.Boxes().size();
        StoreWithCrc(bytes);
        CSettings settings;
        // Set before Load to show that a failed load resets the data but keeps the preset folder.
        settings.Data.PresetFolder = u"/kept/"_qs;
        EXPECT_FALSE(settings.Load());
        EXPECT_EQ(settings.Data.LoadLastDatabase, 1);
        // This string comes early in the record, so the reader may have filled it before it
        // failed. Half-read values must not remain.
        EXPECT_TRUE(settings.Data.NewDatabaseFolder.isEmpty());
        EXPECT_EQ(settings.Data.PresetFolder, u"/kept/"_qs);
        EXPECT_EQ(m_env.CountInLog(u"*E>"_qs), errors + 1);
        EXPECT_EQ(m_env.Boxes().size(), boxes + 1);
    }
}

TEST_F(SettingsTest, AFixedListKeepsItsSlotsAndReadsPastFurtherEntries) {
    CSettings written;
    ChangeEverything(written.Data);
    ASSERT_TRUE(written.Save());
    QByteArray record = Stored();
    const QByteArray names = U32(5) + ArchivedString(u"a"_qs);
    const qsizetype at = record.indexOf(names);
    ASSERT_GT(at, 0);
    // Announces seven names where the data has five slots; the two further strings are inserted
    // behind the fifth so that the record stays consistent.
    record.replace(at, 4, U32(7));
    const QByteArray last = ArchivedString(u"e"_qs);
    const qsizetype afterLast = record.indexOf(last, at) + last.size();
    record.insert(afterLast, ArchivedString(u"sixth"_qs) + ArchivedString(u"seventh"_qs));
    StoreWithCrc(record);

    CSettings read;
    ASSERT_TRUE(read.Load());
    EXPECT_EQ(read.Data.LabelNames, written.Data.LabelNames);
    // These fields come after the list in the record. If the two extra names were not read past,
    // everything behind them would be taken from the wrong position.
    EXPECT_EQ(read.Data.BuddyRules, written.Data.BuddyRules);
    EXPECT_EQ(read.Data.ThumbLabels, written.Data.ThumbLabels);
    EXPECT_EQ(read.Data.TitleTemplate3, u"t3"_qs);
    EXPECT_EQ(read.Data.CaseSensitiveFolderSort, false);
    EXPECT_EQ(read.Data.ReservedBlock, written.Data.ReservedBlock);
}

TEST_F(SettingsTest, OlderVersionsKeepTheDefaultsOfLaterFields) {
    CSettings written;
    ChangeEverything(written.Data);
    written.Data.BuddyRules = {u".CRW;.THM"_qs, u"X"_qs, u";.JPG"_qs, u".A;B"_qs};
    ASSERT_TRUE(written.Save());
    const QByteArray record = Stored();

    // The bytes still hold the changed values of later fields, so a default in the result proves
    // that the version decided and not the content.
    StoreWithCrc(WithVersion(record, 51));
    CSettings v51;
    // Filled beforehand to show that Load clears a template the old version does not have, instead
    // of leaving what was there.
    v51.Data.PanelTemplates[3] = u"old"_qs;
    ASSERT_TRUE(v51.Load());
    EXPECT_EQ(v51.Data.Labels, SSettingsData().Labels);
    // Without a stored value of its own the folder is taken from the preset folder.
    EXPECT_EQ(v51.Data.XMPTemplateFolder, u"/n/presets/"_qs);
    EXPECT_EQ(v51.Data.AsyncXMPUpdates, 0);
    EXPECT_TRUE(v51.Data.PanelTemplates[3].isEmpty());
    EXPECT_EQ(*v51.Data.SaveFormats[2], SSaveFormatChoice());

    StoreWithCrc(WithVersion(record, 38));
    CSettings v38;
    ASSERT_TRUE(v38.Load());
    // Of the four stored rules, "X" has no semicolon and ";.JPG" has nothing before it; both are
    // dropped and the order of the others is kept.
    EXPECT_EQ(v38.Data.BuddyRules, (QStringList{u".CRW;.THM"_qs, u".A;B"_qs}));
    EXPECT_EQ(v38.Data.DisplaySharpening, 5);
    EXPECT_TRUE(v38.Data.XMPEnabled);
}

TEST_F(SettingsTest, HistoriesKeepFiftyDistinctFoldersNewestFirst) {
    CSettings settings;
    for (const QString& folder :
         {u"D:\\a"_qs, u"D:\\b"_qs, u"D:\\Photos"_qs, u"D:\\c"_qs, u"D:\\d"_qs})
        settings.AddCopyHistory(folder);
    ASSERT_EQ(settings.Data.CopyHistory.indexOf(u"D:\\Photos"_qs), 2);
    // The trailing backslash is cut off before comparing, so this is the folder already held at
    // position 2. It moves to the front and the list stays at five.
    settings.AddCopyHistory(u"D:\\Photos\\"_qs);
    EXPECT_EQ(settings.Data.CopyHistory,
              (QStringList{u"D:\\Photos"_qs, u"D:\\d"_qs, u"D:\\c"_qs, u"D:\\b"_qs, u"D:\\a"_qs}));

    for (int i = 0; i < 51; ++i)
        settings.AddMoveHistory(u"/photos/%1/"_qs.arg(i));
    // 51 folders were added, numbered 0 to 50. The oldest, /photos/0, fell out at the limit of 50,
    // which leaves 50 at the front and 1 at the back.
    EXPECT_EQ(settings.Data.MoveHistory.size(), 50);
    EXPECT_EQ(settings.Data.MoveHistory.front(), u"/photos/50"_qs);
    EXPECT_EQ(settings.Data.MoveHistory.back(), u"/photos/1"_qs);
    EXPECT_TRUE(settings.Data.CopyHistory.contains(u"D:\\a"_qs));
}

TEST_F(SettingsTest, SharpeningFollowsTheLevel) {
    // The amounts fit level * width / 60: 5 * 3000 / 60 is 250 and 6 * 1000 / 60 is 100. Level 0
    // turns sharpening off and the call returns false.
    const struct {
        int32_t level;
        int32_t width;
        bool on;
        int32_t amount, radius, threshold;
    } cases[] = {{5, 3000, true, 250, 1, 2},
                 {7, 1500, true, 175, 2, 3},
                 {1, 1500, true, 25, 1, 1},
                 {6, 1000, true, 100, 1, 3},
                 {0, 3000, false, 0, 0, 0}};
    for (const auto& c : cases) {
        CSettings settings;
        settings.Data.DisplaySharpening = c.level;
        settings.Data.USMSharpen = true;
        SSharpenParams params;
        EXPECT_EQ(settings.GetSharpenParams(params, c.width), c.on) << c.level;
        EXPECT_EQ(params.Amount, c.amount) << c.level;
        EXPECT_EQ(params.Radius, c.radius) << c.level;
        EXPECT_EQ(params.Threshold, c.threshold) << c.level;
        // Holds for level 0 too: the method and mode are filled in even when the call returns
        // false.
        EXPECT_TRUE(params.UseUSM);
        EXPECT_EQ(params.Mode, 1);
    }
}

TEST_F(SettingsTest, LabelsAndXMPOptionWords) {
    CSettings settings;
    SLabel label;
    EXPECT_FALSE(settings.FindLabelById(0, label));
    ASSERT_TRUE(settings.FindLabelById(4, label));
    EXPECT_EQ(label, SLabel(4, u"Blue"_qs, 0xDACF50));
    ASSERT_TRUE(settings.FindLabelByName(u"Purple"_qs, label));
    EXPECT_EQ(label.Id, 5);
    // Names are compared with regard to case.
    EXPECT_FALSE(settings.FindLabelByName(u"purple"_qs, label));

    const struct {
        // Option 0x08 becomes load bit 0x10, so the bits are translated and not copied. Going from
        // 0x1F to 0x1FF adds 0xE0 to the load word and leaves the store word alone; 0x100 yields
        // nothing in either.
        uint32_t options, load, store;
    } words[] = {{0x1F, 0x17, 0x3C}, {0x1FF, 0xF7, 0x3C}, {0x100, 0, 0}, {0x08, 0x10, 0}};
    for (const auto& w : words) {
        settings.Data.XMPOptions = w.options;
        EXPECT_EQ(settings.GetXMPLoadOptions(), w.load) << w.options;
        EXPECT_EQ(settings.GetXMPStoreOptions(), w.store) << w.options;
    }
}

TEST_F(SettingsTest, LoadCompletesThePresetFolderAndThePanelTemplates) {
    CSettings written;
    // Saved with an empty preset folder and empty templates, which is what Load has to complete.
    ASSERT_TRUE(written.Save());
    const QString presets = m_env.AppData() + u"Presets/"_qs;
    ASSERT_TRUE(QDir().mkpath(presets));
    // Just the GPS template exists as a file. The EXIF and XMP templates therefore fall back to
    // texts of the string table, with one log line for each file not found.
    WriteFile(presets + u"tq_gps_panel.ksm"_qs, "GPS {Image.GPS}");

    CSettings settings;
    ASSERT_TRUE(settings.Load());
    EXPECT_EQ(settings.Data.PresetFolder, presets);
    EXPECT_EQ(settings.Data.EXIFPanelTemplate, Text(1501));
    EXPECT_TRUE(Text(1501).endsWith(u"</tr>table></body></html>"_qs));
    EXPECT_EQ(settings.Data.IPTCPanelTemplate, Text(1500));
    EXPECT_EQ(settings.Data.XMPPanelTemplate, Text(1505));
    EXPECT_EQ(settings.Data.PanelTemplates[0], u"GPS {Image.GPS}"_qs);
    EXPECT_EQ(m_env.CountInLog(u"Failed to load config file from "_qs + presets +
                               u"tq_exif_panel.ksm"_qs),
              1);
    EXPECT_EQ(m_env.CountInLog(u"Failed to load XMP config file from "_qs + presets +
                               u"tq_xmp_panel.ksm"_qs),
              1);
    EXPECT_EQ(Text(1505).split(u"\r\n"_qs).size(), 6);

    // Every load completes an empty preset folder; a template file wins over the text.
    WriteFile(presets + u"tq_exif_panel.ksm"_qs, "EXIF {Image.EXIF.Make}");
    CSettings again;
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.Data.PresetFolder, presets);
    EXPECT_EQ(again.Data.EXIFPanelTemplate, u"EXIF {Image.EXIF.Make}"_qs);
}

TEST_F(SettingsTest, LineBreaksOfTemplatesBecomeHtmlOncePerProfile) {
    CSettings written;
    written.Data.IPTCPanelTemplate = u"a\r\nb\nc\rd"_qs;
    written.Data.SlideShow.infoTemplate = u"x\ny"_qs;
    ASSERT_TRUE(written.Save());
    CSettings first;
    ASSERT_TRUE(first.Load());
    // The pair \r\n gives one <br>, and a single \n or \r gives one as well.
    EXPECT_EQ(first.Data.IPTCPanelTemplate, u"a<br>b<br>c<br>d"_qs);
    EXPECT_EQ(first.Data.SlideShow.infoTemplate, u"x<br>y"_qs);
    EXPECT_EQ(CTQProfile::GetInt(u"Settings\\Convert\\3.4.1"_qs, u"HTMLConv"_qs, 0), 1);

    // Puts the unconverted text back. The HTMLConv flag is set by now, so the second Load has to
    // leave the line breaks alone.
    ASSERT_TRUE(written.Save());
    CSettings second;
    ASSERT_TRUE(second.Load());
    EXPECT_EQ(second.Data.IPTCPanelTemplate, u"a\r\nb\nc\rd"_qs);
}

TEST_F(SettingsTest, SaveReportsAProfileThatCannotBeWritten) {
    const QString blocked = m_env.Home() + u"/blocked"_qs;
    WriteFile(blocked, "a file where the profile's folder should be");
    // The parent of the profile file is itself a file, so no folder can be created there and
    // writing must fail.
    CTQProfile::SetFile(blocked + u"/Tavora4.conf"_qs);
    CSettings settings;
    EXPECT_FALSE(settings.Save());
    EXPECT_EQ(m_env.CountInLog(u"Failed to write to the system registry"_qs), 1);
}

TEST_F(SettingsTest, DefaultsKeepTheUsersFoldersAndShareTheSaveFormats) {
    const QString pictures = m_env.Home() + u"/Pictures"_qs;
    // The folder has to exist before CSettings is constructed, because the constructor looks for
    // it.
    ASSERT_TRUE(QDir().mkpath(pictures));
    CSettings settings;
    EXPECT_EQ(settings.Data.AddFoldersFolder, pictures);
    settings.Data.ScriptFolder = u"/s"_qs;
    settings.Data.PresetFolder = u"/p/"_qs;
    settings.Data.LoadLastDatabase = 0;
    settings.Data.SlideShow.toolbarMode = 0;
    settings.Data.SlideShow.delay = 9;
    SSettingsData copy = settings.Data;
    // The copy shares the format objects with the original, so a change through one is seen in the
    // other.
    copy.SaveFormats[0]->Quality = 12;
    EXPECT_EQ(settings.Data.SaveFormats[0]->Quality, 12);

    settings.SetDefaults();
    EXPECT_EQ(settings.Data.ScriptFolder, u"/s"_qs);
    EXPECT_EQ(settings.Data.XMPTemplateFolder, u"/p/"_qs);
    EXPECT_EQ(settings.Data.LoadLastDatabase, 1);
    EXPECT_EQ(settings.Data.SlideShow.delay, 5u);
    // The slide show is reset in part: delay returns to 5 while toolbarMode keeps the user's
    // value.
    EXPECT_EQ(settings.Data.SlideShow.toolbarMode, 0);
    EXPECT_EQ(settings.Data.SaveFormats[0]->Quality, 60);
    // SetDefaults writes into the shared object instead of replacing it, so the copy sees 60 too.
    EXPECT_EQ(copy.SaveFormats[0]->Quality, 60);
}

TEST_F(SettingsTest, DamagedStoredRecordsEndWithAResult) {
    CSettings written;
    ChangeEverything(written.Data);
    ASSERT_TRUE(written.Save());
    const QByteArray record = Stored();
    const qsizetype copies = record.indexOf(U32(2) + ArchivedString(u"/c1"_qs));
    const qsizetype names = record.indexOf(U32(5) + ArchivedString(u"a"_qs));
    const qsizetype labels = record.indexOf(U32(1) + U32(9) + ArchivedString(u"Urgent"_qs));
    // indexOf gives -1 for a pattern it does not find, so this stops the test when the record
    // layout has changed.
    ASSERT_GT(copies, 0);
    ASSERT_GT(names, 0);
    ASSERT_GT(labels, 0);
    // With the CRC made to match, so that the reader meets every damage.
    for (const QByteArray& damaged : ByteMutations(record, {copies, names, labels, 7})) {
        // StoreWithCrc needs room for the CRC; shorter records are stored as they are.
        if (damaged.size() >= 4)
            StoreWithCrc(damaged);
        else
            CTQProfile::WriteBinary(Section, Value, damaged);
        CSettings settings;
        // Damaged bytes may still form a readable record, so success is accepted. After a failure
        // the data must be the defaults; the record was saved with 0 in this field.
        if (!settings.Load()) {
            EXPECT_EQ(settings.Data.LoadLastDatabase, 1);
        }
    }
}

} // namespace
