/*
 * Loads, checks and stores the user's options as one binary registry value, and derives option
 * words and sharpening values from them. Load sets the defaults, lets ReadRecord lay the stored
 * record over them, then fills an empty preset folder and empty panel templates. Save has
 * BuildRecord serialise Data behind a checksum and writes the result. Both directions leave the
 * field layout to SettingsArchive; the external match folder travels separately as a profile
 * value.
 */
#include "shell/Settings.h"

#include "Archive.h"
#include "CCITT32.h"
#include "QDLLogfile.h"
#include "TQFileFunctions.h"
#include "TQFormat.h"
#include "TQMemFile.h"
#include "TQMessageBox.h"
#include "TQPathFunctions.h"
#include "TQProfile.h"
#include "TQSpecialFolders.h"
#include "TQStringTable.h"
#include "foundation/RegistryHelpers.h"
#include "res/Tavora4Strings.h"
#include "shell/LoadTextFile.h"
#include "shell/SettingsArchive.h"
#include "shell/TavoraApp.h"

#include <QtEndian>
#include <cstring>

namespace {

constexpr char16_t Source[] = u"Settings";
constexpr uint32_t IPTCTemplateId = 1500;
constexpr uint32_t EXIFTemplateId = 1501;
constexpr uint32_t XMPTemplateId = 1505;
constexpr char16_t ExternalMatchFolderKey[] = u"ExternalMatchFolder";

// Bits of the XMP options and the bits of the component's option words they set.
struct SXMPBit {
    uint32_t option;
    uint32_t load;
    uint32_t store;
};
// One option bit can feed both words or just one: 0x001 sets load 0x001 and store 0x004, 0x008
// sets load 0x010 alone, 0x010 sets store 0x020 alone.
constexpr SXMPBit XMPBits[] = {
    {0x001, 0x001, 0x004}, {0x002, 0x002, 0x008}, {0x004, 0x004, 0x010}, {0x008, 0x010, 0},
    {0x010, 0, 0x020},     {0x020, 0x020, 0},     {0x040, 0x040, 0},     {0x080, 0x080, 0},
};

QString Text(uint32_t id) {
    // Registering comes first so that the lookup can find the program's strings; an id without a
    // string gives an empty text.
    RegisterTavora4Strings();
    return TQStringTable::Lookup(id).value_or(QString());
}

QString PictureFolder() {
    QString folder;
    if (GetSpecialFolderPath(nullptr, TQCsidl::MyPictures, folder) && FolderExists(folder))
        return folder;
    return QString();
}

// The slide-show options of the settings' defaults; the others keep their values.
void SetSlideShowDefaults(SSlideShowSettings& show) {
    show.backgroundColor = 0;
    show.delay = 5;
    show.sequence = 2;
    show.zoomMode = 0;
    show.wrapAround = true;
    show.sortDefinition.clear();
    show.showInfo = true;
    show.textColor = 0xFFFFFF;
    show.infoBackgroundColor = 0;
    show.useOfflineCache = false;
    show.infoTemplate = QStringLiteral(
        "<b>{Image.FullPath}</b><br>{Image.Width} x {Image.Height}, {Image.Size} Bytes<br>"
        "{Image.EXIFShortDate} {Image.EXIFTime}");
    show.lowResolution = true;
    show.stripPosition = 1;
    show.enlargeSmallImages = false;
}

// The trailing separator is removed first, so that C:/A/ and C:/A count as one folder. With B, A,
// C in the list, adding A gives A, B, C; a new folder on a full list of 50 pushes out the last.
void AddToHistory(QStringList& history, const QString& folder) {
    QString entry = folder;
    RemoveTrailingSlash(entry);
    history.removeOne(entry);
    history.prepend(entry);
    if (history.size() > CSettings::MaxHistory)
        history.removeLast();
}

void LineBreaksToHtml(QString& text) {
    // The pair goes first; replacing the single characters first would turn one CR LF into two
    // breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    text.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
}

} // namespace

CSettings::CSettings() {
    // SetDefaults writes through these pointers, so the objects must exist before it runs.
    for (auto& choice : Data.SaveFormats)
        choice = std::make_shared<SSaveFormatChoice>();
    SetDefaults();
}

