/*
 * Reads the IPTC application record of an image into m_fields and writes the fields back.
 * ReadIPTCBlob gets the record through ReadRecord and Fill sorts its values into fields. Both
 * WriteIPTCBlob overloads share Prepare, which checks the target and encodes the fields; the
 * callback from Placing then puts the record into the image during the rewrite, and Placed turns
 * the outcome into an error code. The extension only decides whether a file is admitted; the
 * container found inside decides its kind. For a CRW, the THM file beside it takes its place
 * throughout.
 */
#include "TQIPTC.h"

#include "TQJpegIptc.h"
#include "TQMetadataFile.h"

#include "ImgExiv2.h"
#include "QDLLogfile.h"
#include "TQCodePage.h"
#include "TQProfile.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

constexpr uint16_t kApplicationRecord = 2;
constexpr uint16_t kEnvelopeRecord = 1;
constexpr uint16_t kRecordVersion = 0;
constexpr uint16_t kCharacterSet = 90;
// Fill compares the character set dataset with exactly these bytes, and Encode writes them.
const QByteArray kUtf8Escape = QByteArrayLiteral("\x1B%G");

// The datasets whose values are bytes, not text: the rasterised caption and the preview.
bool IsBinary(uint32_t dataset) {
    return dataset == 125 || dataset == 200 || dataset == 201 || dataset == 202;
}

// The extension of a path, or the text itself when it is a bare extension.
QString ExtensionOf(const QString& pathOrExtension) {
    // "jpg" has neither dot nor slash and is taken as the extension itself. A bare file name
    // without a suffix is taken the same way and then matches no known format.
    if (!pathOrExtension.contains(u'.') && !pathOrExtension.contains(u'/'))
        return pathOrExtension.toLower();
    return QFileInfo(pathOrExtension).suffix().toLower();
}

bool DngEnabled() {
    return CTQProfile::GetInt(QStringLiteral("Settings\\FileFormats"), QStringLiteral("DNGEnabled"),
                              1) != 0;
}

// Used on both ways: eKindNone makes reading answer eUnsupported and makes the callback of Placing
// throw.
int32_t KindOfImage(int imageType) {
    switch (imageType) {
    case Exiv2::ImageType::jpeg:
        return CIPTC::eKindJPEG;
    case Exiv2::ImageType::tiff:
    case Exiv2::ImageType::cr2:
        return CIPTC::eKindTIFF;
    case Exiv2::ImageType::psd:
        return CIPTC::eKindPSD;
    default:
        return CIPTC::eKindNone;
    }
}

QByteArray DatumBytes(const Exiv2::Iptcdatum& datum) {
    const Exiv2::Value& value = datum.value();
    QByteArray bytes(qsizetype(value.size()), Qt::Uninitialized);
    // Numeric values are laid out high byte first, as IPTC stores them, whatever the machine's own
    // order is.
    value.copy(reinterpret_cast<Exiv2::byte*>(bytes.data()), Exiv2::bigEndian);
    return bytes;
}

// Line breaks go out as LF or as CR LF, whatever the editor put in.
QString WithLineBreaks(const QString& text, bool preferLf) {
    QString lines = text;
    // CR LF must be reduced first; turning each lone CR into LF before that would make two breaks
    // out of one.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // Only single LFs are left at this point, so the expansion cannot double a CR.
    if (!preferLf)
        lines.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return lines;
}

void AddBytes(Exiv2::IptcData& data, uint16_t record, uint16_t dataset, const QByteArray& bytes) {
    // The undefined type lets Exiv2 carry the bytes as they are, without reading them as text,
    // number or date.
    Exiv2::DataValue value(Exiv2::undefined);
    value.read(reinterpret_cast<const Exiv2::byte*>(bytes.constData()), long(bytes.size()));
    data.add(Exiv2::IptcKey(dataset, record), &value);
}

// The target of a CRW is its THM file; empty when there is none.
QString TargetOf(const QString& path) {
    if (ExtensionOf(path) == u"crw")
        return CTQMetadataFile::ThmBeside(path);
    return path;
}

