/*
 * Gives each grid event an empty body, so raising one that nobody handles has no effect. The
 * functions return nothing; an answer can come back only through a pointer argument. Since no body
 * writes to one, the caller's starting value stands and has to be the one that lets the action go
 * on.
 */
#include "VSFlexGridEvents.h"

// Every event is ignored unless a hooked window answers it.
void CVSFlexGridEvents::ClickFG() {}
void CVSFlexGridEvents::DblClickFG() {}
void CVSFlexGridEvents::KeyDownFG(int16_t*, int16_t) {}
void CVSFlexGridEvents::KeyPressFG(int16_t*) {}
void CVSFlexGridEvents::KeyUpFG(int16_t*, int16_t) {}
// The int32_t keeps the value the caller put in it.
void CVSFlexGridEvents::BeforeMouseDownFG(int16_t, int16_t, float, float, int32_t*) {}
void CVSFlexGridEvents::MouseDownFG(int16_t, int16_t, float, float) {}
void CVSFlexGridEvents::MouseMoveFG(int16_t, int16_t, float, float) {}
void CVSFlexGridEvents::MouseUpFG(int16_t, int16_t, float, float) {}
void CVSFlexGridEvents::BeforeRowColChangeFG(int32_t, int32_t, int32_t, int32_t, int32_t*) {}
void CVSFlexGridEvents::LeaveCellFG() {}
void CVSFlexGridEvents::AfterRowColChangeFG(int32_t, int32_t, int32_t, int32_t) {}
void CVSFlexGridEvents::RowColChangeFG() {}
void CVSFlexGridEvents::EnterCellFG() {}
void CVSFlexGridEvents::BeforeSelChangeFG(int32_t, int32_t, int32_t, int32_t, int32_t*) {}
void CVSFlexGridEvents::AfterSelChangeFG(int32_t, int32_t, int32_t, int32_t) {}
void CVSFlexGridEvents::SelChangeFG() {}
void CVSFlexGridEvents::BeforeScrollFG(int32_t, int32_t, int32_t, int32_t, int32_t*) {}
void CVSFlexGridEvents::AfterScrollFG(int32_t, int32_t, int32_t, int32_t) {}
// The second argument is a pointer both before and after the sort, and neither body changes it.
void CVSFlexGridEvents::BeforeSortFG(int32_t, int16_t*) {}
void CVSFlexGridEvents::AfterSortFG(int32_t, int16_t*) {}
void CVSFlexGridEvents::BeforeUserResizeFG(int32_t, int32_t, int32_t*) {}
void CVSFlexGridEvents::AfterUserResizeFG(int32_t, int32_t) {}
void CVSFlexGridEvents::BeforeCollapseFG(int32_t, int16_t, int32_t*) {}
void CVSFlexGridEvents::AfterCollapseFG(int32_t, int16_t) {}
// This and the next two leave their last argument as the caller set it.
void CVSFlexGridEvents::BeforeEditFG(int32_t, int32_t, int32_t*) {}
void CVSFlexGridEvents::StartEditFG(int32_t, int32_t, int32_t*) {}
void CVSFlexGridEvents::ValidateEditFG(int32_t, int32_t, int32_t*) {}
void CVSFlexGridEvents::AfterEditFG(int32_t, int32_t) {}
void CVSFlexGridEvents::CellChangedFG(int32_t, int32_t) {}
// Raised by the delegate from the line edit's textEdited signal, and carries neither cell nor
// text.
void CVSFlexGridEvents::ChangeEditFG() {}
// The key code stays as it was, so the delegate's test for a code turned to 0 fails and the key
// goes on.
void CVSFlexGridEvents::KeyDownEditFG(int32_t, int32_t, int16_t*, int16_t) {}
// The character likewise stays non-zero and reaches the editor.
void CVSFlexGridEvents::KeyPressEditFG(int32_t, int32_t, int16_t*) {}
// The delegate does not read the code back after this call, so a handler cannot stop a key
// release.
void CVSFlexGridEvents::KeyUpEditFG(int32_t, int32_t, int16_t*, int16_t) {}
// The data is const in the drag events, so a handler can answer only through the number pointers.
void CVSFlexGridEvents::OLEStartDragFG(const QMimeData*, int32_t*) {}
void CVSFlexGridEvents::OLESetDataFG(const QMimeData*, int16_t*) {}
void CVSFlexGridEvents::OLESetCustomDataObjectFG(const QMimeData*) {}
void CVSFlexGridEvents::OLEGiveFeedbackFG(int32_t*, int32_t*) {}
void CVSFlexGridEvents::OLECompleteDragFG(int32_t*) {}
void CVSFlexGridEvents::OLEDragOverFG(const QMimeData*, int32_t*, int16_t, int16_t, float, float, int16_t) {}
void CVSFlexGridEvents::OLEDragDropFG(const QMimeData*, int32_t*, int16_t, int16_t, float, float) {}
