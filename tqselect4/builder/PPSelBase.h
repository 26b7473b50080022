#pragma once

#include "SelCoreData.h"
#include "builder/DialogBaseSel.h"

#include <QPointer>
#include <QString>

class CDataExchange;
class CTQMemFile;
class CTQWinEngine;

// The base of every criterion page: the part of a feature every criterion shares, the
// operations through which the criteria master shows, validates, loads and stores a page,
// and the same enabling, validation and keyboard behaviour on every page. Pages never
// call the master; it asks them through these operations.
class CPPSelBase : public CDialogBaseSel {
public:
    CPPSelBase(uint32_t templateId, QWidget* parent);
    ~CPPSelBase() override;

    // The text of the page's tree item and caption.
    virtual QString GetTitle() const;
    // The feature key of the page's data in a selector.
    virtual QString GetKey() const;
    // After the container showed and enabled the page.
    virtual void OnShowPage();
    // After the page validated, before the container disables and hides it.
    virtual void OnHidePage();
    virtual bool IsActive() const;
    virtual void SetActive(bool active);
    virtual bool IsInterActive() const;
    virtual void SetInterActive(bool interActive);
    // Whether the controls hold acceptable values; false keeps the page shown.
    virtual bool Validate();
    // The page's defaults; 10001 on success. Pages call the base first.
    virtual uint32_t Reset();
    // Reads the common part, then moves the data into the controls.
    virtual void Load(CTQMemFile& file);
    // Writes the common part.
    virtual void Store(CTQMemFile& file);
    // Enables or disables every descendant control.
    virtual void EnableControls(bool enable);
    // Switches the criterion on or off with its controls, running the update handlers
    // once, for the new state.
    void SetActiveWithControls(bool active);
    // The master's load of the page: its defaults, then the feature when there is one.
    // A reset followed by a load leaves the controls to the load, which writes them
    // anyway; the reset's code (its exceptions pass through).
    uint32_t ResetAndLoad(CTQMemFile* feature);
    // The control that failed the last validation.
    virtual void SetErrorControl(QWidget* control);

    bool NeedsOriginals() const { return m_common.NeedsOriginals; }
    void SetNeedsOriginals(bool needs) { m_common.NeedsOriginals = needs; }

    // Disables the controls of an inactive page and runs the first update.
    void OnInitDialog() override;
    // Moves the controls into the data (save) or the data into the controls; false when
    // a validation failed.
    bool UpdateData(bool save);
    // Whether stored holds exactly the data of feature: the test of a kind's keep, whose
    // stored is what the page would write after loading feature.
    static bool SameData(const CTQMemFile& feature, const CTQMemFile& stored);
    // The document engine of the container the page lives in; null outside one.
    CTQWinEngine* GetEngine() const;
    QWidget* ErrorControl() const { return m_errorControl; }

protected:
    // The page's exchange of its controls; the base exchanges nothing.
    virtual void DoDataExchange(CDataExchange& dx);
    // Enter and Escape are the page's and end nothing.
    virtual void OnOK();
    virtual void OnCancel();
    // A refused value: the control is prepared, remembered, the warning with the string
    // shown (its id is the help id), and the exchange fails.
    [[noreturn]] void FailValidation(CDataExchange& dx, uint32_t controlId, uint32_t stringId,
                                     bool edit);
    // The start of a page's load: Reset (a failure is thrown with the page's source name),
    // the common part, then the record's own fields.
    void LoadRecord(CTQMemFile& file, SSelCoreData& record, const QString& source);
    // Reset with the controls' data and enabling held back for the load that follows;
    // what the load does not write is written by WriteDeferredControls.
    uint32_t ResetQuietly();
    void WriteDeferredControls();
    // The controls a page's reset writes directly from its reset record, which its load
    // writes again from the feature. A reset within a load holds them back: the load
    // writes them, or they are written when it stopped before.
    virtual void ShowResetControls() {}
    void ShowResetControlsUnlessLoading();
    // A load's own writing of the controls ShowResetControls writes is done.
    void DropHeldResetControls() { m_resetControlsHeld = false; }

    bool UpdatesAfterInput() const override { return true; }
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

    SSelCoreData m_common;

private:
    // The controls follow the page's state now, or at the end of a master's load.
    void EnableForState();
    bool Exchange(bool save);

    QPointer<QWidget> m_errorControl;
    bool m_deferControls = false;
    bool m_dataPending = false;
    bool m_enablePending = false;
    bool m_resetControlsHeld = false;
    // ResetAndLoad has reset the page and its load has not reset it yet.
    bool m_freshReset = false;
};
