#include "FoldedTextIndex.h"

#include <QAbstractItemModel>
#include <utility>

namespace tqeditors {

CFoldedTextIndex::~CFoldedTextIndex() {
    for (const QMetaObject::Connection& connection : m_connections)
        QObject::disconnect(connection);
}

void CFoldedTextIndex::Watch(QAbstractItemModel* model) {
    m_pModel = model;
    const auto invalidate = [this] { Invalidate(); };
    m_connections = {
        QObject::connect(model, &QAbstractItemModel::rowsInserted, model,
                         [this](const QModelIndex&, int first, int last) {
                             if (!m_bStale)
                                 Add(first, last);
                         }),
        QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, model,
                         [this](const QModelIndex&, int first, int last) {
                             if (!m_bStale)
                                 Remove(first, last);
                         }),
        QObject::connect(model, &QAbstractItemModel::modelReset, model, invalidate),
        QObject::connect(model, &QAbstractItemModel::dataChanged, model,
                         [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                             if (roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole))
                                 Invalidate();
                         }),
        QObject::connect(model, &QObject::destroyed, model, [this] {
            m_pModel = nullptr;
            Invalidate();
        }),
    };
    Invalidate();
}

bool CFoldedTextIndex::Contains(const QString& text) const {
    if (m_bStale)
        Rebuild();
    if (m_slots.empty())
        return false;
    const QString key = text.toCaseFolded();
    const SSlot& slot = m_slots[Probe(key, qHash(key))];
    return slot.used && slot.count > 0;
}

void CFoldedTextIndex::Invalidate() {
    m_slots.clear();
    m_nUsed = 0;
    m_bStale = true;
}

size_t CFoldedTextIndex::Probe(const QString& key, size_t hash) const {
    const size_t mask = m_slots.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const SSlot& slot = m_slots[at];
        if (!slot.used || (slot.hash == hash && slot.key == key))
            return at;
    }
}

// Keeps the table at most half full, counting the texts no item holds any more until the
// next growth drops them.
void CFoldedTextIndex::Grow(size_t items) const {
    size_t size = 16;
    while (size < items * 2)
        size *= 2;
    std::vector<SSlot> old = std::exchange(m_slots, std::vector<SSlot>(size));
    m_nUsed = 0;
    for (SSlot& slot : old)
        if (slot.used && slot.count > 0) {
            SSlot& moved = m_slots[Probe(slot.key, slot.hash)];
            moved = std::move(slot);
            ++m_nUsed;
        }
}

void CFoldedTextIndex::Insert(const QString& key) const {
    if ((m_nUsed + 1) * 2 > m_slots.size())
        Grow(m_nUsed + 1);
    const size_t hash = qHash(key);
    SSlot& slot = m_slots[Probe(key, hash)];
    if (!slot.used) {
        slot = SSlot{hash, key, 0, true};
        ++m_nUsed;
    }
    ++slot.count;
}

QString CFoldedTextIndex::Folded(int row) const {
    return m_pModel->index(row, 0).data(Qt::DisplayRole).toString().toCaseFolded();
}

void CFoldedTextIndex::Add(int first, int last) const {
    for (int row = first; row <= last; ++row)
        Insert(Folded(row));
}

void CFoldedTextIndex::Remove(int first, int last) {
    if (m_slots.empty())
        return;
    for (int row = first; row <= last; ++row) {
        const QString key = Folded(row);
        SSlot& slot = m_slots[Probe(key, qHash(key))];
        if (slot.used && slot.count > 0)
            --slot.count;
    }
}

void CFoldedTextIndex::Rebuild() const {
    m_slots.clear();
    m_nUsed = 0;
    m_bStale = false;
    if (!m_pModel)
        return;
    Grow(size_t(m_pModel->rowCount()));
    Add(0, m_pModel->rowCount() - 1);
}

} // namespace tqeditors
