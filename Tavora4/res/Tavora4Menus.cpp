#include "res/Tavora4Menus.h"

#include "foundation/TQResources.h"

#include <QAction>
#include <QMenu>

namespace {

struct SItem {
    const char16_t* text;
    uint32_t command;
};

// An item without a command is a separator.
constexpr SItem Separator = {nullptr, 0};

CTQResources::MenuMaker Popup(std::initializer_list<SItem> items) {
    const std::vector<SItem> kept(items);
    return [kept] {
        auto menu = std::make_unique<QMenu>();
        for (const SItem& item : kept) {
            if (item.command == 0)
                menu->addSeparator();
            else
                menu->addAction(QString::fromUtf16(item.text))
                    ->setProperty("TQCtrlId", item.command);
        }
        return menu;
    };
}

// The database window's menu as far as the result windows fill it: their own pop-up and
// their two entries of the window menu.
std::unique_ptr<QMenu> MakeDatabaseMenu() {
    auto menu = std::make_unique<QMenu>();
    const std::pair<const char16_t*, CTQResources::MenuMaker> popups[] = {
        {u"&Result Window", Popup({{u"Open &Database View", 32949},
                                   {u"Go to Folder of Selected Thumbnail", 32884},
                                   {u"Run Selection...", 32828},
                                   {u"Edit Active Selection Template...", 32908},
                                   {u"Save Current Selection Template...", 32907},
                                   {u"Create Persistant Result Set...", 32941}})},
        {u"&Window", Popup({{u"Close &Result Windows", 32906}, {u"&Save Result Window Layout", 33079}})},
    };
    for (const auto& [title, maker] : popups) {
        std::unique_ptr<QMenu> popup = maker();
        popup->setTitle(QString::fromUtf16(title));
        popup->setParent(menu.get(), popup->windowFlags());
        menu->addMenu(popup.release());
    }
    return menu;
}

// A pop-up of twenty place holders from the first command on.
std::unique_ptr<QMenu> HistoryPopup(const char16_t* text, uint32_t first) {
    auto menu = std::make_unique<QMenu>();
    for (uint32_t i = 0; i < 20; ++i)
        menu->addAction(QString::fromUtf16(text))->setProperty("TQCtrlId", first + i);
    return menu;
}

void AddPopup(QMenu& menu, const char16_t* title, std::unique_ptr<QMenu> popup) {
    popup->setTitle(QString::fromUtf16(title));
    popup->setParent(&menu, popup->windowFlags());
    menu.addMenu(popup.release());
}

// A menu of pop-ups of twenty place holders each.
CTQResources::MenuMaker PlaceHolderPopups(std::initializer_list<std::pair<const char16_t*, uint32_t>> popups) {
    const std::vector<std::pair<const char16_t*, uint32_t>> kept(popups);
    return [kept] {
        auto menu = std::make_unique<QMenu>();
        for (const auto& [title, first] : kept)
            AddPopup(*menu, title, HistoryPopup(title, first));
        return menu;
    };
}

void AddItems(QMenu& menu, std::initializer_list<SItem> items) {
    for (const SItem& item : items) {
        if (item.command == 0)
            menu.addSeparator();
        else
            menu.addAction(QString::fromUtf16(item.text))->setProperty("TQCtrlId", item.command);
    }
}

std::unique_ptr<QMenu> MakeOrgListMenu() {
    auto image = std::make_unique<QMenu>();
    AddItems(*image, {{u"Run &Selection...\tCtrl+M", 32919},
                      Separator,
                      {u"C&ategories...\tCtrl+A", 32921},
                      {u"Category Splas&her...\tCtrl+S", 32960},
                      Separator,
                      {u"&Goto Folder...\tCtrl+G", 32924},
                      {u"Toggle &Bookmark\tCtrl+B", 32925},
                      Separator,
                      {u"&Replace selected Match...", 33066}});
    AddPopup(*image, u"&Quick Copy", HistoryPopup(u"QC", 32853));
    AddPopup(*image, u"Quic&k Move", HistoryPopup(u"QM", 32833));
    AddItems(*image, {Separator,
                      {u"&Edit...\tCtrl+E", 32926},
                      {u"&Copy...\tCtrl+Shift+C", 32820},
                      {u"Mo&ve...\tCtrl+Shift+M", 32822},
                      {u"Re&name\tCtrl+R", 32929},
                      {u"&Delete\tDel (Ctrl+Del)", 32930},
                      Separator,
                      {u"&Read-Only toggle", 32931},
                      {u"S&lide Show", 32969},
                      Separator});
    AddPopup(*image, u"Copy to Clipboard",
             Popup({{u"Copy All\tCtrl+C", 57634},
                    {u"Copy &Attributes only\tCtrl+Alt+C", 34239},
                    {u"Cop&y Name\tCtrl+Shift+N", 32955}})());
    AddItems(*image, {{u"&Paste Attributes...\tCtrl+Alt+V", 34185}, Separator});
    AddPopup(*image, u"S&hell",
             Popup({{u"&Open...\tCtrl+Shift+O", 32934},
                    {u"Open &With...", 34116},
                    {u"File &Properties...\tAlt+Return", 32935}})());
    auto menu = std::make_unique<QMenu>();
    AddPopup(*menu, u"&Image", std::move(image));
    return menu;
}

} // namespace