void CSettings::SetDefaults() {
    SSettingsData fresh;
    fresh.PresetFolder = Data.PresetFolder;
    fresh.BitmapsFolder = Data.BitmapsFolder;
    fresh.ImageOpenFolder = Data.ImageOpenFolder;
    fresh.ScriptFolder = Data.ScriptFolder;
    fresh.SavePresetTexts = Data.SavePresetTexts;
    fresh.SavePresets = Data.SavePresets;
    fresh.Reserved = Data.Reserved;
    fresh.AppResourceFolder = Data.AppResourceFolder;
    // Copied whole before the defaults go over it, so slide-show fields that SetSlideShowDefaults
    // does not set keep their values.
    fresh.SlideShow = Data.SlideShow;
    SetSlideShowDefaults(fresh.SlideShow);
    // The pointers are carried over and the objects behind them reset in place, so another holder
    // of such a pointer sees the defaults too. A copy of Data shares these objects.
    fresh.SaveFormats = Data.SaveFormats;
    for (const auto& choice : fresh.SaveFormats)
        *choice = SSaveFormatChoice();
    fresh.XMPTemplateFolder = fresh.PresetFolder;
    fresh.AddFoldersFolder = PictureFolder();
    Data = std::move(fresh);
}

bool CSettings::Load() {
    SetDefaults();
    try {
        uint32_t size = 0;
        if (RegGetValueSize(HKEY_CURRENT_USER, QString::fromUtf16(KeyPath),
                            QString::fromUtf16(ValueName), size) &&
            size > 0) {
            QByteArray record(qsizetype(size), '\0');
            if (RegReadBinary(HKEY_CURRENT_USER, QString::fromUtf16(KeyPath),
                              QString::fromUtf16(ValueName), record.data(), size))
                ReadRecord(record.left(size));
        }
    } catch (const std::exception& e) {
        ReportException(e);
        SetDefaults();
        return false;
    } catch (...) {
        LogError(QStringLiteral("..."));
        SetDefaults();
        return false;
    }
    // The order matters: CompleteFolders supplies the folder that the template files are read
    // from, and the conversion runs before the loading so that it touches the templates already in
    // Data, not text from files or built-in strings.
    CompleteFolders();
    ConvertTemplatesOnce();
    LoadPanelTemplates();
    m_strExternalMatchFolder = CTQProfile::GetString(u"Settings"_qs, QString::fromUtf16(ExternalMatchFolderKey));
    return true;
}

void CSettings::SetExternalMatchFolder(const QString& folder) {
    // The new folder counts for this session even when the flush fails, which is just logged.
    m_strExternalMatchFolder = folder;
    CTQProfile::WriteString(u"Settings"_qs, QString::fromUtf16(ExternalMatchFolderKey), folder);
    if (!CTQProfile::Flush())
        LogError(QStringLiteral("Failed to write to the system registry"));
}

void CSettings::ReadRecord(const QByteArray& record) {
    CTQMemFile file;
    file.SetSize(uint32_t(record.size()));
    std::memcpy(file.GetBuffer(), record.constData(), size_t(record.size()));
    file.Rewind();
    CArchive archive(file, CArchive::Load);
    uint32_t storedCrc = 0;
    archive >> storedCrc;
    const auto* bytes = reinterpret_cast<const unsigned char*>(record.constData());
    // The checksum covers everything after its own four bytes: for a 1000-byte record, bytes 4 to
    // 999. On a mismatch Data keeps the defaults that Load has set.
    if (CCCITT32::CalcBlockCRC(bytes + 4, 0, uint32_t(record.size() - 4)) != storedCrc) {
        LogError(QStringLiteral("CRC failure while accessing the registry settings"));
        return;
    }
    // Read into a copy, so a record that ends early leaves nothing half-read behind.
    SSettingsData read = Data;
    SettingsArchive::Load(archive, read);
    Data = std::move(read);
}

bool CSettings::Save() {
    QByteArray record;
    try {
        // Building is finished before the registry is touched, so an exception here leaves the
        // stored record as it was.
        record = BuildRecord();
    } catch (const std::exception& e) {
        ReportException(e);
        return false;
    } catch (...) {
        LogError(QStringLiteral("..."));
        return false;
    }
    if (!RegWriteBinary(HKEY_CURRENT_USER, QString::fromUtf16(KeyPath),
                        QString::fromUtf16(ValueName), record.constData(),
                        uint32_t(record.size())) ||
        !CTQProfile::Flush()) {
        LogError(QStringLiteral("Failed to write to the system registry"));
        return false;
    }
    return true;
}

QByteArray CSettings::BuildRecord() const {
    CTQMemFile file(false, 4096, 1024);
    {
        // The archive ends with this scope, before the file's size and bytes are taken, so that
        // nothing is still held back in it. The leading zero keeps the place of the checksum,
        // which can be computed only once the rest is written.
        CArchive archive(file, CArchive::Store);
        archive << uint32_t(0);
        SettingsArchive::Store(archive, Data);
    }
    const auto size = uint32_t(file.GetFileSize());
    unsigned char* bytes = file.GetBuffer();
    qToLittleEndian(CCCITT32::CalcBlockCRC(bytes + 4, 0, size - 4), bytes);
    // Copies the bytes, since the buffer goes with the local file.
    return QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size));
}

