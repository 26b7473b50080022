#pragma once

#include <QListWidget>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class CIPTC;
class QListWidgetItem;

namespace tqeditors {

// The element chooser's check list: lines of entries with a check mark each, kept in
// letter order whatever the case, and the keyword synonyms of the line under the mouse as
// its tip while an IPTC record is attached.
class CKeyListBox : public QListWidget {
public:
    // "[Synonyms]"
    static constexpr uint32_t SynonymsTitle = 310;
    static constexpr int MaxTipLength = 511;
    static constexpr uint32_t DsKeywords = 25;

    // A checkable line that knows the number of its entry; reading the number costs no
    // look-up among the line's values.
    class CLine : public QListWidgetItem {
    public:
        CLine(const QString& text, uint32_t number, bool checked);
        uint32_t Number() const { return m_nNumber; }

    private:
        uint32_t m_nNumber;
    };

    explicit CKeyListBox(QWidget* parent = nullptr);

    // The record whose synonyms the tips show; none: no tips.
    void SetIPTC(const CIPTC* iptc) { m_pIPTC = iptc; }
    const CIPTC* IPTC() const { return m_pIPTC; }

    // The order of the lines: letters without regard to case, then by case.
    static bool Before(const QString& a, const QString& b);
    // The row a text takes in a list kept in that order, found by halving.
    static int SortedRow(const QListWidget& list, const QString& text);
    // Adds a checkable line at its place in the order; number finds its entry.
    QListWidgetItem* AddLine(const QString& text, uint32_t number, bool checked);
    // Puts ready lines in, already in the order, at the end of an empty list.
    void AppendSorted(std::vector<std::unique_ptr<CLine>> lines);
    // Every line of the list is a CLine.
    static uint32_t Number(const QListWidgetItem* line) { return static_cast<const CLine*>(line)->Number(); }
    // The line with exactly that text, or none.
    QListWidgetItem* FindExact(const QString& text) const;

    // The tip of a line's text: empty without a record or without synonyms.
    QString SynonymTip(const QString& text) const;

protected:
    bool viewportEvent(QEvent* event) override;

private:
    int InsertRow(const QString& text) const;

    const CIPTC* m_pIPTC = nullptr;
};

} // namespace tqeditors
