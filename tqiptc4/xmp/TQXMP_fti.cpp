/*
 * Flattens XMP data into rows for the full-text index, with a tag, the raw value and, where it
 * differs, a display text. Rows walks the toolkit's leaf nodes and feeds them to CRowBuilder,
 * which holds back a value marked as having a language until the next node supplies it. FTIRecords
 * does this for the whole of m_meta or for one property. The static update function parses a
 * stored record into an object of its own and hands its rows to the database.
 */
#include "TQXMP.h"

#include "QDLLogfile.h"
#include "TQXMPDB.h"
#include "TQXMPTag.h"

#include <optional>

namespace {

constexpr std::string_view kLangQualifier = "/?xml:lang";

struct SLeaf {
    std::string ns;
    std::string path;
    std::string value;
};

class CRowBuilder {
public:
    explicit CRowBuilder(std::vector<SFTIRecord>& rows) : m_rows(rows) {}

    // Takes the nodes in the iterator's order: a node's qualifiers follow it, and a
    // language qualifier comes first.
    void Take(const std::string& ns, const std::string& path, const std::string& value,
              XMP_OptionBits options) {
        // Length, start and end together make sure this is the pending node's own language
        // qualifier. With "dc:title[1]" pending (11 characters), the node "dc:title[1]/?xml:lang"
        // (21, as the suffix has 10) with the value "x-default" gives the path
        // "dc:title[?xml:lang='x-default']". The tag so depends on the language, not on the item's
        // position.
        if (m_pending && path.size() == m_pending->path.size() + kLangQualifier.size() &&
            path.starts_with(m_pending->path) && path.ends_with(kLangQualifier)) {
            // An item of a language alternative: the array's path with the language.
            const size_t bracket = m_pending->path.rfind('[');
            // A path without a bracket makes rfind return npos, so substr keeps it whole and the
            // language is appended to it.
            Emit(ns, m_pending->path.substr(0, bracket) + "[?xml:lang='" + value + "']",
                 m_pending->value);
            m_pending.reset();
            return;
        }
        // Any other node means that no language followed the pending value; it goes out under its
        // own path, even if the current node gives no row.
        Flush();
        if (XMP_NodeIsSchema(options) || !XMP_PropIsSimple(options) || value.empty())
            return;
        // The language is not known yet: it arrives as the value of the following node.
        if (options & kXMP_PropHasLang)
            m_pending = SLeaf{ns, path, value};
        else
            Emit(ns, path, value);
    }

    void Flush() {
        if (m_pending)
            Emit(m_pending->ns, m_pending->path, m_pending->value);
        m_pending.reset();
    }

private:
    void Emit(const std::string& ns, const std::string& path, const std::string& value) {
        SFTIRecord row;
        row.tag = CTQXMPTag::Make(ns, path);
        row.value = value;
        // Rows of one schema come together: its URI is converted once.
        if (ns != m_ns) {
            m_ns = ns;
            m_uri = CTQXMP::UTF82Unicode(ns);
        }
        const QString raw = CTQXMP::UTF82Unicode(value);
        const QString formatted =
            CTQXMP::GetFormattedValue(m_uri, CTQXMP::UTF82Unicode(path), raw, true);
        // frmval stays unset when the display text equals the raw value, so the same text is not
        // held twice.
        if (formatted != raw)
            row.frmval = formatted.toStdString();
        m_rows.push_back(std::move(row));
    }

    // A reference to the caller's vector, which must outlive the builder.
    std::vector<SFTIRecord>& m_rows;
    std::optional<SLeaf> m_pending;
    std::string m_ns;
    QString m_uri;
};

// Leaves only: a language qualifier is a leaf and still follows its item.
std::vector<SFTIRecord> Rows(SXMPIterator& nodes, size_t expected) {
    std::vector<SFTIRecord> rows;
    // Only a reservation: more rows than expected are still taken.
    rows.reserve(expected);
    CRowBuilder builder(rows);
    std::string ns, path, value;
    XMP_OptionBits options = 0;
    while (nodes.Next(&ns, &path, &value, &options))
        builder.Take(ns, path, value, options);
    // The last node has no successor to settle it, so a value still pending would be lost without
    // this.
    builder.Flush();
    return rows;
}

} // namespace

std::vector<SFTIRecord> CTQXMP::FTIRecords() const {
    SXMPIterator nodes(m_meta, kXMP_IterJustLeafNodes);
    return Rows(nodes, 64);
}

std::vector<SFTIRecord> CTQXMP::FTIRecords(const char* ns, const char* property) const {
    SXMPIterator nodes(m_meta, ns, property, kXMP_IterJustLeafNodes);
    return Rows(nodes, 1);
}

// Returns true when there is nothing to do, that is, with no data or no store. False means that
// the packet did not parse or that the store returned a nonzero code; on a parse failure the index
// is not touched.
bool CTQXMP::ZADedierterUpdateFTI_36(SXMPRecord& record, CTQXMPDB* store, CQDLLogfile* log) {
    const int64_t size = record.data.IsOpen() ? record.data.GetFileSize() : 0;
    if (size <= 0 || !store)
        return true;
    CTQXMP xmp;
    xmp.SetLog(log);
    try {
        xmp.m_meta.ParseFromBuffer(reinterpret_cast<const char*>(record.data.GetBuffer()),
                                   XMP_StringLen(size));
    } catch (const XMP_Error& e) {
        xmp.LogParserError(e.GetErrMsg(), QStringLiteral("FTI convert XMP parser error: '%1'"));
        return false;
    }
    return store->FTISetU(record.oid, xmp.FTIRecords()) == 0;
}
