/*
 * Holds what criterion pages share: the common data, loading, enabling and validation. The main
 * path is ResetAndLoad, which resets the page with its control writes held back, lets the page's
 * Load fill data and controls, and then writes whatever the load left unwritten. The deferring and
 * pending flags carry that state between Reset, UpdateData, EnableForState and
 * WriteDeferredControls. Validation runs through UpdateData into DoDataExchange, and a refused
 * control is remembered so that focusInEvent can send the focus back to it.
 */
#include "builder/PPSelBase.h"

#include "DataExchange.h"
#include "TQException.h"
#include "TQMemFile.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "builder/SelDefContainer.h"
#include "builder/SelectStrings.h"

#include <QKeyEvent>
#include <algorithm>
#include <utility>

CPPSelBase::CPPSelBase(uint32_t templateId, QWidget* parent) : CDialogBaseSel(templateId, parent) {
    // A click on the page itself takes the focus, which goes on to a failing control.
    setFocusPolicy(Qt::ClickFocus);
}

CPPSelBase::~CPPSelBase() {
    // The container has to drop its pointer and event filter while the page is still a CPPSelBase.
    // When the container itself is being destroyed and deletes its children, the cast yields null
    // and nothing is called.
    if (auto* container = dynamic_cast<CSelDefContainer*>(parentWidget()))
        container->PageDestroyed(this);
}

QString CPPSelBase::GetTitle() const {
    return QStringLiteral("TQSelBase");
}

QString CPPSelBase::GetKey() const {
    return QStringLiteral("TQSELCoRe");
}

void CPPSelBase::OnShowPage() {}

void CPPSelBase::OnHidePage() {}

bool CPPSelBase::IsActive() const {
    return m_common.Active;
}

void CPPSelBase::SetActive(bool active) {
    m_common.SetActive(active);
    // The update handlers ask IsActive: without this a control switched on with the
    // criterion stays disabled until the next input on the page, and swallows the click.
    UpdateControls();
}

bool CPPSelBase::IsInterActive() const {
    return m_common.InterActive;
}

void CPPSelBase::SetInterActive(bool interActive) {
    m_common.SetInterActive(interActive);
}

bool CPPSelBase::Validate() {
    return UpdateData(true);
}

uint32_t CPPSelBase::Reset() {
    m_common.Reset();
    EnableForState();
    return TQErr::Ok;
}

void CPPSelBase::Load(CTQMemFile& file) {
    m_common.Load(&file, false);
    UpdateData(false);
    EnableForState();
}

uint32_t CPPSelBase::ResetAndLoad(CTQMemFile* feature) {
    if (!feature)
        return Reset();
    try {
        const uint32_t code = ResetQuietly();
        if (code == TQErr::Ok) {
            // Lets the first ResetQuietly inside Load return Ok at once. It counts for one call
            // only and is cleared after Load as well, so a Load that never asked cannot make a
            // later reset skip its work.
            m_freshReset = true;
            Load(*feature);
        }
        m_freshReset = false;
        WriteDeferredControls();
        return code;
    } catch (...) {
        m_freshReset = false;
        WriteDeferredControls();
        throw;
    }
}

uint32_t CPPSelBase::ResetQuietly() {
    // The reset a page's load starts with would only give again the defaults that
    // ResetAndLoad has just given.
    if (std::exchange(m_freshReset, false))
        return TQErr::Ok;
    // While this is set, EnableForState, UpdateData(false) and ShowResetControlsUnlessLoading only
    // note what they would have written. The caller then owes the page a load that writes those
    // controls, or WriteDeferredControls.
    m_deferControls = true;
    try {
        const uint32_t code = Reset();
        m_deferControls = false;
        return code;
    } catch (...) {
        m_deferControls = false;
        throw;
    }
}

void CPPSelBase::EnableForState() {
    if (m_deferControls)
        m_enablePending = true;
    else
        EnableControls(IsActive());
}

void CPPSelBase::ShowResetControlsUnlessLoading() {
    if (m_deferControls)
        m_resetControlsHeld = true;
    else
        ShowResetControls();
}

void CPPSelBase::WriteDeferredControls() {
    // In the order the reset would have written them.
    if (std::exchange(m_resetControlsHeld, false))
        ShowResetControls();
    if (std::exchange(m_dataPending, false))
        Exchange(false);
    if (std::exchange(m_enablePending, false))
        EnableControls(IsActive());
}

