#pragma once

#include "DialogBase.h"
#include "TQSortDefinition.h"
#include "dialogs/SDListBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <map>
#include <vector>

class CTQWinEngine;

// "Sort Presets for %s": composes the named sort presets of a database from its sort
// fields. The caller fills SortDefinitions before the run and reads it back after IDOK;
// the presets whose first criterion is the light-table order are reserved: never shown,
// always kept.
class CDlgSortDefinition : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 206;
    enum EControl : int32_t {
        IdOk = 1,
        IdCancel = 2,
        IdSequence = 1133,
        IdPresets = 1134,
        IdAvailable = 1136,
        IdAdd = 1137,
        IdRemove = 1138,
        IdUp = 1139,
        IdDown = 1140,
        IdFilter = 1144,
        IdSave = 1311,
        IdDelete = 1315,
    };
    // The field filter is applied this long after its last change.
    static constexpr int FilterTimerId = 1;
    static constexpr int FilterDelayMs = 500;

    CDlgSortDefinition(CTQWinEngine& engine, const QString& title, QWidget* parent = nullptr);
    ~CDlgSortDefinition() override;

    std::vector<CTQSortDefinition>& SortDefinitions() { return m_definitions; }
    const std::vector<CTQSortDefinition>& SortDefinitions() const { return m_definitions; }

    void OnInitDialog() override;
    void accept() override;

    // The text a sort field shows: the fixed fields' names, else empty.
    static QString FieldText(int32_t type);
    // An XMP tag as the list shows it: a blank after every "/" that is not part of "//".
    static QString XMPDisplayText(const QString& tag);
    // Whether a field's text passes the filter (both upper-cased and trimmed).
    static bool PassesFilter(const QString& text, const QString& filter);

    CSDListBox& Available() { return m_available; }
    CSDListBox& Sequence() { return m_sequence; }
    QComboBox& Presets() { return m_presets; }
    QLineEdit& Filter() { return m_filter; }
    QPushButton& Button(EControl id);
    bool IsChanged() const { return m_bChanged; }

    // The edits and commands, as their buttons run them.
    void AddField();
    void RemoveField();
    void MoveUp();
    void MoveDown();
    void OnSave();
    void OnDelete();
    void OnPresetSelected(int index);
    // Fills the available list with every field that passes the filter.
    virtual void FillAvailableFields();

protected:
    // Moves the available entry into the sequence at row.
    virtual void MoveToSequence(int available, int row);

private:
    void CreateControls();
    void Connect();
    void LoadPreset(const CTQSortDefinition& definition);
    void UpdateButtons();
    // Marks the sequence changed, updates the buttons and focuses the list when it has entries.
    void Edited(CSDListBox& focus);
    void AskSaveChanges(const QString& name);
    void Save(const QString& name);
    void SelectPreset(int index);
    void SelectAfterDelete(int old);
    void FillPresets();
    int FindPreset(const QString& name) const;
    bool HasSelectedPreset() const;
    const CTQSortDefinition* PresetOf(int entry) const;
    void CollectFinalList();
    static bool Passes(const QString& text, const QString& wanted);
    // The image-property columns and the XMP tags of the database, read at the first fill.
    void ReadPropertyFields();
    void ReadTagFields();
    QString StandardName() const;
    // Runs an edit; an exception is logged and ends the dialog with IDCANCEL.
    template <class Edit>
    bool Guarded(int line, Edit&& edit);
    void LogCaught(int line, const std::exception* e) const;
    void EndWithCancel();

    CTQWinEngine& m_engine;
    QString m_strTitle;
    std::vector<CTQSortDefinition> m_definitions;
    // The combo's item data: a running id for each preset of the working list shown.
    std::map<int, size_t> m_presetIds;
    // The columns and tags as read once: the filter chooses among them at every fill.
    std::vector<SSortFieldItem> m_readFields;
    bool m_bFieldsRead = false;
    QString m_strCurrent;
    bool m_bChanged = false;
    bool m_bEnding = false;
    // Whether OnInitDialog ran: only then is the filter stored when the dialog goes.
    bool m_bStarted = false;

    QLabel m_availableLabel;
    QLabel m_sequenceLabel;
    QLabel m_presetsLabel;
    QLabel m_filterLabel;
    CSDListBox m_available;
    CSDListBox m_sequence;
    QComboBox m_presets;
    QLineEdit m_filter;
    QPushButton m_add;
    QPushButton m_remove;
    QPushButton m_up;
    QPushButton m_down;
    QPushButton m_save;
    QPushButton m_delete;
    QPushButton m_ok;
    QPushButton m_cancel;
    QTimer m_filterTimer;
};
