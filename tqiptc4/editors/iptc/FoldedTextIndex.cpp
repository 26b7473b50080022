#include "FoldedTextIndex.h"

#include <QAbstractItemModel>

namespace tqeditors {

CFoldedTextIndex::~CFoldedTextIndex() {
    for (const QMetaObject::Connection& connection : m_connections)
        QObject::disconnect(connection);
}

void CFoldedTextIndex::Watch(QAbstractItemModel* model) {
    m_pModel = model;
    const auto rebuild = [this] { Rebuild(); };
    m_connections = {
        QObject::connect(model, &QAbstractItemModel::rowsInserted, model,
                         [this](const QModelIndex&, int first, int last) { Add(first, last); }),
        QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, model,
                         [this](const QModelIndex&, int first, int last) { Remove(first, last); }),
        QObject::connect(model, &QAbstractItemModel::modelReset, model, rebuild),
        QObject::connect(model, &QAbstractItemModel::dataChanged, model,
                         [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                             if (roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole))
                                 Rebuild();
                         }),
        QObject::connect(model, &QObject::destroyed, model, [this] {
            m_pModel = nullptr;
            m_counts.clear();
        }),
    };
    Rebuild();
}

bool CFoldedTextIndex::Contains(const QString& text) const {
    return m_counts.count(text.toCaseFolded()) != 0;
}

QString CFoldedTextIndex::Folded(int row) const {
    return m_pModel->index(row, 0).data(Qt::DisplayRole).toString().toCaseFolded();
}

void CFoldedTextIndex::Add(int first, int last) {
    for (int row = first; row <= last; ++row)
        ++m_counts[Folded(row)];
}

void CFoldedTextIndex::Remove(int first, int last) {
    for (int row = first; row <= last; ++row) {
        const auto found = m_counts.find(Folded(row));
        if (found != m_counts.end() && --found->second == 0)
            m_counts.erase(found);
    }
}

void CFoldedTextIndex::Rebuild() {
    m_counts.clear();
    if (m_pModel)
        Add(0, m_pModel->rowCount() - 1);
}

} // namespace tqeditors