void Tavora4Menus::Register() {
    static const bool registered = [] {
        CTQResources::RegisterMenu(ImagePaneMenu,
                                   Popup({{u"&Copy", CopyCommand}, {u"Copy &Name", CopyNameCommand}}));
        CTQResources::RegisterMenu(
            PropPanelViewMenu,
            Popup({{u"&Copy\tCtrl+C", CopyCommand}, Separator, {u"C&onfigure", 35400}}));
        CTQResources::RegisterMenu(PropPanelEditMenu,
                                   Popup({{u"O&pen File\tCtrl+O", 57601},
                                          {u"Sa&ve File\tCtrl+S", 57603},
                                          {u"C&opy\tCtrl+C", CopyCommand},
                                          {u"Cu&t\tCtrl+X", 57635},
                                          {u"&Paste\tCrl+V", 57637},
                                          {u"&Undo\tCtrl+Z", 57643},
                                          Separator,
                                          {u"&Bold\tCtrl+B", 41004},
                                          {u"&Italic\tCtrl+I", 41005},
                                          {u"Select &Font", 41006},
                                          {u"Select Col&or\tCtrl+L", 41007},
                                          Separator,
                                          {u"Insert Bod&y", 41008},
                                          {u"Insert &Table", 41001},
                                          {u"Insert &Row", 41002},
                                          {u"Insert Colum&n", 41003},
                                          {u"Insert &Hyperlink", 41009},
                                          {u"Insert I&mage", 41010},
                                          {u"Insert Spacer", 41012},
                                          {u"Insert Va&riable\nCtrl+R", 41011}}));
        CTQResources::RegisterMenu(DatabaseMenu, &MakeDatabaseMenu);
        CTQResources::RegisterMenu(FolderHideMenu, Popup({{u"Hide &off-line folders", 35384},
                                                          {u"Hide &CD/DVD drives", 35385},
                                                          {u"Hide &network folders", 35386},
                                                          {u"Hide &empty folders", 35421}}));
        CTQResources::RegisterMenu(CategoryListMenu, Popup({{u"Edit Categories...\tIns", 32794},
                                                            Separator,
                                                            {u"&Un-assign...\tDel", 34297},
                                                            {u"&Goto Category...", 34298}}));
        CTQResources::RegisterMenu(OrgListMenu, &MakeOrgListMenu);
        CTQResources::RegisterMenu(FilterMenu, PlaceHolderPopups({{u"Filters", FirstFilterItem}}));
        CTQResources::RegisterMenu(CopyMoveMenu,
                                   PlaceHolderPopups({{u"Copy", FirstCopyItem}, {u"Move", FirstMoveItem}}));
        CTQResources::RegisterMenu(SplasherMenu, PlaceHolderPopups({{u"Splashers", FirstSplasherItem}}));
        CTQResources::RegisterMenu(FolderWatchTrayMenu, Popup({{u"&Open Tavora...", OpenTavoraCommand}}));
        return true;
    }();
    (void)registered;
}
