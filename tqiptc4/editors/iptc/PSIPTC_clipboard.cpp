// The sheet's clipboard of all datasets, its presets with their EXIF options and the
// conversion of its texts between the Mac and the Windows readings.
#include "PSIPTC.h"

#include "editors/common/EditorBeep.h"
#include "TQCodePage.h"
#include "TQMemFile.h"
#include "TQMessageBox.h"
#include "WaitCursor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace tqeditors {

namespace {

// The constant in the header is a char16_t literal, so it is turned into a QString once here and
// used by both the copy and the paste.
const QString kMime = QString::fromUtf16(CPSIPTC::ClipboardFormat);
// The copy's memory grows by this much.
constexpr uint32_t StreamStep = 4096;
// A dataset's number and value count.
constexpr uint64_t DatasetHeadBytes = 8;

// The fewest bytes one stored value takes: a stored count that needs more than the record
// holds is damage, never a reason to allocate.
uint64_t MinValueBytes() {
    // The size is measured by storing a default CTQProperty instead of being written as a number,
    // so it follows the stream format when that changes. The local static runs the measurement
    // once.
    static const uint64_t bytes = [] {
        CTQMemFile mem(false, StreamStep, StreamStep);
        mem << CTQProperty();
        return uint64_t(mem.GetFileSize());
    }();
    return bytes;
}

// A position past the end gives 0. Without the clamp the negative difference would turn into a
// huge unsigned number, and every size check below would pass.
uint64_t BytesLeft(CTQMemFile& mem) {
    int64_t position = 0;
    mem.GetFilePosition(position);
    return uint64_t(std::max<int64_t>(mem.GetFileSize() - position, 0));
}

} // namespace

// The layout is a 16-bit version, a 32-bit dataset count, then for each dataset its number and
// value count (32 bits each) and its values. One dataset with two values thus has 2 + 4 + 8 = 14
// bytes besides the values. ReadClipboardRecord reads the same order and widths, so a change here
// needs the same change there and a new ClipboardVersion.
QByteArray CPSIPTC::ClipboardRecord(const std::vector<CIPTC::SIPTCItem>& datasets) {
    CTQMemFile mem(false, StreamStep, StreamStep);
    mem << ClipboardVersion << uint32_t(datasets.size());
    for (const CIPTC::SIPTCItem& item : datasets) {
        mem << uint32_t(item.dataset) << uint32_t(item.values.size());
        for (const CTQProperty& value : item.values)
            mem << value;
    }
    // QByteArray copies the bytes, which it must, since the memory file ends with this function.
    return QByteArray(reinterpret_cast<const char*>(mem.GetBuffer()), qsizetype(mem.GetFileSize()));
}

CPSIPTC::ERecordRead CPSIPTC::ReadClipboardRecord(const QByteArray& bytes,
                                                  std::vector<CIPTC::SIPTCItem>& datasets) {
    // Exceptions from the allocations or from the stream also end as Damaged, so the caller sees
    // no exception from a bad record.
    try {
        CTQMemFile mem;
        mem.SetSize(uint32_t(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), mem.GetBuffer());
        // The bytes went straight into the buffer, so reading has to be set to the start.
        mem.Rewind();
        uint16_t version = 0;
        uint32_t count = 0;
        if (BytesLeft(mem) < sizeof version)
            return ERecordRead::Damaged;
        mem >> version;
        // The version is tested before anything else is read, because the rest of the layout is
        // only known for this version.
        if (version != ClipboardVersion)
            return ERecordRead::OtherVersion;
        if (BytesLeft(mem) < sizeof count)
            return ERecordRead::Damaged;
        mem >> count;
        // The product is taken in 64 bits. A count of 0x20000000 times 8 would be 0 in 32 bits and
        // pass the test, and the vector below would then be allocated for over 500 million
        // datasets.
        if (uint64_t(count) * DatasetHeadBytes > BytesLeft(mem))
            return ERecordRead::Damaged;
        std::vector<CIPTC::SIPTCItem> read(count);
        for (CIPTC::SIPTCItem& item : read) {
            uint32_t values = 0;
            // The check on the count covered the heads alone. Values read since then have used up
            // bytes, so each head is checked again.
            if (BytesLeft(mem) < DatasetHeadBytes)
                return ERecordRead::Damaged;
            mem >> item.dataset >> values;
            if (uint64_t(values) * MinValueBytes() > BytesLeft(mem))
                return ERecordRead::Damaged;
            item.values.reserve(qsizetype(values));
            for (uint32_t i = 0; i < values; ++i) {
                CTQProperty value;
                mem >> value;
                item.values.append(std::move(value));
            }
        }
        // The result is handed over only after the last value was read, so each earlier return
        // leaves the caller's datasets as they were. Bytes after the last dataset are ignored.
        datasets = std::move(read);
        return ERecordRead::Read;
    } catch (...) {
        return ERecordRead::Damaged;
    }
}