void CSettings::CompleteFolders() {
    QString common = CTavoraApp::GetCommonAppDataFolder();
    AddTrailingSlash(common);
    if (Data.PresetFolder.isEmpty())
        Data.PresetFolder = common + QStringLiteral("Presets/");
}

void CSettings::ConvertTemplatesOnce() {
    const QString section = QStringLiteral("Settings\\Convert\\3.4.1");
    const QString key = QStringLiteral("HTMLConv");
    // The flag in the profile limits the conversion to one run per user; line breaks that enter
    // the templates later stay as they are.
    if (CTQProfile::GetInt(section, key, 0) != 0)
        return;
    LineBreaksToHtml(Data.SlideShow.infoTemplate);
    LineBreaksToHtml(Data.IPTCPanelTemplate);
    LineBreaksToHtml(Data.EXIFPanelTemplate);
    CTQProfile::WriteInt(section, key, 1);
}

void CSettings::LoadPanelTemplates() {
    const QString failed = QStringLiteral("Failed to load config file from %s");
    QString exifText = Text(EXIFTemplateId);
    exifText.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    LoadPanelTemplate(Data.EXIFPanelTemplate, QStringLiteral("tq_exif_panel.ksm"), failed,
                      exifText);
    LoadPanelTemplate(Data.IPTCPanelTemplate, QStringLiteral("tq_iptc_panel.ksm"), failed,
                      Text(IPTCTemplateId));
    LoadPanelTemplate(Data.XMPPanelTemplate, QStringLiteral("tq_xmp_panel.ksm"),
                      QStringLiteral("Failed to load XMP config file from %s"),
                      Text(XMPTemplateId));
    LoadPanelTemplate(Data.PanelTemplates[0], QStringLiteral("tq_gps_panel.ksm"), QString(),
                      QString());
}

// An empty template from its file in the preset folder; when that cannot be read, the
// warning and the built-in text (a template without a warning stays empty).
void CSettings::LoadPanelTemplate(QString& target, const QString& file, const QString& warning,
                                  const QString& builtIn) {
    // A template that the record supplied wins over the file; the file and the built-in text serve
    // only for an empty one.
    if (!target.isEmpty())
        return;
    QString folder = Data.PresetFolder;
    AddTrailingSlash(folder);
    const QString path = folder + file;
    if (LoadTextFile(path, target) || warning.isEmpty())
        return;
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddWarning(TQFormat(warning, path), 1, __LINE__, Source);
    target = builtIn;
}

void CSettings::AddCopyHistory(const QString& folder) {
    AddToHistory(Data.CopyHistory, folder);
}

void CSettings::AddMoveHistory(const QString& folder) {
    AddToHistory(Data.MoveHistory, folder);
}

bool CSettings::FindLabelByName(const QString& name, SLabel& label) const {
    // Compares the label's own name, not the map key; the output label stays untouched when
    // nothing matches.
    for (const auto& [key, entry] : Data.Labels) {
        if (entry.Name == name) {
            label = entry;
            return true;
        }
    }
    return false;
}

bool CSettings::FindLabelById(int32_t id, SLabel& label) const {
    for (const auto& [key, entry] : Data.Labels) {
        if (entry.Id == id) {
            label = entry;
            return true;
        }
    }
    return false;
}

bool CSettings::GetSharpenParams(SSharpenParams& params, int32_t width) const {
    params = SSharpenParams();
    params.UseUSM = Data.USMSharpen;
    const int32_t level = Data.DisplaySharpening;
    if (level == 0)
        return false;
    // The amount grows with width and level: level 4 at 3000 pixels gives 3000 / 1500 * 100 = 200,
    // radius 1, threshold 2. Level 8 at 1200 pixels gives 160, radius 2, threshold 4. Level 1
    // would halve to 0, so its threshold is held at 1.
    params.Amount = int32_t(width / 1500.0 * (level * 25));
    params.Radius = level <= 6 ? 1 : 2;
    params.Threshold = std::max(level / 2, 1);
    return true;
}

// Options 0x009 give 0x001 | 0x010 = 0x011.
uint32_t CSettings::GetXMPLoadOptions() const {
    uint32_t options = 0;
    for (const SXMPBit& bit : XMPBits)
        options |= (Data.XMPOptions & bit.option) ? bit.load : 0;
    return options;
}

// Options 0x012 give 0x008 | 0x020 = 0x028; bits whose store value is 0 add nothing.
uint32_t CSettings::GetXMPStoreOptions() const {
    uint32_t options = 0;
    for (const SXMPBit& bit : XMPBits)
        options |= (Data.XMPOptions & bit.option) ? bit.store : 0;
    return options;
}

void CSettings::LogError(const QString& text) const {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(text, __LINE__, Source);
}

void CSettings::ReportException(const std::exception& e) const {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(e, __LINE__, Source);
    TQMessageBox::ShowException(e);
}
