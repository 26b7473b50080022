/*
 * Packs grid rows into bytes and unpacks them on demand. Texts go in through Encode and
 * WriteLength and come out through ReadLength and Slice, so both sides must keep the same cell
 * format. A change to one cell unpacks the whole row into views and encodes it anew, while colours
 * and pictures sit in per-row vectors made on first use. ApplyOutline turns levels, node flags and
 * states into the hidden flags, and sorting moves whole rows with all they hold.
 */
#include "VSFlexGridStore.h"

#include <algorithm>

namespace {

// Reads the length in front of a cell: seven bits a byte, low bits first, the high bit
// set on every byte but the last.
qsizetype ReadLength(QByteArrayView bytes, qsizetype& at) {
    // A length of 300 is stored as 0xAC 0x02: the first byte gives 44, the second adds 2 << 7 =
    // 256. On return at stands on the cell's first byte.
    qsizetype length = 0;
    for (int shift = 0; at < bytes.size(); shift += 7) {
        const auto byte = uint8_t(bytes[at++]);
        length |= qsizetype(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            break;
    }
    return length;
}

// The bytes from at, at most length of them.
QByteArrayView Slice(QByteArrayView bytes, qsizetype at, qsizetype length) {
    return bytes.sliced(at, std::min(length, bytes.size() - at));
}

void WriteLength(QByteArray& out, qsizetype length) {
    while (length >= 0x80) {
        out += char(0x80 | (length & 0x7F));
        length >>= 7;
    }
    // The last group goes out even when it is 0, so an empty cell between two filled ones still
    // takes one byte and keeps its place.
    out += char(length);
}

} // namespace

void CVSFlexGridStore::SetRows(int rows) {
    m_rows.resize(size_t(std::max(rows, 0)));
}

void CVSFlexGridStore::SetCols(int cols) {
    const int old = m_cols;
    m_cols = std::max(cols, 0);
    if (m_cols >= old)
        return;
    // Cells cut off must not come back when the columns grow again.
    for (Row& row : m_rows) {
        // Encode has finished its new array before the assignment releases the bytes that the
        // decoded views point into.
        if (!row.cells.isEmpty())
            row.cells = Encode(Decode(row.cells, m_cols));
        if (row.colors && int(row.colors->size()) > m_cols)
            row.colors->resize(size_t(m_cols));
        if (row.pictures && int(row.pictures->size()) > m_cols)
            row.pictures->resize(size_t(m_cols));
    }
}

QByteArray CVSFlexGridStore::Encode(const std::vector<QByteArrayView>& cells) {
    // Cells a, empty, b, empty become 01 61 00 01 62: the last one is dropped, the one in the
    // middle stays as a zero length.
    size_t used = cells.size();
    while (used > 0 && cells[used - 1].isEmpty())
        --used;
    QByteArray encoded;
    for (size_t i = 0; i < used; ++i) {
        WriteLength(encoded, cells[i].size());
        encoded += cells[i];
    }
    return encoded;
}

// The views own nothing: cells must outlive them and stay unchanged while they are in use.
std::vector<QByteArrayView> CVSFlexGridStore::Decode(const QByteArray& cells, int count) {
    std::vector<QByteArrayView> out;
    out.reserve(size_t(count));
    qsizetype at = 0;
    while (int(out.size()) < count && at < cells.size()) {
        const qsizetype length = ReadLength(cells, at);
        out.push_back(Slice(cells, at, length));
        at += length;
    }
    out.resize(size_t(count));
    return out;
}

QString CVSFlexGridStore::CellOf(const QByteArray& cells, int col) {
    qsizetype at = 0;
    for (int i = 0; at < cells.size(); ++i) {
        const qsizetype length = ReadLength(cells, at);
        // Cells before col are skipped by their lengths alone, and a column past the last stored
        // one falls out of the loop to a null string.
        if (i == col)
            return QString::fromUtf8(Slice(cells, at, length));
        at += length;
    }
    return {};
}

QString CVSFlexGridStore::Text(int row, int col) const {
    return CellOf(m_rows[size_t(row)].cells, col);
}

void CVSFlexGridStore::SetText(int row, int col, QStringView text) {
    QByteArray& cells = m_rows[size_t(row)].cells;
    if (cells.isEmpty() && text.isEmpty())
        return;
    std::vector<QByteArrayView> parts = Decode(cells, m_cols);
    const QByteArray bytes = text.toUtf8();
    parts[size_t(col)] = bytes;
    cells = Encode(parts);
}

CVSFlexGridStore::CellColors CVSFlexGridStore::Colors(int row, int col) const {
    const auto& colors = m_rows[size_t(row)].colors;
    // The vector can be shorter than the grid is wide, because added columns do not lengthen it;
    // ColorsFor does that when such a column is written.
    if (!colors || col >= int(colors->size()))
        return {};
    return (*colors)[size_t(col)];
}

CVSFlexGridStore::CellColors& CVSFlexGridStore::ColorsFor(int row, int col) {
    auto& colors = m_rows[size_t(row)].colors;
    if (!colors)
        colors = std::make_unique<std::vector<CellColors>>();
    if (col >= int(colors->size()))
        colors->resize(size_t(m_cols));
    return (*colors)[size_t(col)];
}

void CVSFlexGridStore::SetBackColor(int row, int col, COLORREF colour) {
    // A default colour for a cell that already has it is not written, so that resetting plain rows
    // allocates nothing.
    if (colour != 0 || Colors(row, col).back != 0)
        ColorsFor(row, col).back = colour;
}

void CVSFlexGridStore::SetForeColor(int row, int col, COLORREF colour) {
    if (colour != 0 || Colors(row, col).fore != 0)
        ColorsFor(row, col).fore = colour;
}

void CVSFlexGridStore::SetFont(int row, int col, uint8_t style, bool on) {
    const uint8_t font = Colors(row, col).font;
    const uint8_t changed = on ? uint8_t(font | style) : uint8_t(font & ~style);
    if (changed != font)
        ColorsFor(row, col).font = changed;
}

QImage CVSFlexGridStore::Picture(int row, int col) const {
    const auto& pictures = m_rows[size_t(row)].pictures;
    if (!pictures || col >= int(pictures->size()))
        return {};
    return (*pictures)[size_t(col)];
}

void CVSFlexGridStore::SetPicture(int row, int col, const QImage& picture) {
    auto& pictures = m_rows[size_t(row)].pictures;
    if (!pictures) {
        if (picture.isNull())
            return;
        pictures = std::make_unique<std::vector<QImage>>();
    }
    if (col >= int(pictures->size()))
        pictures->resize(size_t(m_cols));
    (*pictures)[size_t(col)] = picture;
}

int CVSFlexGridStore::ParentNode(int row) const {
    const int level = OutlineLevel(row);
    for (int above = row - 1; above >= 0; --above) {
        if (m_rows[size_t(above)].node && OutlineLevel(above) < level)
            return above;
    }
    return -1;
}

bool CVSFlexGridStore::HasChildren(int row) const {
    return row + 1 < Rows() && OutlineLevel(row + 1) > OutlineLevel(row);
}

int CVSFlexGridStore::SubtreeEnd(int row) const {
    // With levels 1, 2, 3, 2, 1 and row 0 this gives 4, the first row no deeper than the start.
    const int level = OutlineLevel(row);
    int end = row + 1;
    while (end < Rows() && OutlineLevel(end) > level)
        ++end;
    return end;
}

void CVSFlexGridStore::ApplyOutline(int first, int end) {
    // Rows deeper than the level of the collapsed node last met are hidden, until a row
    // at that level or above ends its subtree.
    constexpr int kNone = 1 << 20;
    int hideBelow = kNone;
    for (int row = first; row < end; ++row) {
        Row& at = m_rows[size_t(row)];
        // A collapsed node at level 0 followed by levels 1, 2, 0 hides the first two of these; the
        // last meets 0 <= 0, lifts the limit and shows. A node that is itself hidden never sets
        // the limit, so the outer one stays in force.
        if (at.level <= hideBelow)
            hideBelow = kNone;
        at.hidden = at.level > hideBelow;
        if (!at.hidden && at.node && at.state != 0)
            hideBelow = at.level;
    }
}

void CVSFlexGridStore::InsertRow(int row, QStringView text) {
    // The whole line is converted at once; its cells are then found in the bytes, where
    // a tab is a tab byte.
    const QByteArray line = text.toUtf8();
    std::vector<QByteArrayView> parts;
    parts.reserve(size_t(m_cols));
    // With two columns, a, tab, tab, b gives the cells a and empty: parts past the last column are
    // dropped.
    for (qsizetype at = 0; int(parts.size()) < m_cols;) {
        const qsizetype tab = line.indexOf('\t', at);
        parts.push_back(Slice(line, at, (tab < 0 ? line.size() : tab) - at));
        if (tab < 0)
            break;
        at = tab + 1;
    }
    Row added;
    added.cells = Encode(parts);
    m_rows.insert(m_rows.begin() + row, std::move(added));
}

void CVSFlexGridStore::RemoveRow(int row) {
    m_rows.erase(m_rows.begin() + row);
}

void CVSFlexGridStore::ClearFrom(int row, int col) {
    for (size_t r = size_t(row); r < m_rows.size(); ++r) {
        Row& at = m_rows[r];
        if (col == 0) {
            at.cells.clear();
            at.colors.reset();
            at.pictures.reset();
            continue;
        }
        if (!at.cells.isEmpty()) {
            // Decoding just the first col cells is what cuts the row; its row data and outline
            // place are left alone.
            const std::vector<QByteArrayView> parts = Decode(at.cells, col);
            at.cells = Encode(parts);
        }
        if (at.colors && int(at.colors->size()) > col)
            std::fill(at.colors->begin() + col, at.colors->end(), CellColors{});
        if (at.pictures && int(at.pictures->size()) > col)
            std::fill(at.pictures->begin() + col, at.pictures->end(), QImage());
    }
}

void CVSFlexGridStore::SortRows(int first, int col, bool descending) {
    // Numbers come first, by value, then texts without regard to case: one order for
    // every pair, as the sort needs.
    const auto less = [col](const Row& a, const Row& b) {
        const QString left = CellOf(a.cells, col);
        const QString right = CellOf(b.cells, col);
        bool leftNumber = false;
        bool rightNumber = false;
        const double x = left.toDouble(&leftNumber);
        const double y = right.toDouble(&rightNumber);
        // An empty text is no number, so it sorts after the numbers and before the other texts.
        if (leftNumber != rightNumber)
            return leftNumber;
        if (leftNumber)
            return x < y;
        return left.compare(right, Qt::CaseInsensitive) < 0;
    };
    const auto begin = m_rows.begin() + std::min(first, Rows());
    // Swapping the arguments, rather than reversing an ascending result, keeps equal rows in their
    // order; it also puts the texts before the numbers.
    if (descending)
        std::stable_sort(begin, m_rows.end(),
                         [&less](const Row& a, const Row& b) { return less(b, a); });
    else
        std::stable_sort(begin, m_rows.end(), less);
}
