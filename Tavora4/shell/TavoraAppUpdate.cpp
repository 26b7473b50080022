/*
 * Finds out online whether a newer version of the program exists and, if so, offers to open the
 * download page in the browser. RunCheck fetches one page from the configured host, and
 * PageOffersNewerVersion compares the product version it names with that of the program file. The
 * About dialog and the periodic question of OfferUpdateCheck both go through OnCheckForUpdate,
 * which stops exceptions. OfferUpdateCheck keeps the time that its waiting period starts from in
 * the profile.
 */
#include "shell/TavoraApp.h"

#include "CHTMLUpdCheck.h"
#include "QDLLogfile.h"
#include "TQFormat.h"
#include "TQGUIMessages.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TQStringTable.h"
#include "TQVersionInfo.h"
#include "res/Tavora4Strings.h"
#include "shell/AboutDlg.h"

#include <QApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtEndian>
#include <array>
#include <optional>

namespace {

constexpr char16_t Source[] = u"TavoraApp";
constexpr int TimeOutMs = 10000;
constexpr int64_t SecondsPerDay = 86400;
constexpr uint32_t AskCheckId = 15001;
constexpr uint32_t FailedId = 9906;
constexpr uint32_t UpToDateId = 9908;

const QString Settings = QStringLiteral("Settings");
const QString UpdateSection = QStringLiteral("Settings\\Update");
const QString DefaultHost = QStringLiteral("www.kestrane.com");
const QString DownloadPage = QStringLiteral("https://www.kestrane.com/download.php");
const QString NewerQuestion = QStringLiteral(
    "A newer version of Tavora is available.\nDo you want to connect to www.kestrane.com to "
    "download the update?");

using Version = std::array<uint16_t, 4>;

// Registers the strings before each lookup, so callers need no setup of their own. An id that the
// table lacks gives an empty text.
QString String(uint32_t id) {
    RegisterTavora4Strings();
    return TQStringTable::Lookup(id).value_or(QString());
}

void Log(const QString& text) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddInformal(text, 1, 0, Source);
}

// The page's address; empty when the host setting is not a host name with an optional
// port, so that a changed setting can point the check at no other path or scheme.
QString UpdatePageAddress() {
    // A host name has at most 253 characters here (1 + 251 + 1) and starts and ends with a letter
    // or digit. "localhost:8080" passes; "host/path" and "user@host" fail, because '/' and '@' are
    // in none of the character classes.
    static const QRegularExpression hostName(
        QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9.-]{0,251}[A-Za-z0-9])?(?::[0-9]{1,5})?$"));
    const QString host = CTQProfile::GetString(UpdateSection, QStringLiteral("Host"), DefaultHost);
    if (!hostName.match(host).hasMatch())
        return QString();
    return u"https://"_qs + host + u"/tqupdcheck.php"_qs;
}

Version LocalProductVersion() {
    SFileVersionInfo info;
    if (!GetFileVersionInfoRecord(CTavoraApp::GetProgramFile(), info))
        return {};
    const STQFixedFileInfo& fixed = info.fixedInfo;
    // Each 32-bit value packs two parts, the high word first: a productVersionMS of 0x00040002
    // gives 4 and 2.
    return {uint16_t(fixed.productVersionMS >> 16), uint16_t(fixed.productVersionMS),
            uint16_t(fixed.productVersionLS >> 16), uint16_t(fixed.productVersionLS)};
}

// Reads one 32-bit number as "%lu" does (a value too large for it saturates) and keeps
// its low 16 bits.
std::optional<uint16_t> ReadNumber(const QString& text, qsizetype& position) {
    while (position < text.size() && text[position].isSpace())
        ++position;
    if (position < text.size() && text[position] == u'+')
        ++position;
    uint64_t value = 0;
    const qsizetype start = position;
    // Limiting the value after each digit keeps the multiplication inside 64 bits, however long
    // the number is. 4294967296 ends as 0xFFFFFFFF and is returned as 65535, while 65537 is
    // returned as 1.
    for (; position < text.size() && text[position] >= u'0' && text[position] <= u'9'; ++position)
        value = std::min<uint64_t>(value * 10 + (text[position].unicode() - u'0'), 0xFFFFFFFFu);
    if (position == start)
        return std::nullopt;
    return uint16_t(value);
}

// "%lu.%lu.%lu.%lu"; parts the page leaves out count as 0. Nothing without a first number.
std::optional<Version> ParseProductVersion(const QString& text) {
    Version version{};
    qsizetype position = 0;
    for (size_t part = 0; part < version.size(); ++part) {
        if (part > 0 && !(position < text.size() && text[position] == u'.'))
            break;
        if (part > 0)
            ++position;
        const std::optional<uint16_t> number = ReadNumber(text, position);
        if (!number) {
            if (part == 0)
                return std::nullopt;
            break;
        }
        version[part] = *number;
    }
    return version;
}

