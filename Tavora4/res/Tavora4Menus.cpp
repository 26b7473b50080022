#include "res/Tavora4Menus.h"

#include "foundation/TQResources.h"

#include <QAction>
#include <QMenu>

namespace {

struct SItem {
    const char16_t* text;
    uint32_t command;
};

CTQResources::MenuMaker Popup(std::initializer_list<SItem> items) {
    const std::vector<SItem> kept(items);
    return [kept] {
        auto menu = std::make_unique<QMenu>();
        for (const SItem& item : kept)
            menu->addAction(QString::fromUtf16(item.text))->setProperty("TQCtrlId", item.command);
        return menu;
    };
}

} // namespace

void Tavora4Menus::Register() {
    static const bool registered = [] {
        CTQResources::RegisterMenu(ImagePaneMenu,
                                   Popup({{u"&Copy", CopyCommand}, {u"Copy &Name", CopyNameCommand}}));
        return true;
    }();
    (void)registered;
}