// Read-only is the missing owner write bit: access() would say yes to root.
bool IsReadOnly(const QString& path) {
    struct stat st {};
    // A failing stat() answers false, so a vanished file is not reported as read-only.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

struct SUnsupportedContainer {};

// A JPEG's record is read on its own; any other file through Exiv2's whole reader.
CTQMetadataFile::EOpen ReadRecord(const QString& source, Exiv2::IptcData& data, int32_t& kind) {
    kind = CIPTC::eKindJPEG;
    const CTQMetadataFile::EOpen opened = CTQJpegIptc::Read(source, data);
    // Only eUnknownType passes the file on to the general reader. Any other answer is final, so a
    // JPEG that is damaged or too large is not tried a second time.
    if (opened != CTQMetadataFile::eUnknownType)
        return opened;
    Exiv2::Image::AutoPtr image;
    if (const CTQMetadataFile::EOpen read = CTQMetadataFile::Read(source, image);
        read != CTQMetadataFile::eOpened)
        return read;
    kind = KindOfImage(image->imageType());
    data = image->iptcData();
    return CTQMetadataFile::eOpened;
}

CIPTC::EError ReadOpenResult(CTQMetadataFile::EOpen opened, const QString& source) {
    switch (opened) {
    case CTQMetadataFile::eOpened:
        return CIPTC::eOK;
    case CTQMetadataFile::eMissing:
        // eMissing alone does not tell an absent file from one that could not be opened, so the
        // file system is asked.
        return QFileInfo(source).isFile() ? CIPTC::eNotReadable : CIPTC::eFileNotFound;
    case CTQMetadataFile::eEmpty:
    case CTQMetadataFile::eUnknownType:
        return CIPTC::eUnsupported;
    case CTQMetadataFile::eTooLarge:
    case CTQMetadataFile::eDamaged:
    case CTQMetadataFile::eReadFailed:
        return CIPTC::eNotReadable;
    }
    return CIPTC::eFailed;
}

// The file's own container decides the place, whatever the info of the file the record
// came from says.
std::function<void(Exiv2::Image&)> Placing(const Exiv2::IptcData& record) {
    // The callback holds the record by reference, so the record must outlive the rewrite; both
    // callers keep it in a local variable until then.
    return [&record](Exiv2::Image& image) {
        // Checked before the image is touched. The exception leaves the rewrite and becomes
        // eUnsupported in Guarded.
        if (KindOfImage(image.imageType()) == CIPTC::eKindNone)
            throw SUnsupportedContainer();
        // An empty record removes the IPTC data from the image, which is how clearing every field
        // reaches the file.
        if (record.empty())
            image.clearIptcData();
        else
            image.setIptcData(record);
    };
}

// The answer of a rewrite that placed the record.
CIPTC::EError Placed(CTQMetadataFile::EOpen opened, const QStringList& lost, const QString& target,
                     CQDLLogfile* log) {
    switch (opened) {
    case CTQMetadataFile::eOpened:
        // An opened file is a success only if the rewrite reports nothing lost; otherwise the
        // names of the lost parts go to the log.
        if (lost.isEmpty())
            return CIPTC::eOK;
        if (log)
            log->AddError(QStringLiteral("IPTC not written into %1: the file would lose %2")
                              .arg(target, lost.join(QStringLiteral(", "))),
                          __LINE__, u"TQIPTC");
        return CIPTC::eFailed;
    case CTQMetadataFile::eUnknownType:
        return CIPTC::eUnsupported;
    case CTQMetadataFile::eDamaged:
        return CIPTC::eFailed;
    // Here the remaining results, such as missing, empty or too large, all count as not readable.
    default:
        return CIPTC::eNotReadable;
    }
}

// The write's answer; its failures come as exceptions.
CIPTC::EError Guarded(const std::function<CIPTC::EError()>& write) {
    // SUnsupportedContainer does not derive from std::exception, so it needs its own handler;
    // without it the exception would pass through to the caller.
    try {
        return write();
    } catch (const SUnsupportedContainer&) {
        return CIPTC::eUnsupported;
    } catch (const std::exception&) {
        return CIPTC::eFailed;
    }
}

} // namespace

bool CIPTC::IsSupportedFormat(const QString& pathOrExtension) {
    static const QStringList kExtensions = {u"jpg"_qs, u"jpeg"_qs, u"jfif"_qs, u"jpe"_qs,
                                            u"tif"_qs, u"tiff"_qs, u"exif"_qs, u"thm"_qs,
                                            u"psd"_qs, u"nef"_qs,  u"cr2"_qs,  u"crw"_qs};
    const QString extension = ExtensionOf(pathOrExtension);
    // DNG depends on a setting that is asked for on each call; the other extensions are fixed.
    if (extension == u"dng")
        return DngEnabled();
    return kExtensions.contains(extension);
}