// A dataset with the values A and B gives its name, tab, A, tab, B and the line end; one without
// values still gives its name and a tab.
QString CPSIPTC::ClipboardText() const {
    QString text;
    for (const CIPTC::SIPTCItem& item : m_pRecord->Fields()) {
        CTQIPTCINI::STagInfo tag;
        m_pRecord->GetDescriptor(item.dataset, tag);
        text += tag.NAME;
        text += u'\t';
        for (qsizetype i = 0; i < item.values.size(); ++i) {
            if (i > 0)
                text += u'\t';
            text += item.values[i].String();
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

bool CPSIPTC::CopyToClipboard() {
    const CWaitCursor wait;
    try {
        // Text and private record go into one object, so other programs can paste the lines while
        // the editor gets typed values back. The clipboard is touched last: an exception while
        // either is built leaves its old content in place.
        auto data = std::make_unique<QMimeData>();
        data->setText(ClipboardText());
        data->setData(kMime, ClipboardRecord(m_pRecord->Fields()));
        // The clipboard takes ownership of the data, hence the release.
        QGuiApplication::clipboard()->setMimeData(data.release());
        return true;
    } catch (const std::exception& e) {
        TQMessageBox::ShowException(e);
        return false;
    } catch (...) {
        return false;
    }
}

bool CPSIPTC::PasteFromClipboard() {
    if (!HasPrivateClipboard()) {
        CEditorBeep::Beep();
        return false;
    }
    const CWaitCursor wait;
    try {
        // The data belongs to the clipboard and is not deleted here.
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (!data)
            return false;
        std::vector<CIPTC::SIPTCItem> datasets;
        switch (ReadClipboardRecord(data->data(kMime), datasets)) {
        case ERecordRead::Damaged: return false;
        case ERecordRead::OtherVersion: return true;
        // The paste replaces the whole list of datasets; nothing is merged with what the record
        // held.
        case ERecordRead::Read: m_pRecord->Fields() = std::move(datasets); return true;
        }
        return false;
    } catch (const std::exception& e) {
        TQMessageBox::ShowException(e);
        return false;
    } catch (...) {
        return false;
    }
}

// A new template starts with both EXIF switches off and the bias 0; one stored again
// takes the sheet's.
bool CPSIPTC::StorePreset(const QString& name) {
    CIPTC::STemplate stored;
    // The template is read back first, so that only its three EXIF options differ when it is set
    // again.
    if (m_pRecord->GetTemplate(name, stored)) {
        stored.createdDateFromExif = m_bCreatedFromEXIF;
        stored.releaseDateFromExif = m_bReleaseFromEXIF;
        stored.exifTimeBias = m_nTZBias;
        m_pRecord->SetTemplate(name, stored);
    }
    return m_pRecord->StoreTemplate(name);
}

bool CPSIPTC::LoadPreset(const QString& name) {
    // Input still in the page's controls is taken into the record first, so that the template
    // meets the current values.
    if (CPPIPTCBase* page = ActivePage())
        page->UpdateData(true);
    // Only Yes gives true; another answer, or closing the box, counts as not keeping.
    const bool keep = TQMessageBox::Show(String(220), MB_YESNO | MB_ICONQUESTION) == IDYES;
    if (!m_pRecord->LoadTemplate(name, keep))
        return false;
    CIPTC::STemplate stored;
    // The sheet's EXIF options change only after a successful load. The pages are not refreshed
    // here, nor is the modified flag set.
    if (m_pRecord->GetTemplate(name, stored)) {
        m_bCreatedFromEXIF = stored.createdDateFromExif;
        m_bReleaseFromEXIF = stored.releaseDateFromExif;
        m_nTZBias = stored.exifTimeBias;
    }
    return true;
}

bool CPSIPTC::DeletePreset(const QString& name) {
    return m_pRecord->DeleteTemplate(name);
}

// Texts written on one system and read on the other: their bytes are taken in the one
// code page and read in the other. A text the first code page cannot hold stays as it is.
void CPSIPTC::ConvertCharset(bool towardMac) {
    // With Windows-1252 as the ANSI page and towardMac set, "é" becomes the Mac byte 0x8E, which
    // reads as "Ž". The other direction turns "Ž" into 0x8E and back into "é".
    const int from = towardMac ? MacCodePage : TQCodePage::AnsiCodePage();
    const int to = towardMac ? TQCodePage::AnsiCodePage() : MacCodePage;
    try {
        for (CIPTC::SIPTCItem& item : m_pRecord->Fields()) {
            for (CTQProperty& value : item.values) {
                if (value.GetType() != CTQProperty::eString)
                    continue;
                bool encoded = false;
                bool decoded = false;
                const QByteArray bytes = TQCodePage::FromUtf16(from, value.String(), nullptr, &encoded);
                const QString text = TQCodePage::ToUtf16(to, bytes.constData(), bytes.size(), &decoded);
                // Both steps must succeed: bytes the second code page cannot read also leave the
                // text unchanged, so no text is replaced by a partial result.
                if (encoded && decoded)
                    value.SetString(text);
            }
        }
    } catch (...) {
        // The values converted so far stay converted.
    }
}

} // namespace tqeditors