void CPPSelBase::Store(CTQMemFile& file) {
    m_common.Store(&file, false);
}

void CPPSelBase::EnableControls(bool enable) {
    // A disabled control gives its focus away, and with every control disabled in turn
    // the focus would hop through them all.
    if (QWidget* focus = window()->focusWidget(); !enable && focus && isAncestorOf(focus))
        focus->clearFocus();
    // The loop below writes the current state, so an enabling still held back would only repeat
    // it.
    m_enablePending = false;
    for (QWidget* child : findChildren<QWidget*>())
        child->setEnabled(enable);
    // The loop enables every control alike; the handlers come last to put back the page's own
    // rules about which of them stay disabled.
    UpdateControls();
}

void CPPSelBase::SetActiveWithControls(bool active) {
    // Set directly, because SetActive would run the update handlers once more before
    // EnableControls does. An override of SetActive is therefore not reached from here.
    m_common.SetActive(active);
    EnableControls(active);
}

void CPPSelBase::SetErrorControl(QWidget* control) {
    m_errorControl = control;
}

void CPPSelBase::OnInitDialog() {
    CDialogBaseSel::OnInitDialog();
    EnableControls(IsActive());
}

bool CPPSelBase::UpdateData(bool save) {
    if (m_deferControls) {
        if (!save) {
            m_dataPending = true;
            return true;
        }
        // What is read back must be what the data shows.
        if (std::exchange(m_dataPending, false))
            Exchange(false);
    }
    return Exchange(save);
}

bool CPPSelBase::Exchange(bool save) {
    if (!save)
        m_dataPending = false;
    return CDataExchange::Run(this, save, [this](CDataExchange& dx) { DoDataExchange(dx); });
}

bool CPPSelBase::SameData(const CTQMemFile& feature, const CTQMemFile& stored) {
    const int64_t size = feature.GetFileSize();
    // The sizes are compared first, so std::equal never reads past the end of either buffer.
    return stored.GetFileSize() == size && std::equal(stored.GetBuffer(), stored.GetBuffer() + size, feature.GetBuffer());
}

CTQWinEngine* CPPSelBase::GetEngine() const {
    const auto* container = dynamic_cast<const CSelDefContainer*>(parentWidget());
    return container ? container->GetEngine() : nullptr;
}

void CPPSelBase::DoDataExchange(CDataExchange&) {}

void CPPSelBase::OnOK() {}

void CPPSelBase::OnCancel() {}

void CPPSelBase::FailValidation(CDataExchange& dx, uint32_t controlId, uint32_t stringId, bool edit) {
    QWidget* control = edit ? dx.PrepareEditCtrl(controlId) : dx.PrepareCtrl(controlId);
    // Remembered before the exchange fails, because Fail does not return.
    SetErrorControl(control);
    TQMessageBox::Show(SelectStrings::Load(stringId), MB_ICONWARNING, stringId);
    dx.Fail();
}

void CPPSelBase::LoadRecord(CTQMemFile& file, SSelCoreData& record, const QString& source) {
    try {
        if (const uint32_t code = ResetQuietly(); code != TQErr::Ok)
            throw CTQException(code, 0, source, __LINE__);
        // Qualified, because the virtual Load is the page's own and may be the very caller. Its
        // exchange runs before the record below is read, so the record's values are not in the
        // controls yet when it returns.
        CPPSelBase::Load(file);
        record.Load(&file, false);
    } catch (...) {
        // A load that stopped shows the defaults its reset held back.
        WriteDeferredControls();
        throw;
    }
}

void CPPSelBase::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OnOK();
        event->accept();
        return;
    case Qt::Key_Escape:
        OnCancel();
        event->accept();
        return;
    default:
        CDialogBaseSel::keyPressEvent(event);
    }
}

void CPPSelBase::focusInEvent(QFocusEvent* event) {
    // The focus is sent on only while the control still belongs to the page; one deleted meanwhile
    // reads as null through the QPointer.
    if (m_errorControl && isAncestorOf(m_errorControl)) {
        m_errorControl->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_errorControl = nullptr;
    CDialogBaseSel::focusInEvent(event);
}
