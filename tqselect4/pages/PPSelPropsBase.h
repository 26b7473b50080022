#pragma once

#include "SelProps.h"
#include "TQTable.h"
#include "builder/PPSelBase.h"
#include "builder/SelPageTable.h"

#include <QCheckBox>
#include <initializer_list>
#include <vector>

class CSelOperatorGroup;

// The base of the criterion pages of the image property set's columns: one page per
// column, its condition kept as a property feature under a key of the set and column.
// Loading keeps what a damaged record let it read, and a column whose type changed since
// the selection was stored loads empty values of its new type.
class CPPSelPropsBase : public CPPSelBase {
public:
    CPPSelPropsBase(uint32_t templateId, uint32_t interactiveId, QWidget* parent);
    ~CPPSelPropsBase() override;

    // Registers make for the columns of the types, with the initialiser below.
    static bool Register(std::initializer_list<CTQProperty::EType> types, CSelPageTable::Maker make);

    QString GetTitle() const override;
    QString GetKey() const override;
    // The common part's defaults only; the conditions stay as they are.
    uint32_t Reset() override;
    void Load(CTQMemFile& file) override;
    void Store(CTQMemFile& file) override;
    void EnableControls(bool enable) override;

    // Whether a page of the column, loaded from the feature, stores exactly its bytes:
    // a whole record of the column's type, nothing after it, no need of originals and
    // values already carrying the column's currency symbol.
    static bool StoresUnchanged(const CTQTable::STQColumn& column, CTQMemFile& feature, SSelCoreData& common);

    // Takes the column and its set, once, right after the page was made; false drops
    // the page. The engine is for pages that read other sets.
    virtual bool InitFromColumn(const CTQTable& set, const CTQTable::STQColumn& column, CTQWinEngine* engine);

    const SSelProps& Record() const { return m_record; }
    const CTQTable::STQColumn& Column() const { return m_column; }
    QCheckBox& InteractiveBox() { return m_interactiveBox; }

protected:
    // The page's own defaults in its controls' variables, before they go to the controls.
    virtual void ResetControls() {}
    // The record into the controls' variables, and back.
    virtual void RecordToControls() = 0;
    virtual void ControlsToRecord() = 0;
    void DoDataExchange(CDataExchange& dx) override;
    // The group's hidden buttons stay disabled when the page enables its controls.
    void KeepHiddenDisabled(CSelOperatorGroup& group);
    // The tip of the pages whose interactive box explains itself.
    void ExplainInteractiveBox();

    SSelProps m_record;
    // The record as the column made it: a reset goes back to it, so that a page kept over
    // loads starts each one as a new page would.
    SSelProps m_initialRecord;
    CTQTable m_set;
    CTQTable::STQColumn m_column;
    QString m_key;
    QCheckBox m_interactiveBox;
    int m_interactive = 0;

private:
    // A loaded record made fit for the column: its type, and the column's currency symbol.
    static void FitToColumn(SSelProps& record, const CTQTable::STQColumn& column);

    std::vector<CSelOperatorGroup*> m_groups;
};