CIPTC::SIPTCFormatInfo CIPTC::GetFormatFromFileExt(const QString& pathOrExtension) {
    // CRW counts as JPEG because its record lives in the THM file, not in the CRW itself. NEF, CR2
    // and DNG below count as TIFF.
    static const QStringList kJpeg = {u"jpg"_qs,  u"jpeg"_qs, u"jfif"_qs, u"jpe"_qs,
                                      u"exif"_qs, u"thm"_qs,  u"crw"_qs};
    static const QStringList kTiff = {u"tif"_qs, u"tiff"_qs, u"nef"_qs, u"cr2"_qs, u"dng"_qs};
    SIPTCFormatInfo info;
    // An unsupported format, including DNG while it is switched off, returns the info with its
    // defaults.
    if (!IsSupportedFormat(pathOrExtension))
        return info;
    const QString extension = ExtensionOf(pathOrExtension);
    if (kJpeg.contains(extension))
        info.kind = eKindJPEG;
    else if (kTiff.contains(extension))
        info.kind = eKindTIFF;
    else if (extension == u"psd")
        info.kind = eKindPSD;
    return info;
}

void CIPTC::ResetFields() {
    // Each known descriptor gets an empty field in descriptor order, so values read later fall
    // into that order and unknown datasets follow at the end.
    m_fields.clear();
    m_fields.reserve(m_tags.size());
    for (const CTQIPTCINI::STagInfo& tag : m_tags)
        m_fields.push_back({tag.ID, {}});
}

CIPTC::EError CIPTC::ReadIPTCBlob(const QString& path, SIPTCFormatInfo& info) {
    if (!m_initialized)
        return eNotInitialized;
    // The fields are emptied before any check of the path, so a failed read leaves no values of
    // the previous image behind.
    ResetFields();
    info = SIPTCFormatInfo();
    if (!IsSupportedFormat(path))
        return eUnsupported;
    const QString source = TargetOf(path);
    if (source.isEmpty())
        return eFileNotFound;
    try {
        Exiv2::IptcData data;
        int32_t kind = eKindNone;
        if (const EError error = ReadOpenResult(ReadRecord(source, data, kind), source);
            error != eOK)
            return error;
        // The general reader can open containers that have no kind here; those are refused even if
        // they were read without error.
        if (kind == eKindNone)
            return eUnsupported;
        info.kind = kind;
        // With eNoIPTC the kind is already set and the fields are present but empty, so the caller
        // can still fill and write them.
        return Fill(data) ? eOK : eNoIPTC;
    } catch (const std::exception&) {
        return eFailed;
    }
}

// The text of a dataset's bytes: UTF-8 when the record says so, else the code page.
CTQProperty CIPTC::ValueOf(uint32_t dataset, const QByteArray& bytes, bool utf8) const {
    CTQProperty value;
    // Binary datasets bypass both text conversions, which would alter their bytes.
    if (IsBinary(dataset))
        value.SetBlob(bytes.constData(), uint32_t(bytes.size()));
    else if (utf8)
        value.SetString(TQCodePage::Utf8ToUtf16(bytes.constData(), bytes.size()));
    else
        value.SetString(TQCodePage::ToUtf16(CodePage(), bytes.constData(), bytes.size()));
    return value;
}

bool CIPTC::Fill(const Exiv2::IptcData& data) {
    const auto charset = data.findId(kCharacterSet, kEnvelopeRecord);
    // A record without the character set dataset, or with any other content in it, is read in the
    // code page.
    const bool utf8 = charset != data.end() && DatumBytes(*charset) == kUtf8Escape;
    bool any = false;
    for (const Exiv2::Iptcdatum& datum : data) {
        // Envelope datasets are not fields, and Encode writes its own version, so neither is taken
        // over.
        if (datum.record() != kApplicationRecord || datum.tag() == kRecordVersion)
            continue;
        const CTQProperty value = ValueOf(datum.tag(), DatumBytes(datum), utf8);
        // Repeated datasets gather in one field in the order of the record.
        if (SIPTCItem* item = Find(datum.tag()))
            item->values.append(value);
        else
            m_fields.push_back({datum.tag(), {value}});
        any = true;
    }
    return any;
}

