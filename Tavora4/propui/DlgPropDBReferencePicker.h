#pragma once

#include "ResizableDialog.h"
#include "TQTable.h"
#include "propui/PropDBGrid.h"

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <cstdint>
#include <vector>

class CTQPropDB;
class CTQWinEngine;

// Lets the user choose one record of a property set from a grid of all its records:
// clicking a data row (or moving to it with a key) returns that record; Clear, when
// allowed, returns 0 for "no value". The grid keeps no cells: each shown cell reads its
// row's record from the property database. The window's placement is kept under a
// profile section of the caller's.
class CDlgPropDBReferencePicker : public CResizableDialog {
public:
    static constexpr uint32_t TemplateId = 5068;
    enum EControl : uint32_t { IdGrid = 3422, IdClear = 1061, IdNote = 3427 };
    // Above this many records the user is asked before they are listed.
    static constexpr size_t LargeRecordCount = 2000;
    static constexpr int DefaultNumberColumnWidth = 20;
    static constexpr uint32_t LargeSetQuestion = 23900;
    static constexpr uint32_t ErrorHelpId = 19;

    // column is not used; an empty placement section is "PropDBRefPickerPos".
    CDlgPropDBReferencePicker(CTQWinEngine* engine, uint32_t set, uint32_t column, bool allowClear,
                              const QString& placementSection = QString(), QWidget* parent = nullptr);
    ~CDlgPropDBReferencePicker() override;

    bool FillGrid();
    // The text of a grid cell; empty before the dialog is shown and after it ended.
    QString GetCellText(int row, int column) const;

    void done(int result) override;
    // Cancel, Escape and closing the window end with IDCANCEL.
    void reject() override;

    CPropDBGrid& Grid() { return m_grid; }
    QPushButton& ClearButton() { return m_clear; }
    QLabel& Note() { return m_note; }
    const QString& PlacementSection() const { return m_placementSection; }
    const std::vector<uint32_t>& RecordOids() const { return m_records; }

    // 0 after Clear.
    uint32_t m_nPickedRecord = 0;

protected:
    void OnInitDialog() override;

private:
    CTQPropDB* Database() const;
    void Pick(int row);
    void ApplyColumnWidths();
    QString DataCellText(uint32_t record, const CTQTable::STQColumn& column) const;

    CTQWinEngine* m_engine;
    CTQTable m_set;
    // The set's columns in display order.
    std::vector<CTQTable::STQColumn> m_columns;
    std::vector<uint32_t> m_records;
    bool m_allowClear;
    QString m_placementSection;
    bool m_placementRestored = false;
    // From the dialog's initialisation to its end: cells have texts only then.
    bool m_windowExists = false;
    CPropDBGrid m_grid;
    QPushButton m_clear;
    QLabel m_note;
};
