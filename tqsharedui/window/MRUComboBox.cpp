#include "MRUComboBox.h"

#include "TQProfile.h"

#include <algorithm>

namespace {

// More stored entries than any list shows; the bound stops a damaged profile from
// filling the box without end.
constexpr uint32_t MaxLoaded = 1000;

} // namespace

CMRUComboBox::CMRUComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // The owner decides what enters the list, as AddEntry.
    setInsertPolicy(QComboBox::NoInsert);
}

CMRUComboBox::~CMRUComboBox() {
    if (m_bSaveOnDestroy)
        SaveHistory(m_nMaxEntries);
}

void CMRUComboBox::SetProfile(const QString& section, const QString& entryPrefix,
                              bool saveOnDestroy, uint32_t maxEntries) {
    m_strSection = section;
    m_strEntryPrefix = entryPrefix;
    m_bSaveOnDestroy = saveOnDestroy;
    m_nMaxEntries = maxEntries;
}

QString CMRUComboBox::ValueName(uint32_t index) const {
    return m_strEntryPrefix + QStringLiteral("\\MRU") + QString::number(index);
}

void CMRUComboBox::LoadHistory() {
    for (uint32_t index = 0; index < MaxLoaded; ++index) {
        const QString text = CTQProfile::GetString(m_strSection, ValueName(index));
        if (text.isEmpty())
            break;
        if (findText(text, Qt::MatchFixedString) < 0)
            addItem(text);
    }
}

void CMRUComboBox::AddEntry(const QString& text) {
    const int existing = findText(text, Qt::MatchFixedString);
    // The newest entry already: the list and the edit stay as they are.
    if (existing == 0 && itemText(0) == text)
        return;
    const QString editText = currentText();
    if (existing >= 0)
        removeItem(existing);
    insertItem(0, text);
    // Inserting may select the new item; what the user typed stays.
    setEditText(editText);
}

void CMRUComboBox::SaveHistory(uint32_t max) {
    if (m_strSection.isEmpty() || m_strEntryPrefix.isEmpty())
        return;
    const uint32_t written = std::min(max, uint32_t(std::max(count(), 0)));
    for (uint32_t index = 0; index < written; ++index) {
        const QString entry = itemText(int(index));
        if (!entry.isEmpty())
            CTQProfile::WriteString(m_strSection, ValueName(index), entry);
    }
}
