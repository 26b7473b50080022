#pragma once

#include <QComboBox>
#include <cstdint>

// An editable combo box whose list holds the most recently used entries, kept in the
// profile from one run to the next: in the section, one text per entry named
// prefix + "\MRU" + its index, the newest at 0. The owner loads the list when it opens and
// puts each text the user runs on top; the list is written when the box is destroyed.
class CMRUComboBox : public QComboBox {
public:
    explicit CMRUComboBox(QWidget* parent = nullptr);
    ~CMRUComboBox() override;

    void SetProfile(const QString& section, const QString& entryPrefix, bool saveOnDestroy,
                    uint32_t maxEntries);
    // Appends the stored entries up to the first missing or empty one; entries equal to
    // one already listed (letter case aside) are skipped.
    void LoadHistory();
    // Moves or adds the text to the top; the list itself is not shortened.
    void AddEntry(const QString& text);
    // Writes the first max entries; stored values of higher indexes stay as they were.
    void SaveHistory(uint32_t max);

private:
    QString ValueName(uint32_t index) const;

    QString m_strSection;
    QString m_strEntryPrefix;
    bool m_bSaveOnDestroy = false;
    uint32_t m_nMaxEntries = 0;
};
