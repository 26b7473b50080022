#pragma once

#include <QStyledItemDelegate>
#include <functional>

// The in-place renaming of the designer page's tree: an edit of at most the page's limit
// of characters, opened only where the page allows it. Enter and Escape end the edit
// inside the tree (Escape cancels it); a confirmed text goes to the page, which decides
// whether the item takes it.
class CMetaDataLabelDelegate : public QStyledItemDelegate {
public:
    using CanEdit = std::function<bool(const QModelIndex& index)>;
    using OnEnd = std::function<void(const QModelIndex& index, const QString& text)>;

    CMetaDataLabelDelegate(int maxLength, CanEdit canEdit, OnEnd onEnd);
    ~CMetaDataLabelDelegate() override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // Whether an edit is open.
    bool IsEditing() const { return m_editing; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_maxLength;
    CanEdit m_canEdit;
    OnEnd m_onEnd;
    mutable bool m_editing = false;
};
