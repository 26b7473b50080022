#pragma once

#include "TQGUIHTMLWnd.h"

#include <cstdint>
#include <functional>

class QEvent;
class QWidget;

// How a dialog holding an HTML window answers the window's messages: a request for a
// variable (code 1) opens the variable picker over the application's parser and gives the
// chosen one as "{name}"; other codes get 0.
namespace VarReferenceRequest {

// The answer to one message: 1 with the reference in the record's text, else 0 and the
// text empty.
intptr_t Answer(QWidget* parent, int code, CTQGUIHTMLWnd::SMsg* record);
// When the event is the HTML window's message, replies with what notify gives and returns
// true; false for any other event.
bool Handle(QEvent* event, const std::function<intptr_t(int code, CTQGUIHTMLWnd::SMsg* record)>& notify);

} // namespace VarReferenceRequest
