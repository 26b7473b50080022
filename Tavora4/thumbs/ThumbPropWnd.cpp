#include "thumbs/ThumbPropWnd.h"

#include "KSWindowMessage.h"

uint32_t CThumbPropWnd::Message() {
    static const uint32_t message = KSWindowMessage::Register(u"Tavora_ThumbPropWndMsg"_qs);
    return message;
}