// True when the page describes a newer version of this program.
bool PageOffersNewerVersion(const CHTMLUpdCheck& page, const Version& local) {
    if (page.Lookup(u"APPNAME"_qs).compare(u"TAVORA3"_qs, Qt::CaseInsensitive) != 0)
        return false;
    const QString productVersion = page.Lookup(u"PRODVER"_qs);
    page.Lookup(u"UPDINFO"_qs);
    Log(u"  Application update info found"_qs);
    Log(u"  ProdVer: "_qs + productVersion);
    Log(u"  FileVer: "_qs + page.Lookup(u"FILEVER"_qs));
    Log(u"  RelDate: "_qs + page.Lookup(u"RELDATE"_qs));
    const std::optional<Version> offered = ParseProductVersion(productVersion);
    return offered && *offered > local;
}

void RunCheck() {
    const Version local = LocalProductVersion();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on each return and also when something below throws.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const QString address = UpdatePageAddress();
    Log(TQFormat(u"  Connecting to site %s", address));
    const QString agent = TQFormat(u"Tavora%02lu%02lu%02lu%02lu", uint32_t(local[0]),
                                   uint32_t(local[1]), uint32_t(local[2]), uint32_t(local[3]));
    CHTMLUpdCheck page;
    // A refused host setting is reported like a failed download; testing the address first keeps
    // an empty one from being requested.
    if (address.isEmpty() || page.RetrieveFromNet(address, agent, TimeOutMs) != CHTMLUpdCheck::Success) {
        Log(u"  Failed"_qs);
        TQMessageBox::Show(String(FailedId), MB_ICONWARNING);
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddWarning(u"Failed to load online update page", 1, __LINE__, Source);
        return;
    }
    if (!PageOffersNewerVersion(page, local)) {
        TQMessageBox::Show(String(UpToDateId), MB_ICONINFORMATION);
        return;
    }
    if (TQMessageBox::Show(NewerQuestion, MB_YESNO | MB_ICONINFORMATION) == IDYES)
        CTavoraApp::OpenWithBrowser(DownloadPage);
}

int64_t NowSeconds() {
    return QDateTime::currentSecsSinceEpoch();
}

void WriteLastUpdateCheck(int64_t seconds) {
    // The value is eight little-endian bytes on every machine. OfferUpdateCheck relies on that
    // size to recognise a stored time.
    QByteArray bytes(8, '\0');
    qToLittleEndian<qint64>(seconds, bytes.data());
    CTQProfile::WriteBinary(Settings, QStringLiteral("LastUpdateCheck"), bytes);
}

} // namespace

void CTavoraApp::OnCheckForUpdate() {
    try {
        RunCheck();
    } catch (...) {
        LogException(QString(), 10002);
    }
}

void CTavoraApp::OnAppAbout() {
    CAboutDlg dialog(CTQGUIMessages::TQMainWindow());
    // The dialog only reports the wish through its result, so the check runs after the dialog has
    // closed.
    if (dialog.exec() == CAboutDlg::ResultCheckForUpdates)
        OnCheckForUpdate();
}

void CTavoraApp::OfferUpdateCheck() {
    if (CTQProfile::GetInt(Settings, QStringLiteral("AllowUpdateCheck"), 1) == 0)
        return;
    const int days = CTQProfile::GetInt(Settings, QStringLiteral("UpdateCheckDays"), 30);
    const int64_t now = NowSeconds();
    const QByteArray last = CTQProfile::GetBinary(Settings, QStringLiteral("LastUpdateCheck"));
    // With no usable time stored, the waiting period starts now and nothing is asked yet.
    if (last.size() != 8) {
        WriteLastUpdateCheck(now);
        return;
    }
    const int64_t lastSeconds = qFromLittleEndian<qint64>(last.constData());
    // Wrapping arithmetic: a damaged value must not overflow the difference.
    const int64_t elapsed = int64_t(uint64_t(now) - uint64_t(lastSeconds));
    // Whole days are compared: with a setting of 30, an elapsed time of 30 days and 23 hours still
    // divides to 30, so the question comes after 31 full days. A stored time in the future gives a
    // negative difference and no question.
    if (elapsed / SecondsPerDay <= days)
        return;
    // Stored before the question, so that answering no, or a check that fails, also starts a new
    // period.
    WriteLastUpdateCheck(now);
    if (TQMessageBox::Show(String(AskCheckId), MB_YESNO | MB_ICONQUESTION, AskCheckId) == IDYES)
        OnCheckForUpdate();
}
