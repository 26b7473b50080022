// Editing in the XMP grid: which cells open an editor, with which list of values, and
// what a committed edit writes into the data.
#include "editors/xmp/XMPWnd.h"

#include "TQException.h"
#include "TQIPTC.h"
#include "TQXMP.h"
#include "XMP_Error.h"
#include "editors/xmp/XMPPropertyTraits.h"

namespace tqeditors {

namespace {

const std::string kTIFF = "http://ns.adobe.com/tiff/1.0/";
const std::string kBasic = "http://ns.adobe.com/xap/1.0/";

// The caret goes behind the text: a start past its end stops there.
constexpr int32_t kCaretAtEnd = 1000000000;

// GetNamespacePrefix yields the registered prefix with its colon, so for the TIFF schema "tiff:" +
// "Orientation" has to equal the whole path. A nested path does not match, and neither does a
// schema without a registered prefix.
bool IsPrefixed(const std::string& schema, const std::string& path, const char* name) {
    std::string prefix;
    return SXMPMeta::GetNamespacePrefix(schema.c_str(), &prefix) && path == prefix + name;
}

// "|" and then "|" before each value: a typed text or one of the values, after an empty one.
QString TypedOrChosen(const QList<CTQProperty>& values) {
    QString list = QStringLiteral("|");
    for (const CTQProperty& value : values)
        list += u'|' + value.Text();
    return list;
}

bool IsAddRow(const SXMPGridRow& record) {
    return record.role & 1;
}

} // namespace

const QString& CXMPWnd::OrientationList() {
    static const QString list = QStringLiteral(
        "#1;top/left (1, Normal Orientation)|#2;top/right (2)|#3;bottom/right (3)|"
        "#4;bottom/left (4)|#5;left/top (5)|#6;right/top (6)|#7;right/bottom (7)|#8;left/bottom (8)");
    return list;
}

const QString& CXMPWnd::RatingList() {
    static const QString list = QStringLiteral("#0;None|#1;1|#2;2|#3;3|#4;4|#5;5");
    return list;
}

// These entries carry no "#n;" data part, unlike those of the other two fixed lists. CommitEdit
// takes an entry's own text when ComboData gives a null string.
const QString& CXMPWnd::LabelList() {
    static const QString list = QStringLiteral("Red|Yellow|Green|Blue|Purple");
    return list;
}

// The three fixed lists win over the traits, and a traits valueList wins over a userList. An empty
// result means that the cell is edited as plain text. That is also the outcome when there are no
// traits, no m_iptc or the lookup in m_iptc fails.
QString CXMPWnd::ValueListFor(const SXMPGridRow& record) const {
    if (record.schema == kTIFF && IsPrefixed(record.schema, record.path, "Orientation"))
        return OrientationList();
    if (record.schema == kBasic && IsPrefixed(record.schema, record.path, "Rating"))
        return RatingList();
    if (record.schema == kBasic && IsPrefixed(record.schema, record.path, "Label"))
        return LabelList();
    const SXMPPropertyTraits* traits = SXMPPropertyTraits::ForEdit(record.schema, record.path);
    if (!traits || !m_iptc)
        return {};
    if (traits->valueList != 0) {
        CTQIPTCINI::STagInfo tag;
        return m_iptc->GetDescriptor(traits->valueList, tag) ? TypedOrChosen(tag.VALUES) : QString();
    }
    if (traits->userList != 0) {
        QList<CTQProperty> list;
        return m_iptc->GetUserList(traits->userList, list) ? TypedOrChosen(list) : QString();
    }
    return {};
}

void CXMPWnd::SetupValueList(const SXMPGridRow& record) {
    // The previous row's list goes before the new one is looked up, so it cannot stay behind if
    // ValueListFor throws.
    SetComboList(QString());
    SetComboList(ValueListFor(record));
}

// The edit is refused from the first line on, and only the last step allows it, so each early
// return leaves the cell closed. An editor opens only in column 1 of a value row whose property
// the traits call editable.
void CXMPWnd::StartEditFG(int32_t row, int32_t col, int32_t* cancel) {
    *cancel = 1;
    const SXMPGridRow* record = FindRowRecord(row, Bounded);
    if (!record || record->kind != SXMPGridRow::KindValue || col != 1)
        return;
    // A language alternative gets its items through the language dialog, also where its
    // values are not edited in place.
    if (IsAddRow(*record) && (record->options & kXMP_PropArrayIsAltText)) {
        m_editStarted = true;
        OnAddLanguage();
        return;
    }
    if (!SXMPPropertyTraits::IsEditable(record->schema, record->path))
        return;
    *cancel = 0;
    // AfterEditFG drops any edit for which this flag is not set.
    m_editStarted = true;
    SetupValueList(*record);
    SetEditSelStart(kCaretAtEnd);
}

void CXMPWnd::ValidateEditFG(int32_t row, int32_t, int32_t* cancel) {
    try {
        *cancel = FindRowRecord(row) ? 0 : 1;
    } catch (const CTQException&) {
        *cancel = 1;
    }
}

// Commits first and lays the grid out afterwards. An untouched add-row, an edit that StartEditFG
// did not start and a CTQException all leave before the layout steps.
void CXMPWnd::AfterEditFG(int32_t row, int32_t col) {
    bool refill = false;
    try {
        if (TextMatrix(row, col) == AddRowText() || !m_editStarted)
            return;
        // Cleared before the commit, so a further call does nothing until StartEditFG sets the
        // flag again.
        m_editStarted = false;
        if (const SXMPGridRow* record = FindRowRecord(row))
            refill = CommitEdit(*record);
    } catch (const CTQException&) {
        return;
    }
    SetComboList(QString());
    SetAutoSizeMode(flexAutoSizeRowHeight);
    AutoSize(0, Cols() - 1);
    // With aliases listed, one value can show in more than one row, so the rows are rebuilt even
    // if CommitEdit did not ask for it.
    if (m_includeAliases || refill)
        Refill(row, 1);
}

// Three sources are told apart in this order: a list entry or an emptied cell, the add-row's
// invitation, and typed text. The result tells AfterEditFG whether to refill the grid, while
// m_modified records that the data was written.
bool CXMPWnd::CommitEdit(const SXMPGridRow& record) {
    const QString text = EditText();
    const int32_t chosen = ComboIndex();
    // An add-row's record holds all option bits of its array node. AppendArrayItem accepts only
    // the bits that describe the array's form, so the others are masked out.
    const auto arrayOptions = XMP_OptionBits(record.options & kXMP_PropArrayFormMask);
    bool changed = false;
    try {
        if (chosen >= 0 || text.isEmpty()) {
            const QString data = ComboData(chosen);
            // An entry's data goes before its visible text: if the combo returns "6" as the data
            // of "#6;right/top (6)", then "6" is stored and not the label. With no entry chosen,
            // the text was empty and an empty value is written.
            const QString chosenText = data.isNull() ? ComboItem(chosen) : data;
            const std::string value = CTQXMP::ToUTF8(chosen < 0 ? QString() : chosenText);
            if (IsAddRow(record))
                AppendItem(record.schema, record.path, arrayOptions, value);
            else
                m_xmp->SetField(record.schema, record.path, value);
            m_modified = changed = true;
        } else if (text == AddRowText()) {
            // The add-row's untouched invitation writes nothing.
        } else if (IsAddRow(record)) {
            const bool alternatives =
                record.options & (kXMP_PropArrayIsAlternate | kXMP_PropArrayIsAltText);
            if (!alternatives) {
                // An ordered array is described as an rdf:Seq and any other as an rdf:Bag.
                const XMP_OptionBits options =
                    (record.options & kXMP_PropArrayIsOrdered)
                        ? XMP_OptionBits(kXMP_PropValueIsArray | kXMP_PropArrayIsOrdered)
                        : XMP_OptionBits(kXMP_PropValueIsArray);
                AppendItem(record.schema, record.path, options, CTQXMP::ToUTF8(text));
            }
            m_modified = changed = true;
        } else {
            std::string before;
            changed = m_xmp->GetField(record.schema, record.path, before) != 0;
            m_xmp->SetField(record.schema, record.path, CTQXMP::ToUTF8(text));
            // An alias and its base share one value, so a write to either can make another row
            // stale. For items of an aliased array the bits come from the parent, which
            // AddValueRow merges into the record.
            changed = changed || (record.options & (kXMP_PropIsAlias | kXMP_PropHasAliases));
            m_modified = true;
        }
    } catch (const XMP_Error&) {
    }
    return changed;
}

void CXMPWnd::AppendItem(const std::string& schema, const std::string& path,
                         XMP_OptionBits arrayOptions, const std::string& value) {
    // The path names the array and not an item. Item options of 0 append a simple value, and an
    // XMP_Error ends in CommitEdit's catch.
    m_xmp->XMPMeta().AppendArrayItem(schema.c_str(), path.c_str(), arrayOptions, value.c_str(), 0);
}

void CXMPWnd::Refill(int32_t row, int32_t col) {
    // Read before LoadRows rebuilds the rows, so that the view can return to the same place.
    const int32_t top = TopRow();
    LoadRows(m_xmp, m_qualifiedNamespaces, false);
    if (Rows() <= FixedRows())
        return;
    SetTopRow(std::min(top, Rows() - 1));
    // The rebuilt grid may be shorter: with 1 fixed row and 12 rows in all, row 15 becomes 11 and
    // row 0 becomes 1. The return above guarantees that the lower bound does not exceed the upper
    // one, which std::clamp requires.
    const int32_t target = std::clamp(row, FixedRows(), Rows() - 1);
    Select(target, col, target, col);
    ShowCell(target, 0);
}

} // namespace tqeditors
