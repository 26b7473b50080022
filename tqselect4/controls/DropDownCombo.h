#pragma once

#include <QComboBox>
#include <QStringList>
#include <functional>

// An editable drop-down combo box whose owner may fill its list when the user opens it;
// the list is kept in alphabetical order.
class CDropDownCombo : public QComboBox {
public:
    explicit CDropDownCombo(QWidget* parent = nullptr);
    ~CDropDownCombo() override;

    // Runs before the list opens.
    void SetBeforeDrop(std::function<void()> handler) { m_beforeDrop = std::move(handler); }
    // Adds the entries, each with its data, and sorts the list once; the edit keeps its text.
    void AddSorted(const QStringList& texts, const QList<QVariant>& data);

    void showPopup() override;

private:
    std::function<void()> m_beforeDrop;
};
