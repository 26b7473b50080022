#include "editors/xmp/XMPWnd.h"

#include "TQException.h"
#include "TQProfile.h"
#include "TQXMP.h"
#include "WaitCursor.h"
#include "XMP_Error.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPalette>
#include <QResizeEvent>
#include <exception>

namespace tqeditors {

namespace {

const QString& Section() {
    static const QString section = QString::fromUtf16(CXMPWnd::kSection);
    return section;
}

// Below this many twips a stored width of the name column is not restored.
constexpr int kLeastSplitter = 20;
// Pixels the automatic column width stays short of the grid's width.
constexpr int kSizingMargin = 20;

} // namespace

CXMPWnd::CXMPWnd()
    : m_greyBack(RGB(QApplication::palette().color(QPalette::Base).red(),
                     QApplication::palette().color(QPalette::Base).green(),
                     QApplication::palette().color(QPalette::Base).blue())) {
    SetEventSink(this);
}

CXMPWnd::~CXMPWnd() {
    SetEventSink(nullptr);
}

bool CXMPWnd::Create(const QString& windowName, uint32_t style, const QRect& rect, QWidget* parent,
                     uint32_t id) {
    // WS_VISIBLE
    constexpr uint32_t kVisible = 0x10000000;
    setParent(parent);
    setObjectName(windowName);
    setProperty("TQCtrlId", id);
    setGeometry(rect);
    Configure();
    SetAutoSizeBound(rect.width() - kSizingMargin);
    const int splitter = CTQProfile::GetInt(Section(), QStringLiteral("SPos"), 0);
    if (splitter > kLeastSplitter)
        SetColWidth(0, splitter);
    CTQProfile::WriteInt(QString::fromUtf16(kSortSection), QStringLiteral("AutoSort"), 1);
    if (style & kVisible)
        show();
    return true;
}

void CXMPWnd::Configure() {
    SetRows(1);
    SetFixedRows(1);
    SetFixedCols(0);
    SetCols(2);
    SetTextMatrix(0, 0, QString());
    SetTextMatrix(0, 1, QString());
    SetFontName(QStringLiteral("MS Shell Dlg 2"));
    // Cells are edited in place where StartEdit allows it, and Tab moves inside the grid
    // instead of leaving it.
    SetEditable(flexEDKbdMouse);
    static_cast<QAbstractItemView*>(View())->setTabKeyNavigation(true);
}

void CXMPWnd::SetAutoSizeBound(int widthPixels) {
    SetColWidthMax(widthPixels * TwipsPerPixelX());
}

void CXMPWnd::resizeEvent(QResizeEvent* event) {
    CVSFlexGrid::resizeEvent(event);
    SetAutoSizeBound(std::max(event->size().width() - kSizingMargin, kLeastSplitter));
}

void CXMPWnd::Fill(CTQXMP* xmp, bool qualifiedNamespaces, bool includeAliases,
                   const QString& propertyFilter, const QString& valueFilter, bool keepPosition) {
    m_modified = false;
    m_includeAliases = includeAliases;
    m_propertyFilter = propertyFilter.trimmed().toUpper();
    m_valueFilter = valueFilter.trimmed().toUpper();
    m_propertyFilterUTF8 = CTQXMP::ToUTF8(m_propertyFilter);
    LoadRows(xmp, qualifiedNamespaces, keepPosition);
}

void CXMPWnd::LoadRows(CTQXMP* xmp, bool qualifiedNamespaces, bool keepPosition) {
    const CWaitCursor wait;
    SetRedraw(false);
    const int32_t top = keepPosition ? TopRow() : -1;
    m_xmp = xmp;
    m_qualifiedNamespaces = qualifiedNamespaces;
    // A fill that fails shows the rows it made before the failure, without a message.
    try {
        bool added = false;
        FillRows(added);
        if (added)
            ApplyLayout();
        SetCol(1);
    } catch (const XMP_Error&) {
    } catch (const CTQException&) {
    } catch (const std::exception&) {
    }
    if (top >= 0 && Rows() > FixedRows()) {
        const int32_t last = std::min(top, Rows() - 1);
        SetTopRow(last);
        Select(last, 0, last, Cols() - 1);
        ShowCell(last, 0);
    }
    SetRedraw(true);
}

void CXMPWnd::FillRows(bool& added) {
    SetRows(1);
    m_nextRowId = kFirstRowId;
    m_rows.clear();
    m_schemaRows.clear();
    m_colorsKnown = false;
    SetHeaders();
    if (!m_xmp)
        return;
    const XMP_OptionBits options =
        kXMP_IterJustChildren | (m_includeAliases ? XMP_OptionBits(kXMP_IterIncludeAliases) : 0U);
    AddChildRows({}, {}, options, 0, 0);
    added = Rows() > FixedRows();
}

void CXMPWnd::SetHeaders() {
    // "Filtered" in white on blue over each column whose filter is set.
    constexpr COLORREF kWhite = 0xFFFFFF;
    constexpr COLORREF kBlue = 0xFF0000;
    const bool filtered[] = {!m_propertyFilter.isEmpty(), !m_valueFilter.isEmpty()};
    for (int32_t col = 0; col < 2; ++col) {
        SetTextMatrix(0, col, filtered[col] ? QStringLiteral("Filtered") : QString());
        SetCellForeColor(0, col, filtered[col] ? kWhite : 0);
        SetCellBackColor(0, col, filtered[col] ? kBlue : 0);
    }
}

void CXMPWnd::ApplyLayout() {
    Outline(-1);
    SetAutoSizeMode(flexAutoSizeColWidth);
    AutoSize(0, Cols() - 1);
    Outline(-1);
    const int splitter = CTQProfile::GetInt(Section(), QStringLiteral("SPos"), 0);
    if (splitter > kLeastSplitter)
        SetColWidth(0, splitter);
    SetAutoSizeMode(flexAutoSizeRowHeight);
    AutoSize(0, Cols() - 1);
    RestoreOutlineStates();
}

void CXMPWnd::RestoreOutlineStates() {
    for (const auto& [row, uri] : m_schemaRows) {
        const int stored = CTQProfile::GetInt(Section(), OutlineStateName(uri), 0);
        // A value no node state has (a damaged profile) leaves the schema expanded.
        const bool known = stored >= flexOutlineExpanded && stored <= flexOutlineCollapsed;
        SetIsCollapsed(row, known ? stored : int(flexOutlineExpanded));
        SetIsSubtotal(row, true);
    }
}

SXMPGridRow* CXMPWnd::FindRowRecord(int32_t row) {
    const int64_t id = RowData(row);
    if (id == 0)
        return nullptr;
    const auto found = m_rows.find(int32_t(id));
    return found == m_rows.end() ? nullptr : &found->second;
}

SXMPGridRow* CXMPWnd::FindRowRecord(int32_t row, SBounded) {
    if (row < 0 || row >= Rows())
        return nullptr;
    return FindRowRecord(row);
}

SXMPGridRow* CXMPWnd::FindParentRecord(int32_t row) {
    int32_t parent = GetNodeRow(row, flexNTParent);
    if (parent == 0)
        parent = row;
    return FindRowRecord(parent, Bounded);
}

QString CXMPWnd::OutlineStateName(const std::string& uri) {
    const QString text = CTQXMP::UTF82Unicode(uri);
    QString name;
    name.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'%' || c == u'/' || c == u'\\')
            name += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            name += c;
    }
    return name;
}

void CXMPWnd::AfterUserResizeFG(int32_t, int32_t col) {
    if (col == 0)
        CTQProfile::WriteInt(Section(), QStringLiteral("SPos"), ColWidth(0));
    SetAutoSizeMode(flexAutoSizeRowHeight);
    AutoSize(0, Cols() - 1);
}

void CXMPWnd::AfterCollapseFG(int32_t row, int16_t state) {
    if (const SXMPGridRow* record = FindRowRecord(row, Bounded))
        CTQProfile::WriteInt(Section(), OutlineStateName(record->schema), state);
}

} // namespace tqeditors
