/*
 * Offers three check boxes for a boolean column and keeps them as a bit mask in the AcceptBits of
 * the record's first clause. The base class drives the path: DoDataExchange moves the boxes to and
 * from three int variables, and the two record methods turn these into the mask and back.
 */
#include "pages/PPSelPropsBool.h"

#include "DataExchange.h"
#include "TQWnd.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

[[maybe_unused]] const bool g_registered = CPPSelPropsBase::Register({CTQProperty::eBool}, &CPPSelPropsBool::Make);

// Distinct powers of two, so adding them gives the same result as combining them with a bitwise
// or.
enum EBits { BitTrue = 1, BitFalse = 2, BitUnspecified = 4 };

} // namespace

CPPSelPropsBool::CPPSelPropsBool(QWidget* parent)
    : CPPSelPropsBase(TemplateId, InteractiveId, parent), m_true(QStringLiteral("&True"), this),
      m_false(QStringLiteral("&False"), this), m_unspecified(QStringLiteral("&Unspecified (Empty)"), this) {
    CTQWnd::SetDlgCtrlID(&m_true, TrueId);
    CTQWnd::SetDlgCtrlID(&m_false, FalseId);
    CTQWnd::SetDlgCtrlID(&m_unspecified, UnspecifiedId);
    // The layout and the label are owned by the page through Qt, while the boxes are members and
    // die before the widget base does.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&m_interactiveBox);
    layout->addWidget(new QLabel(QStringLiteral("&Include all properties with these boolean values:  "), this));
    for (QCheckBox* box : {&m_true, &m_false, &m_unspecified})
        layout->addWidget(box);
    layout->addStretch(1);
}

CPPSelPropsBool::~CPPSelPropsBool() = default;

std::unique_ptr<CPPSelBase> CPPSelPropsBool::Make(QWidget* parent) {
    return std::make_unique<CPPSelPropsBool>(parent);
}

// A mask of 5 checks True and Unspecified and clears False; 0 clears all three.
void CPPSelPropsBool::RecordToControls() {
    const int32_t bits = m_record.Clauses[0].AcceptBits;
    m_checkUnspecified = (bits & BitUnspecified) ? 1 : 0;
    m_checkFalse = (bits & BitFalse) ? 1 : 0;
    m_checkTrue = (bits & BitTrue) ? 1 : 0;
}

void CPPSelPropsBool::ControlsToRecord() {
    m_record.Clauses[0].AcceptBits = (m_checkUnspecified == 1 ? BitUnspecified : 0) +
                                     (m_checkFalse == 1 ? BitFalse : 0) + (m_checkTrue == 1 ? BitTrue : 0);
}

void CPPSelPropsBool::DoDataExchange(CDataExchange& dx) {
    CPPSelPropsBase::DoDataExchange(dx);
    DDX_Check(dx, m_true, m_checkTrue);
    DDX_Check(dx, m_false, m_checkFalse);
    DDX_Check(dx, m_unspecified, m_checkUnspecified);
}
