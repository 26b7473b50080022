#pragma once

class QEvent;

namespace CheckTreeAnswer {

// Answers a check tree's "TQCheckTreeCtrl_Msg" so that the user's change stands; false for
// any other event.
bool LetChangeStand(QEvent* event);

} // namespace CheckTreeAnswer
