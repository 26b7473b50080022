#pragma once

#include <QHashFunctions>
#include <QMetaObject>
#include <QString>
#include <unordered_map>
#include <vector>

class QAbstractItemModel;

namespace tqeditors {

// Which texts a list or combo holds, compared without regard to case as their exact search
// does, answered without walking the items: a page asks it for every keyword it adds, and
// the keyword thesaurus holds many thousands of entries. It follows the model's inserts,
// removals, resets and edits by itself.
class CFoldedTextIndex {
public:
    CFoldedTextIndex() = default;
    ~CFoldedTextIndex();
    CFoldedTextIndex(const CFoldedTextIndex&) = delete;
    CFoldedTextIndex& operator=(const CFoldedTextIndex&) = delete;

    void Watch(QAbstractItemModel* model);
    bool Contains(const QString& text) const;

private:
    void Add(int first, int last);
    void Remove(int first, int last);
    void Rebuild();
    QString Folded(int row) const;

    QAbstractItemModel* m_pModel = nullptr;
    std::unordered_map<QString, int> m_counts;
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace tqeditors
