#pragma once

#include "TQPropDB.h"
#include "TQTable.h"
#include "foundation/PropertyPageBase.h"
#include "propui/MDEToolbar.h"
#include "propui/PropDBGrid.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QString>
#include <cstdint>
#include <vector>

class CTQWinEngine;

// The record browser of the property database, the second page of the database-properties
// sheet: the user picks a property set and sees its records in a grid, one row per record
// and one column per property. Values are edited in place (dates, times, Yes/No and
// references through their pickers), records are inserted and removed, and every change
// is written to the database at once. The grid keeps no cells: each shown cell reads its
// record, so a set of a million records costs only its list of record numbers.
class CPPDBPropsDataInput : public CPropertyPageBase {
public:
    static constexpr uint32_t TemplateId = 135;
    // From this many records on, sizing every column to its contents is slow.
    static constexpr int LargeRowCount = 2000;
    static constexpr int DefaultNumberColumnWidth = 20;

    enum EControl : uint32_t {
        IdToolBarPlaceholder = 1019,
        IdRebar = 198,
        IdSetList = 1040,
        IdRecordCount = 1113,
        IdGrid = 3415,
    };
    enum ECommand : uint32_t { CmdInsert = 1610, CmdRemove = 1611, CmdFitColumns = 34113 };

    CPPDBPropsDataInput();
    ~CPPDBPropsDataInput() override;

    // Given by the sheet before it runs; neither is owned.
    void SetDatabase(CTQWinEngine* engine, CTQPropDB* db);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;

    void LoadSet(uint32_t set);
    void SaveColumnWidths();
    // The text of a grid cell; empty beyond the counts.
    QString GetCellText(int row, int column) const;
    bool IsEnabled(uint32_t command) const override;
    void RunCommand(uint32_t command) override;

    // The controls, for the sheet's tests.
    QComboBox& SetList() { return m_setList; }
    QLabel& RecordCount() { return m_recordCount; }
    CPropDBGrid& Grid() { return m_grid; }
    CMDEToolbar& ToolBar() { return m_toolBar; }
    uint32_t CurrentSet() const { return m_set.Properties().oid; }
    const std::vector<uint32_t>& RecordOids() const { return m_records; }

protected:
    std::span<const uint32_t> OwnCommands() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsMutable() const;
    const CTQTable::STQColumn* Column(int column) const;
    uint32_t RecordOid(int row) const;
    // The record's cells, or one empty cell per property when the database has none yet.
    bool ReadCells(uint32_t record, CTQPropDB::Record& cells) const;
    // The cell of the column, added to the record when it holds none.
    STQPropColumnData& CellOf(CTQPropDB::Record& cells, uint32_t columnOid) const;
    void LogCurrentException(int line) const;
    bool StoreRecord(uint32_t record, const CTQPropDB::Record& cells);
    void UpdateRecordCount();
    void ApplyColumnWidths();
    void ShowError(uint32_t code) const;
    void Repaint();

    // Editing.
    bool OnBeginEdit(int row, int column);
    void OnEditorCreated(QWidget* editor, int row, int column);
    bool OnEndEdit(int row, int column, const QString& text);
    void PickDateTime(uint32_t record, CTQPropDB::Record& cells, const CTQTable::STQColumn& column);
    void PickBool(uint32_t record, CTQPropDB::Record& cells, const CTQTable::STQColumn& column);
    void PickReference(uint32_t record, CTQPropDB::Record& cells, const CTQTable::STQColumn& column);

    void OnInsert();
    void OnRemove();
    void OnFitColumns();

    CTQWinEngine* m_pEngine = nullptr;
    CTQPropDB* m_pDB = nullptr;
    CTQTable m_set;
    std::vector<uint32_t> m_records;

    QFrame m_placeholder;
    QLabel m_setLabel;
    QComboBox m_setList;
    QLabel m_recordCount;
    CPropDBGrid m_grid;
    CMDEToolbar m_toolBar;
};
