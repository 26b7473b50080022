#pragma once

#include "TQWinDefs.h"
#include "VSFlexGrid.h"
#include "VSFlexGridEvents.h"
#include "editors/xmp/XMPGridRow.h"
#include "XMP_Const.h"

#include <QRect>
#include <QString>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CIPTC;
class CTQXMP;

namespace tqeditors {

// The XMP editor's property grid: the packet of one CTQXMP shown as an outline, one row for
// each schema, array, structure and value, the name in column 0 and the formatted value in
// column 1. Every data row carries a row id as its row data, the key of its record in
// RowRecords(). Rows are filtered by path and by value, coloured by namespace, and the width of
// the name column and the collapsed state of each schema are kept in the profile. The
// grid changes only the CTQXMP it is given.
class CXMPWnd : public CVSFlexGrid, public CVSFlexGridEvents {
public:
    // The profile section and values of the grid.
    static constexpr char16_t kSection[] = u"Settings\\XMPDlg";
    static constexpr char16_t kSortSection[] = u"Settings\\XMP";
    // The alias marker's bitmap.
    static constexpr uint32_t kAliasBitmap = 20028;
    // The first row id of every fill.
    static constexpr int32_t kFirstRowId = 10000;
    // Picks FindRowRecord's variant that first checks that the row is in the grid.
    struct SBounded {};
    static constexpr SBounded Bounded{};

    CXMPWnd();
    ~CXMPWnd() override;

    void SetIPTC(CIPTC* iptc) { m_iptc = iptc; }
    CIPTC* IPTC() const { return m_iptc; }
    // Makes the grid a child of parent at rect (pixels) with its id and sets it up.
    virtual bool Create(const QString& windowName, uint32_t style, const QRect& rect,
                        QWidget* parent, uint32_t id);
    // Shows xmp: both filters trimmed and upper-cased; keepPosition keeps the top row.
    void Fill(CTQXMP* xmp, bool qualifiedNamespaces, bool includeAliases,
              const QString& propertyFilter, const QString& valueFilter, bool keepPosition);
    bool& ModifiedFlag() { return m_modified; }

    // Rebuilds the rows of xmp.
    void LoadRows(CTQXMP* xmp, bool qualifiedNamespaces, bool keepPosition);
    // The record of a grid row: null for a row without row data or with an id not in
    // RowRecords(). The plain variant takes the grid's word for the row (a row outside it
    // throws); the bounded one answers null for it.
    SXMPGridRow* FindRowRecord(int32_t row);
    SXMPGridRow* FindRowRecord(int32_t row, SBounded);
    // The record of the row's parent node, or of the row itself when it has none.
    SXMPGridRow* FindParentRecord(int32_t row);

    const std::map<int32_t, SXMPGridRow>& RowRecords() const { return m_rows; }
    CTQXMP* XMP() const { return m_xmp; }
    const QString& PropertyFilter() const { return m_propertyFilter; }
    const QString& ValueFilter() const { return m_valueFilter; }

    // A colour moved towards white by n of 255 in each channel, rounded.
    static COLORREF Lighten(COLORREF colour, int n);
    // The background and text colour of a namespace before lightening: the table's for a
    // known schema, the system window colours for any other.
    static std::pair<COLORREF, COLORREF> NamespaceColors(const std::string& uri);
    // The profile value name under which a schema's outline state is kept: the URI with
    // "%", "/" and "\" percent-encoded, since the profile nests groups at those.
    static QString OutlineStateName(const std::string& uri);

    // The grid's events.
    void AfterUserResizeFG(int32_t row, int32_t col) override;
    void AfterCollapseFG(int32_t row, int16_t state) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct SNode {
        std::string schema;
        std::string path;
        std::string value;
        XMP_OptionBits options = 0;
    };
    struct SColors {
        COLORREF back = 0;
        COLORREF text = 0;
    };

    void Configure();
    void FillRows(bool& added);
    void SetHeaders();
    void AddChildRows(const std::string& schema, const std::string& path,
                      XMP_OptionBits iterOptions, XMP_OptionBits parentOptions, int16_t level);
    void AddSchemaRow(const SNode& node, XMP_OptionBits iterOptions, int16_t level);
    void AddArrayRows(const SNode& node, XMP_OptionBits iterOptions, int16_t level,
                      const SColors& colors);
    void AddStructRows(const SNode& node, XMP_OptionBits iterOptions, int16_t level);
    void AddValueRow(const SNode& node, XMP_OptionBits iterOptions, XMP_OptionBits parentOptions,
                     int16_t level, bool pathPassed, const SColors& colors);
    // Appends a row with its record, its row data and its place in the outline.
    int32_t AddRow(const QString& name, const QString& value, SXMPGridRow record, int16_t level);
    void ColorRow(int32_t row, COLORREF back, COLORREF text, bool bold);
    void FormatValueCell(int32_t row, const SXMPGridRow& record, const QString& formatted);
    void RestoreOutlineStates();
    void ApplyLayout();
    void SetAutoSizeBound(int widthPixels);
    bool PassesPath(const std::string& path) const;
    SColors ColorsOf(const std::string& schema);
    // The last qualifier below a node: its path and value.
    std::pair<std::string, std::string> LastQualifier(const SNode& node, XMP_OptionBits iterOptions) const;
    QString CleanName(const QString& name, const std::string& schema) const;

    CIPTC* m_iptc = nullptr;
    CTQXMP* m_xmp = nullptr;
    bool m_qualifiedNamespaces = false;
    COLORREF m_containerText = 0x010101;
    COLORREF m_containerBack = 0xF0F0F0;
    COLORREF m_greyText = 0x808080;
    COLORREF m_greyBack;
    int32_t m_nextRowId = kFirstRowId;
    bool m_modified = false;
    QString m_propertyFilter;
    QString m_valueFilter;
    bool m_includeAliases = true;
    std::map<int32_t, SXMPGridRow> m_rows;
    // The schema rows of the last fill, whose outline states the profile keeps.
    std::vector<std::pair<int32_t, std::string>> m_schemaRows;
    // The property filter in UTF-8 for the path comparisons, and the colours of the schema
    // met last: nodes come schema by schema.
    std::string m_propertyFilterUTF8;
    std::string m_colorsSchema;
    SColors m_colors;
    bool m_colorsKnown = false;
};

} // namespace tqeditors
