#include "document/SRMaskCombo.h"

#include <QLineEdit>

// Control id of the child edit, so that the window plumbing finds it as its template did.
namespace {
constexpr int EditId = 1001;
} // namespace

CSRMaskCombo::CSRMaskCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // A typed mask is the mask, never a new entry of the list.
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(true);
    lineEdit()->setProperty("TQCtrlId", uint32_t(EditId));
}

CSRMaskCombo::~CSRMaskCombo() = default;
