#pragma once

#include <QHashFunctions>
#include <QMetaObject>
#include <QString>
#include <vector>

class QAbstractItemModel;

namespace tqeditors {

// Which texts a list or combo holds, compared without regard to case as their exact search
// does, answered without walking the items: a page asks it for every keyword it adds, and
// the keyword thesaurus holds many thousands of entries. It follows the model's inserts,
// removals, resets and edits by itself; after a reset or an edit it is made again when
// next asked, so that filling a combo with a whole thesaurus costs no index until the user
// enters a text.
class CFoldedTextIndex {
public:
    CFoldedTextIndex() = default;
    ~CFoldedTextIndex();
    CFoldedTextIndex(const CFoldedTextIndex&) = delete;
    CFoldedTextIndex& operator=(const CFoldedTextIndex&) = delete;

    void Watch(QAbstractItemModel* model);
    bool Contains(const QString& text) const;

private:
    // One text of the table: how many items fold to it (0: none any more).
    struct SSlot {
        size_t hash = 0;
        QString key;
        int count = 0;
        bool used = false;
    };

    void Add(int first, int last) const;
    void Remove(int first, int last);
    void Invalidate();
    void Rebuild() const;
    QString Folded(int row) const;
    // The slot of the text, or the free one where it goes.
    size_t Probe(const QString& key, size_t hash) const;
    void Insert(const QString& key) const;
    void Grow(size_t items) const;

    QAbstractItemModel* m_pModel = nullptr;
    // Open addressing over a power-of-two table: a thesaurus of many thousands of entries
    // is indexed without an allocation per entry.
    mutable std::vector<SSlot> m_slots;
    mutable size_t m_nUsed = 0;
    mutable bool m_bStale = true;
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace tqeditors
