/*
 * Checks a document's password against the stored application data and replaces it. CheckPassword
 * lets the stored mode pick the comparison, so digests of the earlier forms can still match, while
 * PutPassword writes Argon2id or no password at all. ChangePassword ties the two together: it
 * checks the old password, builds the new data in a copy, stores that through the engine and only
 * then makes it the current data.
 */
#include "TQWinEngine.h"

#include "KSCharConvert.h"
#include "MD5Encrypt.h"
#include "QDLLogfile.h"
#include "TQException.h"
#include "TQPasswordHash.h"

#include <array>
#include <cstring>
#include <string>

namespace {

enum EPasswordMode : uint8_t { NoPassword = 0, LegacyDigest = 1, MD5Digest = 2, Argon2id = 3 };

// The earlier forms digest a text placed in a 512-byte buffer; a text that does not fit
// with its terminator matches nothing.
constexpr qsizetype LegacyBuffer = 512;
constexpr qsizetype MaxPasswordLength = 255;

bool DigestMatches(const std::string& bytes, const uint8_t* stored) {
    // Both MD5 forms are stored as 32 characters of hex text, not as 16 raw bytes.
    const QByteArray digest = CMD5Encrypt::HexDigest(bytes.c_str()).toLatin1();
    return TQPasswordHash::Equal(digest.constData(), stored, 32);
}

// The UTF-16LE bytes of the password up to the first zero byte: the earliest form
// digested the buffer as a zero-terminated 8-bit text, so for most passwords only the
// first character counts.
std::string Utf16Prefix(const QString& password) {
    std::string bytes;
    for (const QChar c : password) {
        // Low byte first: "Ab" is 41 00 62 00 and gives just "A", while U+4E2D gives both of its
        // bytes, 2D 4E.
        for (const uint8_t byte : {uint8_t(c.unicode() & 0xFF), uint8_t(c.unicode() >> 8)}) {
            if (byte == 0)
                return bytes;
            bytes.push_back(char(byte));
        }
    }
    return bytes;
}

bool LegacyMatches(const QString& password, const uint8_t* stored) {
    // 255 characters still fit, since (255 + 1) * 2 is 512; a longer password can only match as
    // ANSI text.
    if ((password.size() + 1) * 2 <= LegacyBuffer && DigestMatches(Utf16Prefix(password), stored))
        return true;
    const std::string ansi = KSCharConvert::ToAnsi(password);
    return qsizetype(ansi.size()) + 1 <= LegacyBuffer && DigestMatches(ansi, stored);
}

} // namespace

bool CTQWinEngine::CheckPassword(const QString& password) const {
    const STQWinAppData& data = m_appData;
    if (password.isEmpty())
        return data.PasswordMode == NoPassword;
    switch (data.PasswordMode) {
    case NoPassword:
        return true;
    case LegacyDigest:
        return LegacyMatches(password, data.PasswordDigest);
    case MD5Digest:
        return DigestMatches(KSCharConvert::ToUTF8(password), data.PasswordDigest);
    case Argon2id:
        return TQPasswordHash::Matches(password, data.PasswordSalt, data.PasswordOpsLimit,
                                       data.PasswordMemLimitKiB, data.PasswordDigest);
    default:
        return false;
    }
}

bool CTQWinEngine::PutPassword(STQWinAppData& data, const QString& password) {
    // The data is cleared first, so when Make fails it is left saying NoPassword; the caller must
    // then discard it, as ChangePassword does with its copy.
    data.PasswordMode = NoPassword;
    std::memset(data.PasswordDigest, 0, sizeof data.PasswordDigest);
    std::memset(data.PasswordSalt, 0, sizeof data.PasswordSalt);
    data.PasswordOpsLimit = 0;
    data.PasswordMemLimitKiB = 0;
    std::memset(data.Reserved3, 0, sizeof data.Reserved3);
    if (password.isEmpty())
        return true;
    if (!TQPasswordHash::Make(password, data.PasswordSalt, data.PasswordDigest))
        return false;
    data.PasswordMode = Argon2id;
    // The cost is kept with the digest, because CheckPassword has to repeat the hash with the
    // values it was made with.
    data.PasswordOpsLimit = TQPasswordHash::OpsLimit;
    data.PasswordMemLimitKiB = TQPasswordHash::MemLimitKiB;
    return true;
}

bool CTQWinEngine::ChangePassword(const QString& oldPassword, const QString& newPassword) {
    if (!CheckPassword(oldPassword))
        return false;
    if (newPassword.size() > MaxPasswordLength)
        return false;
    try {
        STQWinAppData data = m_appData;
        if (!PutPassword(data, newPassword))
            return false;
        m_engine.SetAppData(&data, sizeof data);
        // Taken over only after SetAppData came back without throwing, so an exception leaves
        // m_appData as it was.
        m_appData = data;
        return true;
    } catch (const CTQException& e) {
        if (m_log)
            m_log->AddError(e, __LINE__, u"TQWinEngine");
    } catch (const std::exception& e) {
        if (m_log)
            m_log->AddError(e, __LINE__, u"TQWinEngine");
    } catch (...) {
        if (m_log)
            m_log->AddError(u"...", __LINE__, u"TQWinEngine");
    }
    return false;
}
