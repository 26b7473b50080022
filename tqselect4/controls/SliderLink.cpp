#include "controls/SliderLink.h"

#include "controls/SliderBtn.h"
#include "controls/SpinButtonCtrl.h"

#include <QLineEdit>

namespace {

void WriteMoves(QLineEdit& edit, CSliderBtn& bar) {
    bar.PositionChanged = [&edit](int, int value) {
        edit.setText(QString::number(value));
        edit.setFocus(Qt::OtherFocusReason);
    };
}

} // namespace

void SliderLink::Link(CSpinButtonCtrl& spin, CSliderBtn& bar) {
    // The box's own signal: it also tells the positions set by the program, which its
    // edit shows without a signal of its own.
    QObject::connect(&spin, &QSpinBox::textChanged, &bar, [&bar](const QString& text) { bar.SetPosFromText(text); });
    WriteMoves(*spin.Edit(), bar);
}

void SliderLink::Link(QLineEdit& edit, CSliderBtn& bar) {
    QObject::connect(&edit, &QLineEdit::textChanged, &bar, [&bar](const QString& text) { bar.SetPosFromText(text); });
    WriteMoves(edit, bar);
}
