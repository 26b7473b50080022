/*
 * Describes the program's menus as tables of texts and command ids and registers a maker for each
 * with CTQResources. Flat menus come from Popup, menus of numbered place holders from
 * PlaceHolderPopups, and nested ones from the Make functions, which combine AddItems and AddPopup.
 * Each call of a maker builds a new QMenu that the caller owns, so changes to one copy do not
 * reach another. Each entry carries its command id in the property "TQCtrlId", which is what tells
 * entries apart, since texts repeat.
 */
#include "res/Tavora4Menus.h"

#include "foundation/TQResources.h"

#include <QAction>
#include <QMenu>

namespace {

struct SItem {
    // Points to a string literal, which lives as long as the program, so items can be copied
    // freely without copying their text.
    const char16_t* text;
    // 0 is reserved for separators and cannot be used as a real command.
    uint32_t command;
};

// The one-click bar's item menus: the category items', the folder items' (copy and
// move) and the splasher items'.
constexpr uint32_t OneClickCategoryMenu = 6328;
constexpr uint32_t OneClickFolderMenu = 6329;
constexpr uint32_t OneClickSplasherMenu = 6330;

// An item without a command is a separator.
constexpr SItem Separator = {nullptr, 0};

CTQResources::MenuMaker Popup(std::initializer_list<SItem> items) {
    // The array behind an initializer_list ends with the calling expression, while the returned
    // maker may run much later; the items are therefore copied and captured by value.
    const std::vector<SItem> kept(items);
    return [kept] {
        auto menu = std::make_unique<QMenu>();
        for (const SItem& item : kept) {
            // The command decides, not the text: an item with a text but command 0 would show up
            // as a bare line.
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
    // Several ids recur in MakeThumbnailMenu, for example 32884 for going to the folder, so both
    // menus send the same command.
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
        // addMenu does not take ownership, so the parent is set by hand. setParent without flags
        // would reset the window flags and turn the pop-up into an ordinary child widget; passing
        // its own flags keeps it a pop-up.
        popup->setParent(menu.get(), popup->windowFlags());
        // The parent already owns the pop-up here, so release() only stops the unique_ptr from
        // deleting it a second time.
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

// Takes the pop-up over from the caller and passes it to menu, which deletes it along with itself.
// The parent is set before release(), so the pop-up has an owner at every moment.
void AddPopup(QMenu& menu, const char16_t* title, std::unique_ptr<QMenu> popup) {
    popup->setTitle(QString::fromUtf16(title));
    popup->setParent(&menu, popup->windowFlags());
    menu.addMenu(popup.release());
}

// A menu of pop-ups of twenty place holders each.
CTQResources::MenuMaker PlaceHolderPopups(std::initializer_list<std::pair<const char16_t*, uint32_t>> popups) {
    // Copied for the same reason as in Popup: the maker outlives the list it was given.
    const std::vector<std::pair<const char16_t*, uint32_t>> kept(popups);
    return [kept] {
        auto menu = std::make_unique<QMenu>();
        // The title serves twice, as the name of the pop-up and as the text of each of its place
        // holders.
        for (const auto& [title, first] : kept)
            AddPopup(*menu, title, HistoryPopup(title, first));
        return menu;
    };
}

// Appends to an existing menu under the same separator rule as Popup. That lets a Make function
// alternate runs of entries with nested pop-ups; the order of the calls is the order on screen.
void AddItems(QMenu& menu, std::initializer_list<SItem> items) {
    for (const SItem& item : items) {
        if (item.command == 0)
            menu.addSeparator();
        else
            menu.addAction(QString::fromUtf16(item.text))->setProperty("TQCtrlId", item.command);
    }
}

// The outer menu holds a single pop-up, Image, with all the entries inside it. Many of them have a
// counterpart in MakeThumbnailMenu with the same wording but another id, such as Delete with 32930
// here and 32826 there.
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
    // The quick copy and move blocks use the same first ids as in MakeThumbnailMenu, so a slot
    // means the same command in both menus.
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
    // The second pair of brackets runs the maker at once, because AddPopup wants a finished menu
    // and Popup returns only a function that builds one.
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
    // Moving image empties the local pointer, so nothing may be added to it after this.
    AddPopup(*menu, u"&Image", std::move(image));
    return menu;
}

// Built like MakeOrgListMenu, with one outer Image pop-up. Ids must not be carried over from there
// by wording alone: Copy All is 35380 here and 57634 there, while the copy and move entries 32820
// and 32822 are common to both.
std::unique_ptr<QMenu> MakeThumbnailMenu() {
    auto image = std::make_unique<QMenu>();
    AddItems(*image, {{u"Run &Selection...\tCtrl+M", 32828},
                      Separator,
                      {u"Toggle &Bookmark\tCtrl+B", 32817},
                      {u"Category Splasher", 32960},
                      {u"&Un-assign from active category\tCtrl+Shift+A", 34149},
                      {u"Create new Category Splasher...", 34213},
                      Separator,
                      {u"&Goto Folder\tCtrl+G", 32884},
                      {u"Open &Database View", 32949},
                      Separator});
    AddPopup(*image, u"&Quick Copy", HistoryPopup(u"QC", 32853));
    AddPopup(*image, u"Quic&k Move", HistoryPopup(u"QM", 32833));
    AddItems(*image, {{u"&Edit...\tCtrl+E", 32829},
                      {u"&Open...\tCtrl+Shift+O", 32830},
                      {u"&Copy...\tCtrl+Shift+C", 32820},
                      {u"Mo&ve...\tCtrl+Shift+M", 32822},
                      {u"Redo Copy to last copy folder", 34124},
                      {u"Redo Move to last move folder", 34122},
                      {u"Re&name\tF2", 32821},
                      {u"Smart Rena&me...", 32979},
                      {u"&Delete\tDel (Ctrl+Del)", 32826},
                      Separator,
                      {u"&Read-Only toggle", 32874},
                      {u"Set as folder thumbnail\tCtrl+Shift+T", 32827},
                      {u"Re&locate to other Disk/Media...", 35374},
                      Separator});
    // Six entries share the text "Rotate thumbnail" and another five the plain "Rotate image", so
    // only the id tells which turn is meant. The image commands follow the thumbnail commands at a
    // distance of 14: mirroring is 34183 for the thumbnail and 34197 for the image.
    AddPopup(*image, u"&Transform",
             Popup({{u"Rotate thumbnail", 34177}, {u"Rotate thumbnail", 34178}, {u"Rotate thumbnail", 34179},
                    {u"Rotate thumbnail", 34180}, {u"Rotate thumbnail", 34181}, {u"Rotate thumbnail", 34182},
                    {u"Mirror thumbnail", 34183}, {u"Flip thumbnail", 34184},
                    {u"&Reset all transformations\tCtrl+NumPad 5", 34242}, Separator,
                    {u"Rotate image (Ctrl+Cursor Right)", 34191}, {u"Rotate image", 34192},
                    {u"Rotate image", 34193}, {u"Rotate image (Ctrl+Cursor Left)", 34194},
                    {u"Rotate image", 34195}, {u"Rotate image", 34196},
                    {u"Mirror image (Ctrl+Cursor Up)", 34197}, {u"Flip image (Ctrl+Cursor Down)", 34198}})());
    // The ids are consecutive, so rating n is 34335 + n: rating 3 is 34338, and 34335 itself
    // clears the rating.
    AddPopup(*image, u"Ra&ting",
             Popup({{u"Rating: None", 34335}, {u"Rating: 1", 34336}, {u"Rating: 2", 34337},
                    {u"Rating: 3", 34338}, {u"Rating: 4", 34339}, {u"Rating: 5", 34340}})());
    // Unlike the ratings, the ids do not follow the order on screen: Yellow is 34343 and stands
    // before Green with 34342. A label's id therefore cannot be worked out from its position.
    AddPopup(*image, u"&Label",
             Popup({{u"No Label", 34346}, {u"Red Label", 34341}, {u"Yellow Label", 34343},
                    {u"Green Label", 34342}, {u"Blue Label", 34344}, {u"Purple Label", 34345}})());
    AddItems(*image, {Separator,
                      {u"&IPTC Editor...\tCtrl+F11", 34165},
                      {u"E&XIF Editor...\tShift+F12", 34173},
                      {u"X&MP Editor...\tShift+Alt+F12", 34333},
                      {u"&IPTC Import...", 34252},
                      {u"EXI&F Import...", 34253},
                      {u"Refresh &XMP Cache...", 35373},
                      {u"Apply XMP &Template...", 35410},
                      Separator,
                      {u"Review Images...\tF11", 34120},
                      {u"Slide Show (Ctrl+F12)", 32969},
                      {u"Batch Convert...", 34204},
                      {u"&Batch Processor...", 34244},
                      {u"&Contact Sheet Builder...", 34245},
                      {u"&Import and Export...", 32976},
                      Separator});
    AddPopup(*image, u"Copy to Clipboard",
             Popup({{u"Copy All\tCtrl+C", 35380},
                    {u"Copy &Attributes only\tCtrl+Alt+C", 34239},
                    {u"Cop&y Name\tCtrl+Shift+N", 32955}})());
    AddItems(*image, {{u"&Paste Attributes...\tCtrl+Alt+V", 34185}, Separator});
    AddPopup(*image, u"S&hell",
             Popup({{u"Choose &Application...", 34115},
                    {u"&Send Email...", 57612},
                    {u"File &Properties...\tAlt+Return", 32831}})());
    AddItems(*image, {Separator,
                      {u"Select All\tCtrl+A", 34175},
                      {u"Invert Selection\tCtrl+Alt+I", 32903},
                      {u"Apply &Filters...\tCtrl+F", 35351},
                      {u"&Property Window\tCtrl+Alt+7", 32936},
                      Separator,
                      {u"Make persistent result set", 32941},
                      {u"Replace Original image...", 34114},
                      {u"Reset Light Table Sort", 34295}});
    auto menu = std::make_unique<QMenu>();
    // Comes last because it gives image away; entries added later would go through a null pointer.
    AddPopup(*menu, u"&Image", std::move(image));
    return menu;
}

// Offers the commands of the Rating and Label pop-ups of MakeThumbnailMenu in one list, with their
// keys shown. The label numbers follow the ids, not the numeric order: #2 is 34343, the yellow
// label, and #3 is 34342, the green one.
std::unique_ptr<QMenu> MakeRatingMenu() {
    auto menu = std::make_unique<QMenu>();
    AddPopup(*menu, u"Rating",
             Popup({{u"Rating: N&one\tCtrl+0", 34335},
                    {u"&1\tCtrl+1", 34336},
                    {u"&2\tCtrl+2", 34337},
                    {u"&3\tCtrl+3", 34338},
                    {u"&4\tCtrl+4", 34339},
                    {u"&5\tCtrl+5", 34340},
                    Separator,
                    {u"Label: &None\tCtrl+Shift+0/Ctrl+Shift+9", 34346},
                    {u"#1\tCtrl+Shift+1", 34341},
                    {u"#2\tCtrl+Shift+2", 34343},
                    {u"#3\tCtrl+Shift+3", 34342},
                    {u"#4\tCtrl+Shift+4", 34344},
                    {u"#5\tCtrl+Shift+5", 34345}})());
    return menu;
}

} // namespace

void Tavora4Menus::Register() {
    // The static makes the registration run on the first call only. If it throws, the variable
    // stays uninitialised and the next call tries again.
    static const bool registered = [] {
        // Popup only returns a maker, so no QMenu is created by this statement itself; a QMenu,
        // like any widget, needs a running QApplication.
        CTQResources::RegisterMenu(ImagePaneMenu,
                                   Popup({{u"&Copy", CopyCommand}, {u"Copy &Name", CopyNameCommand}}));
        // The part of a text after the tab is shown in the shortcut column but binds no key. The
        // key itself has to come from elsewhere, such as an accelerator table.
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
        // Passed as a function because Popup makes only flat lists, and this menu contains pop-ups
        // of its own.
        CTQResources::RegisterMenu(DatabaseMenu, &MakeDatabaseMenu);
        CTQResources::RegisterMenu(FolderHideMenu, Popup({{u"Hide &off-line folders", 35384},
                                                          {u"Hide &CD/DVD drives", 35385},
                                                          {u"Hide &network folders", 35386},
                                                          {u"Hide &empty folders", 35421}}));
        // The keys shown here repeat those of FolderTreeTable in Tavora4Accelerators.cpp: Ctrl+F5
        // sends 32881 and Shift+F5 sends 34186. A change on one side has to be made on the other,
        // or the menu names a key that does something else.
        CTQResources::RegisterMenu(FolderTreeMenu, Popup({{u"&New Folder...\tCtrl+N", 32878},
                                                          {u"Copy\tCtrl+C", 34315},
                                                          {u"&Cut\tCtrl+X", 34317},
                                                          {u"Paste\tCtrl+V", 34316},
                                                          {u"&Rename\tF2", 32877},
                                                          {u"Resc&an...\tCtrl+F5", 32881},
                                                          {u"&One-click Rescan\tShift+F5", 34186},
                                                          {u"Run &Selection...\tCtrl+M", 32828},
                                                          Separator,
                                                          {u"Re&locate to other Disk/Media...\tCtrl+F2", 32880},
                                                          {u"&Find Folder by Name...\tCtrl+F", 34167},
                                                          Separator,
                                                          {u"&Properties...\tAlt+Return", 32876},
                                                          {u"Open in File &Manager...\tCtrl+Return", 33084},
                                                          Separator,
                                                          {u"Smart Rena&me...\tShift+F2", 32979},
                                                          {u"Re&view...\tF11", 34120},
                                                          Separator,
                                                          {u"Off-line &Caching...", 34174},
                                                          {u"Refresh &XMP Cache...", 35373},
                                                          {u"Remove Folder from Da&tabase...", 32882},
                                                          {u"&Delete Folder", 32879},
                                                          Separator,
                                                          {u"Slide Sho&w\tCtrl+F12", 32969},
                                                          {u"Fr&iendly Names On/Off\tShift+F", 34302}}));
        // The relocate entry has the id 35408 here, 32880 in the folder tree's menu and 35374 in
        // the thumbnail menu, although the wording is the same.
        CTQResources::RegisterMenu(DriveNodeMenu, Popup({{u"Toggle Drive &Node Display", 35407},
                                                         Separator,
                                                         {u"Re&locate to other Disk/Media...", 35408}}));
        CTQResources::RegisterMenu(CategoryListMenu, Popup({{u"Edit Categories...\tIns", 32794},
                                                            Separator,
                                                            {u"&Un-assign...\tDel", 34297},
                                                            {u"&Goto Category...", 34298}}));
        CTQResources::RegisterMenu(OrgListMenu, &MakeOrgListMenu);
        // The outer menu holds one pop-up whose ids run from FirstFilterItem to FirstFilterItem +
        // 19, so all twenty must stay free of other commands.
        CTQResources::RegisterMenu(FilterMenu, PlaceHolderPopups({{u"Filters", FirstFilterItem}}));
        // Two blocks of twenty ids each; FirstCopyItem and FirstMoveItem must lie at least 20
        // apart, or a copy slot and a move slot would share a command.
        CTQResources::RegisterMenu(CopyMoveMenu,
                                   PlaceHolderPopups({{u"Copy", FirstCopyItem}, {u"Move", FirstMoveItem}}));
        CTQResources::RegisterMenu(SplasherMenu, PlaceHolderPopups({{u"Splashers", FirstSplasherItem}}));
        CTQResources::RegisterMenu(FolderWatchTrayMenu, Popup({{u"&Open Tavora...", OpenTavoraCommand}}));
        CTQResources::RegisterMenu(ThumbnailMenu, &MakeThumbnailMenu);
        // Its keys are those of CategoryTreeTable. F5 and Ctrl+F5 differ in reach: 35379 refreshes
        // one dynamic category and 35405 all of them.
        CTQResources::RegisterMenu(CategoryTreeMenu, Popup({{u"&Add Child Category\tIns", 32789},
                                                            {u"Add Sibling Category\tCtrl+Return", 33094},
                                                            Separator,
                                                            {u"&Find Category...\tCtrl+F", 34318},
                                                            {u"Run &Selection...\tCtrl+M", 32918},
                                                            Separator,
                                                            {u"Re&name\tF2", 32803},
                                                            {u"Smart Rena&me...", 32979},
                                                            {u"Re&view...", 34120},
                                                            {u"&Properties...\tAlt+Return", 32791},
                                                            Separator,
                                                            {u"Restore native s&ort order", 34312},
                                                            Separator,
                                                            {u"&Remove\tDel", 32790},
                                                            Separator,
                                                            {u"S&lide Show", 32969},
                                                            Separator,
                                                            {u"Refresh D&ynamic Category\tF5", 35379},
                                                            {u"Refresh All Dynamic Ca&tegories\tCtrl+F5", 35405}}));
        CTQResources::RegisterMenu(RatingMenu, &MakeRatingMenu);
        // The keys shown match GroupBuilderTable, which has to be kept in step with this list.
        CTQResources::RegisterMenu(GroupBuilderMenu, Popup({{u"&Go to @Interactive Category\tCtrl+G", 35395},
                                                            {u"&New Category from Expression\tCtrl+N", 35397},
                                                            {u"&Set Category\tCtrl+S", 35399},
                                                            Separator,
                                                            {u"&Remove current Row\tDel", 35391},
                                                            {u"C&lear Expression\tCtrl+Del", 35392}}));
        CTQResources::RegisterMenu(SelTemplateMenu, Popup({{u"&Run...", 32905},
                                                           Separator,
                                                           {u"&New Selection Template...\tIns", 32891},
                                                           {u"&Duplicate Selection Template", 33086},
                                                           {u"Re&name...", 32893},
                                                           Separator,
                                                           {u"&Delete...\tDel", 32892}}));
        // The open and close entries read the same as in the next menu but have their own ids:
        // Open is 32904 here and 32942 there, so the two lists cannot swap handlers.
        CTQResources::RegisterMenu(SelHistoryMenu, Popup({{u"&Open...", 32904},
                                                          {u"&Close", 32911},
                                                          {u"Close &All", 32912},
                                                          Separator,
                                                          {u"C&lear Result History", 34121}}));
        // Close All is 32948, apart from Close with 32943, because 32944 to 32947 belong to the
        // update, delete and rename entries.
        CTQResources::RegisterMenu(SelPersistentMenu, Popup({{u"&Open...", 32942},
                                                             {u"&Close", 32943},
                                                             {u"Close &All", 32948},
                                                             Separator,
                                                             {u"Re&name...", 32947},
                                                             {u"&Update", 32944},
                                                             {u"Update &All", 32945},
                                                             Separator,
                                                             {u"&Delete\tDel", 32946}}));
        CTQResources::RegisterMenu(SelBookmarksMenu, Popup({{u"S&lide Show", 32969}}));
        // This and the next two menus use the ids defined at the top of this file. Switching to a
        // category is 34228 and switching to a folder 34229, so the command alone says which kind
        // of item was clicked.
        CTQResources::RegisterMenu(OneClickCategoryMenu, Popup({{u"Un-assign images", 34227},
                                                                {u"Switch to this category...", 34228}}));
        CTQResources::RegisterMenu(OneClickFolderMenu, Popup({{u"Switch to this folder...", 34229}}));
        CTQResources::RegisterMenu(OneClickSplasherMenu, Popup({{u"Unsplash images", 34240}}));
        return true;
    }();
    (void)registered;
}