// Texts go out in the code page unless it would lose a character; then, or when the
// settings force it, the whole record goes out in UTF-8 and says so.
bool CIPTC::NeedsUtf8() const {
    if (m_forceUtf8)
        return true;
    // A single value that cannot be expressed settles the encoding for the whole record, because
    // the character set is stated once for all of it.
    for (const SIPTCItem& item : m_fields) {
        if (IsBinary(item.dataset))
            continue;
        for (const CTQProperty& value : item.values) {
            bool lost = false;
            bool ok = false;
            TQCodePage::FromUtf16(CodePage(), value.Text(), &lost, &ok);
            if (lost || !ok)
                return true;
        }
    }
    return false;
}

QByteArray CIPTC::BytesOf(uint32_t dataset, const CTQProperty& value, bool utf8) const {
    // A blob held in a text dataset also goes out byte for byte, with no change of line breaks or
    // encoding.
    if (IsBinary(dataset) || value.GetType() == CTQProperty::eBlob) {
        const CTQProperty::SData& data = value.Data();
        return QByteArray(reinterpret_cast<const char*>(data.data.get()), qsizetype(data.size));
    }
    const QString text = WithLineBreaks(value.String(), m_preferLf);
    return utf8 ? TQCodePage::Utf16ToUtf8(text) : TQCodePage::FromUtf16(CodePage(), text);
}

// The record as Exiv2 writes it: the version first, the character set when it is UTF-8,
// then every value in record order. Empty when no field has a value.
void CIPTC::Encode(Exiv2::IptcData& record) const {
    // The values are collected apart first, because the version and character set must come before
    // them but may only be written if there is at least one value.
    Exiv2::IptcData data;
    const bool utf8 = NeedsUtf8();
    for (const SIPTCItem& item : m_fields) {
        // A dataset number is a single byte in the record, so larger ones cannot be written. The
        // version is added below and must not appear twice.
        if (item.dataset == kRecordVersion || item.dataset > 255)
            continue;
        for (const CTQProperty& value : item.values)
            AddBytes(data, kApplicationRecord, uint16_t(item.dataset),
                     BytesOf(item.dataset, value, utf8));
    }
    record.clear();
    // The record stays empty here, without even a version, and Placing relies on that to clear the
    // image.
    if (data.empty())
        return;
    if (utf8)
        AddBytes(record, kEnvelopeRecord, kCharacterSet, kUtf8Escape);
    // The length is given because the first byte is zero; as a plain C string the literal would be
    // empty.
    AddBytes(record, kApplicationRecord, kRecordVersion, QByteArray("\x00\x04", 2));
    for (const Exiv2::Iptcdatum& datum : data)
        record.add(datum);
}

CIPTC::EError CIPTC::Prepare(const QString& path, QString& target, Exiv2::IptcData& record) const {
    // These checks come before the encoding, so a refused file costs no conversion, and a target
    // or record is only meaningful after eOK.
    if (!m_initialized)
        return eNotInitialized;
    if (!IsSupportedFormat(path))
        return eUnsupported;
    target = TargetOf(path);
    if (target.isEmpty() || !QFileInfo(target).isFile())
        return eFileNotFound;
    if (IsReadOnly(target))
        return eReadOnly;
    return Guarded([&] {
        Encode(record);
        // The limit applies to the encoded size, headers of the datasets included, and is tested
        // before the rewrite starts.
        return CImgExiv2::EncodeIptc(record).size() > MaxRecordBytes ? eFailed : eOK;
    });
}

CIPTC::EError CIPTC::WriteIPTCBlob(const QString& path, const SIPTCFormatInfo&) {
    QString target;
    Exiv2::IptcData record;
    if (const EError prepared = Prepare(path, target, record); prepared != eOK)
        return prepared;
    return Guarded([&] {
        QStringList lost;
        const CTQMetadataFile::EOpen opened = CTQMetadataFile::Rewrite(target, Placing(record), lost);
        return Placed(opened, lost, target, m_log);
    });
}

CIPTC::EError CIPTC::WriteIPTCBlob(const QString& path, QByteArray& bytes) const {
    QString target;
    Exiv2::IptcData record;
    if (const EError prepared = Prepare(path, target, record); prepared != eOK)
        return prepared;
    // The bytes are those of the file at path. For a CRW the record belongs into the THM file,
    // which these bytes are not.
    if (target != path)
        return eUnsupported;
    return Guarded([&] {
        QStringList lost;
        // Only the caller's bytes are handed to the rewrite, but Prepare has still required an
        // existing, writable file at path.
        const CTQMetadataFile::EOpen opened = CTQMetadataFile::RewriteBytes(bytes, Placing(record), lost);
        return Placed(opened, lost, target, m_log);
    });
}
