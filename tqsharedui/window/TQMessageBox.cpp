/*
 * Shows message boxes with Windows style flags and result codes on top of QMessageBox. Show offers
 * the message to an installed handler first and opens a Qt box only when there is none. The
 * handler sits in one slot shared by all threads and guarded by its mutex.
 */
#include "TQMessageBox.h"

#include "TQException.h"

#include <QApplication>
#include <QMessageBox>
#include <mutex>
#include <vector>

namespace {

struct SHandlerSlot {
    std::mutex lock;
    TQMessageBox::Handler handler;
};

SHandlerSlot& Slot() {
    static SHandlerSlot slot;
    return slot;
}

struct SButton {
    QMessageBox::StandardButton button;
    int id;
};

// The buttons of each button set, in the order they stand in the box.
std::vector<SButton> ButtonsOf(uint32_t style) {
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT},
                {QMessageBox::Retry, IDRETRY},
                {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
        return {
            {QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL:
        return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    // MB_OK and unknown button sets end here, so the list has at least one button whatever the
    // style.
    default:
        return {{QMessageBox::Ok, IDOK}};
    }
}

QMessageBox::Icon IconOf(uint32_t style) {
    switch (style & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

int ShowQtBox(const QString& text, uint32_t style) {
    // Widgets need a QApplication. The result 0 is the id of no button, so a caller can tell that
    // nothing was shown.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return 0;
    const std::vector<SButton> buttons = ButtonsOf(style);
    QMessageBox box(IconOf(style), QApplication::applicationDisplayName(), text,
                    QMessageBox::NoButton, QApplication::activeWindow());
    // Message texts carry names from outside (file names, volume labels): never markup.
    box.setTextFormat(Qt::PlainText);
    for (const SButton& button : buttons)
        box.addButton(button.button);
    // MB_DEFBUTTON2 is 0x100, which shifts down to index 1. An index past the last button leaves
    // the choice of default to Qt.
    const size_t defaultIndex = (style & MB_DEFMASK) >> 8;
    if (defaultIndex < buttons.size())
        box.setDefaultButton(buttons[defaultIndex].button);
    const int pressed = box.exec();
    for (const SButton& button : buttons) {
        if (button.button == pressed)
            return button.id;
    }
    // Closing the box counts as its cancel button, or as its only button.
    return buttons.size() == 1 ? buttons.front().id : IDCANCEL;
}

} // namespace

int TQMessageBox::Show(const QString& text, uint32_t style, uint32_t helpId) {
    Handler handler;
    {
        // The handler is copied and the lock released before the call. A handler that itself calls
        // Show or SetHandler would otherwise lock the same mutex twice, and a slow one would hold
        // up other threads.
        std::lock_guard guard(Slot().lock);
        handler = Slot().handler;
    }
    if (handler)
        return handler(text, style, helpId);
    return ShowQtBox(text, style);
}

int TQMessageBox::ShowException(const std::exception& e) {
    return Show(ExceptionText(e), MB_OK | MB_ICONWARNING);
}

QString TQMessageBox::ExceptionText(const std::exception& e) {
    // The library's own exceptions supply their message themselves; the what() of others is bytes,
    // read in the local 8-bit encoding.
    if (const auto* own = dynamic_cast<const CTQException*>(&e))
        return own->GetErrorMessage();
    return QString::fromLocal8Bit(e.what());
}

TQMessageBox::Handler TQMessageBox::SetHandler(Handler handler) {
    std::lock_guard guard(Slot().lock);
    // After the swap the parameter holds the former handler, which the caller can put back later.
    // Setting an empty one brings back the Qt box.
    std::swap(Slot().handler, handler);
    return handler;
}
