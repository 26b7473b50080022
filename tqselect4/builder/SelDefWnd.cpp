#include "builder/SelDefWnd.h"

#include "TQResultCodes.h"
#include "TQSelector.h"
#include "TQWinEngine.h"
#include "builder/PPSelBase.h"
#include "builder/SelDefMaster.h"
#include "builder/SelectLog.h"

#include <QResizeEvent>

namespace {

constexpr char16_t kSource[] = u"SelDefWnd";

} // namespace

CSelDefWnd::CSelDefWnd() : m_master(std::make_unique<CSelDefMaster>(this)) {
    m_master->hide();
}

CSelDefWnd::~CSelDefWnd() = default;

void CSelDefWnd::SetEngine(CTQWinEngine* engine) {
    m_engine = engine;
    m_master->SetEngine(engine);
}

int CSelDefWnd::OnCreate() {
    m_master->setWindowTitle(QStringLiteral("SDM"));
    CTQWnd::SetDlgCtrlID(m_master.get(), MasterId);
    m_master->setGeometry(QRect());
    m_masterCreated = m_master->Create();
    m_master->setGeometry(rect());
    m_master->show();
    return 0;
}

uint32_t CSelDefWnd::SetSelector(uint32_t oid) {
    m_oid = oid;
    return m_master->LoadTemplate(oid);
}

uint32_t CSelDefWnd::Reset() {
    return m_master->LoadTemplate(m_oid);
}

uint32_t CSelDefWnd::Save() {
    uint32_t result = TQErr::Ok;
    try {
        result = StoreChanges();
    } catch (...) {
        return SelectLog::CurrentException(m_engine, kSource, __LINE__);
    }
    if (result != TQErr::Ok)
        SelectLog::Error(m_engine, result, kSource, __LINE__);
    return result;
}

uint32_t CSelDefWnd::StoreChanges() {
    // As the builder's OK: values the shown page refuses are never stored.
    if (CPPSelBase* shown = m_master->Container().CurrentPage(); shown && !shown->Validate())
        return TQErr::Error;
    if (!m_engine)
        return TQErr::Error;
    CTQSelector selector;
    if (const uint32_t code = m_engine->GetSelectionTemplate(m_oid, selector); code != TQErr::Ok)
        return code;
    const CTQSelector stored(selector);
    if (const uint32_t code = m_master->StoreSelector(selector); code != TQErr::Ok)
        return code;
    return selector == stored ? TQErr::Ok : m_engine->SetSelectionTemplate(selector);
}

bool CSelDefWnd::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (m_masterCreated)
        if (CPPSelBase* shown = m_master->Container().CurrentPage(); shown && shown->OnCmdMsg(id, code, ui))
            return true;
    return CTQWnd::OnCmdMsg(id, code, ui);
}

void CSelDefWnd::resizeEvent(QResizeEvent* event) {
    CTQWnd::resizeEvent(event);
    if (m_masterCreated)
        m_master->setGeometry(QRect(QPoint(0, 0), event->size()));
}

void CSelDefWnd::focusInEvent(QFocusEvent* event) {
    CTQWnd::focusInEvent(event);
    if (m_masterCreated)
        m_master->setFocus(Qt::OtherFocusReason);
}
