/*
 * Holds the IPTC tag descriptions and editor settings and answers lookups on them. Initialize
 * fills both from the program's tag file, an optional user file and the profile; the descriptor
 * getters then hand out copies. ShutDown only lowers the initialized flag and leaves the loaded
 * data in place.
 */
#include "TQIPTC.h"

#include "QDLLogfile.h"
#include "TQCodePage.h"
#include "TQProfile.h"

#include <QDir>

namespace {

const QString kEditorSection = QStringLiteral("Settings\\IPTCEditor");

} // namespace

CIPTC::CIPTC() = default;
CIPTC::~CIPTC() = default;

CIPTC::EError CIPTC::Initialize(const QString& programFolder, const QString& userFolder) {
    // Lowered first, so that a failed second call leaves the object uninitialized. The lists are
    // built in locals, so m_tags still holds its earlier content in that case.
    m_initialized = false;
    std::vector<CTQIPTCINI::STagInfo> tags;
    if (!CTQIPTCINI::Load(QDir(programFolder).filePath(QStringLiteral("tqiptctags.ipt")), tags) ||
        tags.empty())
        return eNotInitialized;
    std::vector<CTQIPTCINI::STagInfo> user;
    // The user's file may be absent or unreadable; the program's tags then stand alone.
    if (CTQIPTCINI::Load(QDir(userFolder).filePath(QStringLiteral("tqiptcusr4.ipt")), user))
        CTQIPTCINI::Merge(tags, user);
    m_tags = std::move(tags);
    m_userFolder = userFolder;
    LoadUserData(userFolder);
    m_codePage = CTQProfile::GetInt(kEditorSection, QStringLiteral("CodePage"), 0);
    // Only the value 1 switches these options on; any other number counts as off.
    m_forceUtf8 = CTQProfile::GetInt(kEditorSection, QStringLiteral("ForceUTF8"), 0) == 1;
    m_preferLf = CTQProfile::GetInt(kEditorSection, QStringLiteral("PreferLF"), 0) == 1;
    m_initialized = true;
    return eOK;
}

CIPTC::EError CIPTC::ShutDown() {
    m_initialized = false;
    return eOK;
}

bool CIPTC::IsDirty() const {
    return !m_initialized || m_userListsChanged || m_templatesChanged;
}

void CIPTC::SetCodePage(int codePage) {
    m_codePage = codePage;
}

// A code page that cannot be converted falls back to the ANSI one.
int CIPTC::CodePage() const {
    // 0, the default of the setting, means no choice was made. The fallback is worked out at each
    // call, so m_codePage keeps the number that was set.
    if (m_codePage == 0 || !TQCodePage::IsSupported(m_codePage))
        return TQCodePage::AnsiCodePage();
    return m_codePage;
}

bool CIPTC::GetDescriptor(uint32_t dataset, CTQIPTCINI::STagInfo& tag) const {
    // The first entry with the number wins; without a match, tag is left untouched.
    for (const CTQIPTCINI::STagInfo& one : m_tags) {
        if (one.ID == dataset) {
            tag = one;
            return true;
        }
    }
    return false;
}

bool CIPTC::GetDescriptors(std::vector<CTQIPTCINI::STagInfo>& tags) const {
    tags = m_tags;
    return true;
}

void CIPTC::LogDamage(const QString& path, const QString& why) const {
    // Both texts go in with one arg call, so a path that itself contains %2 is not filled in
    // again.
    if (m_log)
        m_log->AddWarning(QStringLiteral("IPTC user file '%1' %2").arg(path, why), 0);
}

QString CIPTC::GetErrorMessage(EError code, const QString& path) {
    static const struct {
        EError code;
        const char* text;
    } kMessages[] = {
        {eOK, "The IPTC information of '%1' was processed successfully."},
        {eFailed, "The IPTC information of '%1' could not be encoded or written."},
        {eNoIPTC, "The file '%1' contains no IPTC information."},
        {eFileNotFound, "The file '%1' does not exist."},
        {eNotReadable, "The file '%1' is not readable."},
        {eReadOnly, "The file '%1' is read-only."},
        {eUnsupported, "The file '%1' is of a type that cannot hold IPTC information, or not of "
                       "the type its name says."},
        {eNotInitialized, "The IPTC support is not initialized (check the configuration files); "
                          "'%1' was not processed."},
    };
    for (const auto& message : kMessages)
        if (message.code == code)
            return QString::fromLatin1(message.text).arg(path);
    // The number is filled in before the path, so percent signs in the path are never taken for
    // placeholders.
    return QStringLiteral("Unknown error %1 processing '%2'.").arg(int(code)).arg(path);
}
