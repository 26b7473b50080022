/*
 * Turns the XMP tree into the rows of an outline grid. AddChildRows walks one level and hands each
 * node to the function for its kind; schemas, arrays and structs add their own row first and then
 * call AddChildRows again for what lies below them, so a parent stands directly above its
 * children. All rows go through AddRow, which stores a record under a running id and writes that
 * id into the row, the link from a grid row back to its property. Path and value filters decide on
 * the way which rows appear.
 */
#include "editors/xmp/XMPWnd.h"

#include "editors/common/EditorBitmaps.h"
#include "TQXMP.h"

#include <QHash>

namespace tqeditors {

namespace {

const std::string kIptcCore = "http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/";

// The add-row below an array's items.
const QString& AddRowName() {
    static const QString name = QStringLiteral("[*]");
    return name;
}

// Readable labels of IPTC Core property names.
const QHash<QString, QString>& IptcCoreLabels() {
    static const QHash<QString, QString> labels = {
        {QStringLiteral("CiAdrCity"), QStringLiteral("City")},
        {QStringLiteral("CiAdrCtry"), QStringLiteral("Country")},
        {QStringLiteral("CiAdrPcode"), QStringLiteral("Postal Code")},
        {QStringLiteral("CiAdrExtadr"), QStringLiteral("Address")},
        {QStringLiteral("CiAdrRegion"), QStringLiteral("State/Province")},
        {QStringLiteral("CiEmailWork"), QStringLiteral("Email(s)")},
        {QStringLiteral("CiTelWork"), QStringLiteral("Phone(s)")},
        {QStringLiteral("CiUrlWork"), QStringLiteral("Web URL(s)")},
        {QStringLiteral("CreatorContactInfo"), QStringLiteral("Creator's Contact info")},
        {QStringLiteral("CreatorJobtitle"), QStringLiteral("Creator's Jobtitle")},
        {QStringLiteral("DateCreated"), QStringLiteral("Date Created")},
        {QStringLiteral("Description"), QStringLiteral("Caption/Description")},
        {QStringLiteral("DescriptionWriter"), QStringLiteral("Caption/Description writer")},
        {QStringLiteral("IntellectualGenre"), QStringLiteral("Intellectual genre")},
        {QStringLiteral("JobID"), QStringLiteral("Job Identifier")},
        {QStringLiteral("Province-State"), QStringLiteral("Province/State")},
        {QStringLiteral("RightsUsageTerms"), QStringLiteral("Rights Usage Terms")},
        {QStringLiteral("Scene"), QStringLiteral("IPTC Scene")},
        {QStringLiteral("SubjectCode"), QStringLiteral("IPTC Subject Code")},
    };
    return labels;
}

// The text after the path's last "/", the whole path without one.
std::string LastComponent(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

QString Text(const std::string& utf8) {
    return CTQXMP::UTF82Unicode(utf8);
}

} // namespace

// The text is both what the add-row shows and the mark by which AfterEditFG and CommitEdit
// recognise an untouched cell, so all of them must take it from here.
const QString& CXMPWnd::AddRowText() {
    static const QString value = QStringLiteral("Double-click here or press <F2> to add values...");
    return value;
}

// An empty filter lets every path through. For an array or struct the verdict covers the whole
// subtree, since AddChildRows does not descend into one that fails.
bool CXMPWnd::PassesPath(const std::string& path) const {
    return m_propertyFilterUTF8.empty() || CTQXMP::FindUTF8(path, m_propertyFilterUTF8, true) >= 0;
}

// Remembers the colors of the last schema only, which is enough while consecutive nodes share a
// schema. m_colorsKnown is needed besides the comparison, because an empty schema would equal an
// m_colorsSchema that was never set.
CXMPWnd::SColors CXMPWnd::ColorsOf(const std::string& schema) {
    if (!m_colorsKnown || schema != m_colorsSchema) {
        const auto [back, text] = NamespaceColors(schema);
        m_colors = {Lighten(back, 80), Lighten(text, 80)};
        m_colorsSchema = schema;
        m_colorsKnown = true;
    }
    return m_colors;
}

// Recursion happens through the Add...Rows functions, each level with its own iterator and node.
// parentOptions are those of the node being walked; AddValueRow needs them to name language items
// and to pass on alias bits.
void CXMPWnd::AddChildRows(const std::string& schema, const std::string& path,
                           XMP_OptionBits iterOptions, XMP_OptionBits parentOptions,
                           int16_t level) {
    SXMPIterator walk(m_xmp->XMPMeta(), schema.c_str(), path.c_str(), iterOptions);
    SNode node;
    while (walk.Next(&node.schema, &node.path, &node.value, &node.options)) {
        // Kept as a copy: the recursion below may move the cache to another schema, and
        // AddArrayRows still uses these colors for its add-row after its children are done.
        const SColors colors = ColorsOf(node.schema);
        const bool passed = PassesPath(node.path);
        // Schema rows ignore the path filter, and value rows receive the verdict as an argument
        // because a value filter may overrule it.
        if (node.options & kXMP_SchemaNode)
            AddSchemaRow(node, iterOptions, level);
        else if (node.options & kXMP_PropValueIsArray) {
            if (passed)
                AddArrayRows(node, iterOptions, level, colors);
        } else if (node.options & kXMP_PropValueIsStruct) {
            if (passed)
                AddStructRows(node, iterOptions, level);
        } else
            AddValueRow(node, iterOptions, parentOptions, level, passed, colors);
    }
}

void CXMPWnd::AddSchemaRow(const SNode& node, XMP_OptionBits iterOptions, int16_t level) {
    const QString label =
        m_qualifiedNamespaces ? Text(node.schema) : CTQXMP::FullPath2FriendlyName(node.schema);
    SXMPGridRow record{node.schema, {}, {}, SXMPGridRow::RoleContainer, SXMPGridRow::KindSchema, 0};
    const int32_t row = AddRow(label, {}, std::move(record), 0);
    ColorRow(row, m_containerBack, m_containerText, true);
    // Noted before the children are added, so the entries stand in ascending row order.
    m_schemaRows.emplace_back(row, node.schema);
    AddChildRows(node.schema, {}, iterOptions, node.options, int16_t(level + 1));
}

// Adds the array's own row, then its items, then the add-row one level below the array. The
// container's record has options 0; the add-row's record is the one that carries the array's form.
void CXMPWnd::AddArrayRows(const SNode& node, XMP_OptionBits iterOptions, int16_t level,
                           const SColors& colors) {
    const bool alternative = node.options & (kXMP_PropArrayIsAlternate | kXMP_PropArrayIsAltText);
    SXMPGridRow record{node.schema, node.path, node.path, SXMPGridRow::RoleContainer,
                       alternative ? SXMPGridRow::KindAlternative : SXMPGridRow::KindArray, 0};
    const int32_t row = AddRow(Text(LastComponent(node.path)), {}, std::move(record), level);
    ColorRow(row, m_containerBack, m_containerText, true);
    AddChildRows(node.schema, node.path, iterOptions, node.options, int16_t(level + 1));
    // No row has followed the array's own, because it has no items or the filters hid them all.
    // Such an array gets no add-row.
    if (Rows() == row + 1)
        return;
    // The node's options travel with the add-row: StartEditFG reads from them whether the array is
    // a language alternative, and CommitEdit which form the appended item's array has.
    SXMPGridRow add{node.schema, node.path, node.path, SXMPGridRow::RoleAdd,
                    SXMPGridRow::KindValue, node.options};
    const int32_t addRow = AddRow(AddRowName(), AddRowText(), std::move(add), int16_t(level + 1));
    ColorRow(addRow, colors.back, Lighten(colors.text, 50), false);
    SetCellFontItalic(addRow, 1, true);
}

void CXMPWnd::AddStructRows(const SNode& node, XMP_OptionBits iterOptions, int16_t level) {
    // Schema and paths: only the schema is recorded here, so a struct's row does not lead back to
    // its path.
    SXMPGridRow record{node.schema, {}, {}, SXMPGridRow::RoleContainer, SXMPGridRow::KindStruct, 0};
    const int32_t row = AddRow(Text(LastComponent(node.path)), {}, std::move(record), level);
    ColorRow(row, m_containerBack, m_containerText, true);
    AddChildRows(node.schema, node.path, iterOptions, node.options, int16_t(level + 1));
}

// Returns the path and value of the last node that the walk below this node visits. Both are empty
// if it visits none.
std::pair<std::string, std::string> CXMPWnd::LastQualifier(const SNode& node,
                                                           XMP_OptionBits iterOptions) const {
    SXMPIterator walk(m_xmp->XMPMeta(), node.schema.c_str(), node.path.c_str(), iterOptions);
    std::string schema, path, value, lastPath, lastValue;
    while (walk.Next(&schema, &path, &value)) {
        lastPath = path;
        lastValue = value;
    }
    return {lastPath, lastValue};
}

// Works out the name, the path for the record and the formatted value, and only then applies the
// filters, because the value filter needs the formatted text. A row that fails adds nothing to the
// grid or to m_rows.
void CXMPWnd::AddValueRow(const SNode& node, XMP_OptionBits iterOptions,
                          XMP_OptionBits parentOptions, int16_t level, bool pathPassed,
                          const SColors& colors) {
    QString name;
    std::string varPath;
    const std::string last = LastComponent(node.path);
    if (node.options & kXMP_PropHasLang) {
        const auto [qualifier, language] = LastQualifier(node, iterOptions);
        // An item of a language array is named by its language alone, such as "[de]", and takes
        // the qualifier's path. Outside an array the property name stays in front: "dc:title" with
        // "de" becomes "dc:title[de]", with dc:title[?xml:lang="de"] as its path.
        if (parentOptions & kXMP_PropValueIsArray) {
            name = QStringLiteral("[%1]").arg(Text(language));
            varPath = qualifier;
        } else {
            name = QStringLiteral("%1[%2]").arg(Text(last), Text(language));
            varPath = last + "[?xml:lang=\"" + language + "\"]";
        }
    } else if (node.options & kXMP_PropHasQualifiers) {
        const auto [qualifier, value] = LastQualifier(node, iterOptions);
        name = QStringLiteral("[%1]").arg(Text(value));
        varPath = qualifier;
    } else {
        name = Text(last);
        varPath = node.path;
    }
    const QString formatted =
        CTQXMP::GetFormattedValue(Text(node.schema), Text(node.path), Text(node.value), true);
    // The value filter decides for named rows; a row without a name keeps the path's verdict.
    const bool byValue = !m_valueFilter.isEmpty() && !name.isEmpty();
    // Only the cell's text is raised to upper case, so m_valueFilter must already be in upper
    // case: "BERL" finds "Berlin", "berl" would not.
    if (!(byValue ? formatted.toUpper().contains(m_valueFilter) : pathPassed))
        return;
    // The parent's alias bits are merged in, so that an item of an aliased array gets the alias
    // marker too and CommitEdit asks for a refill after a write to it.
    SXMPGridRow record{node.schema, node.path, varPath, SXMPGridRow::RoleValue,
                       SXMPGridRow::KindValue,
                       node.options | (parentOptions & (kXMP_PropIsAlias | kXMP_PropHasAliases))};
    const bool alias = record.options & kXMP_PropIsAlias;
    // The record is copied here and not moved, because FormatValueCell still reads it.
    const int32_t row = AddRow(CleanName(name, node.schema), {}, record, level);
    ColorRow(row, colors.back, colors.text, false);
    FormatValueCell(row, record, formatted);
    if (alias) {
        static const QImage marker = LoadEditorBitmap(kAliasBitmap);
        SetCellPicture(row, 0, marker);
    }
}

// Strips the path syntax from a name: "[xml:lang='de']" loses its opening part, then the quote
// before the bracket, and ends as "[de]".
QString CXMPWnd::CleanName(const QString& name, const std::string& schema) const {
    QString cleaned = name;
    cleaned.replace(QStringLiteral("xml:lang='"), QString());
    cleaned.replace(QStringLiteral("']"), QStringLiteral("]"));
    cleaned.replace(QStringLiteral("*["), QStringLiteral("["));
    cleaned.replace(QStringLiteral("[@"), QStringLiteral("["));
    if (schema == kIptcCore && !m_qualifiedNamespaces) {
        // The iterator's names carry the schema's prefix: the label goes by the name after it.
        const QString bare = cleaned.section(u':', -1);
        // The lookup needs the exact bare name: "Iptc4xmpCore:CiAdrCity" gives "City", while an
        // indexed name such as "Iptc4xmpCore:Scene[1]" finds no label and keeps its cleaned form.
        const auto label = IptcCoreLabels().constFind(bare);
        if (label != IptcCoreLabels().constEnd())
            return *label;
    }
    return cleaned;
}

int32_t CXMPWnd::AddRow(const QString& name, const QString& value, SXMPGridRow record,
                        int16_t level) {
    // The tab separates the cells, so the name lands in column 0 and the value in column 1.
    AddItem(value.isEmpty() ? name : name + u'\t' + value);
    const int32_t row = Rows() - 1;
    // Ids only count up, so the new key belongs at the end of the map, where the hint points. The
    // row stores the id and not its own position, so the record can be found from whatever row
    // carries the id.
    const int32_t id = m_nextRowId++;
    m_rows.emplace_hint(m_rows.end(), id, std::move(record));
    SetRowData(row, id);
    SetIsSubtotal(row, true);
    SetRowOutlineLevel(row, level);
    return row;
}

void CXMPWnd::ColorRow(int32_t row, COLORREF back, COLORREF text, bool bold) {
    const int32_t last = Cols() - 1;
    SetCellBackColor(row, 0, row, last, back);
    SetCellForeColor(row, 0, row, last, text);
    if (bold)
        SetCellFontBold(row, 0, row, last, true);
}

} // namespace tqeditors
