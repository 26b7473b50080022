#include "VSFlexGridStore.h"

#include <algorithm>

namespace {

// A cell's length takes one character; longer cells mark it and take two more.
constexpr char16_t kLongCell = 0xFFFF;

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
        if (!row.cells.isEmpty())
            row.cells = Encode(Decode(row.cells, m_cols));
        if (row.colors && int(row.colors->size()) > m_cols)
            row.colors->resize(size_t(m_cols));
    }
}

QString CVSFlexGridStore::Encode(const std::vector<QStringView>& cells) {
    size_t used = cells.size();
    while (used > 0 && cells[used - 1].isEmpty())
        --used;
    QString encoded;
    for (size_t i = 0; i < used; ++i) {
        const auto length = uint32_t(cells[i].size());
        if (length < kLongCell) {
            encoded += QChar(char16_t(length));
        } else {
            encoded += QChar(kLongCell);
            encoded += QChar(char16_t(length >> 16));
            encoded += QChar(char16_t(length & 0xFFFF));
        }
        encoded += cells[i];
    }
    return encoded;
}

std::vector<QStringView> CVSFlexGridStore::Decode(const QString& cells, int count) {
    std::vector<QStringView> out;
    out.reserve(size_t(count));
    qsizetype at = 0;
    while (int(out.size()) < count && at < cells.size()) {
        qsizetype length = cells[at++].unicode();
        if (length == kLongCell) {
            length = qsizetype(cells[at].unicode()) << 16 | cells[at + 1].unicode();
            at += 2;
        }
        out.push_back(QStringView(cells).mid(at, length));
        at += length;
    }
    out.resize(size_t(count));
    return out;
}

QString CVSFlexGridStore::CellOf(const QString& cells, int col) {
    if (cells.isEmpty())
        return {};
    return Decode(cells, col + 1)[size_t(col)].toString();
}

QString CVSFlexGridStore::Text(int row, int col) const {
    return CellOf(m_rows[size_t(row)].cells, col);
}

void CVSFlexGridStore::SetText(int row, int col, QStringView text) {
    QString& cells = m_rows[size_t(row)].cells;
    if (cells.isEmpty() && text.isEmpty())
        return;
    std::vector<QStringView> parts = Decode(cells, m_cols);
    const QString copy = text.toString();
    parts[size_t(col)] = copy;
    cells = Encode(parts);
}

CVSFlexGridStore::CellColors CVSFlexGridStore::Colors(int row, int col) const {
    const auto& colors = m_rows[size_t(row)].colors;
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
    if (colour != 0 || Colors(row, col).back != 0)
        ColorsFor(row, col).back = colour;
}

void CVSFlexGridStore::SetForeColor(int row, int col, COLORREF colour) {
    if (colour != 0 || Colors(row, col).fore != 0)
        ColorsFor(row, col).fore = colour;
}

void CVSFlexGridStore::InsertRow(int row, QStringView text) {
    std::vector<QStringView> parts;
    parts.reserve(size_t(m_cols));
    for (QStringView part : text.tokenize(u'\t')) {
        if (int(parts.size()) == m_cols)
            break;
        parts.push_back(part);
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
            continue;
        }
        if (!at.cells.isEmpty()) {
            std::vector<QStringView> parts = Decode(at.cells, col);
            at.cells = Encode(parts);
        }
        if (at.colors && int(at.colors->size()) > col)
            std::fill(at.colors->begin() + col, at.colors->end(), CellColors{});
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
        if (leftNumber != rightNumber)
            return leftNumber;
        if (leftNumber)
            return x < y;
        return left.compare(right, Qt::CaseInsensitive) < 0;
    };
    const auto begin = m_rows.begin() + std::min(first, Rows());
    if (descending)
        std::stable_sort(begin, m_rows.end(),
                         [&less](const Row& a, const Row& b) { return less(b, a); });
    else
        std::stable_sort(begin, m_rows.end(), less);
}
