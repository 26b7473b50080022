// The hot spots of a cell: the tips of its status icons and badges, with links to the
// commands that change what they show, the file's information as a tip, the rename on a
// press on the file name and the rating and label menu on a press on the rating bar.
#include "thumbs/ThumbControlEx.h"

#include "TQCatFileTransform.h"
#include "TQFormat.h"
#include "TQGUIHTMLRenderer.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "TQResultCodes.h"
#include "TQToolTip.h"
#include "TQWinEngine.h"
#include "foundation/TQResources.h"
#include "res/Tavora4Menus.h"
#include "res/Tavora4Pictures.h"
#include "shell/FileInfoText.h"
#include "shell/MainFrame.h"
#include "shell/SettingsData.h"
#include "thumbs/TIIcon.h"
#include "thumbs/TIIconSupport.h"

#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

namespace {

// The corner that carries the off-line and read-only marks.
constexpr int StatusCorner = 16;

// ThumbAccelerators binds 32817 to Ctrl+B and 34242 to Ctrl+5 on the keypad, so a changed number
// has to change there as well.
constexpr uint32_t ToggleBookmarkCommand = 32817;
constexpr uint32_t ShowBookmarksCommand = 32883;
constexpr uint32_t RelocateCommand = 35374;
constexpr uint32_t ReadOnlyCommand = 32874;
constexpr uint32_t ResetTransformsCommand = 34242;

// Each %s takes one argument of TQFormat in HotSpotTip, so the number of placeholders must match
// the call. Here they are the links to remove the bookmark and to view the collection.
constexpr char16_t BookmarkedTip[] =
    u"<b>This file has a bookmark.</b><br>Use <b>Ctrl+B</b> to toggle the bookmark%s%s";
constexpr char16_t NotBookmarkedTip[] =
    u"<b>This file is currently not bookmarked</b><br>Use <b>Ctrl+B</b> to toggle the bookmark%s";
constexpr char16_t RatingTip[] = u"<b>Rating and Label Indicator</b>.<br>Click on the bar to edit...";
constexpr char16_t OfflineTip[] =
    u"<b>This file is off-line</b><br>Either the media is not in the drive, or the file has been moved, "
    u"renamed or deleted outside of Tavora (e.g. in Windows Explorer).<br><br>Use the %s command to inform "
    u"Tavora about the new location of the file. Or, use the <b>Relocate</b> command of the folder to "
    u"relocate all files at once.<br><br>If the file has been deleted, rescan the folder in Tavora to remove "
    u"the file link from the database.";
constexpr char16_t ReadOnlyTip[] = u"<b>This file is marked read-only on disk.</b>%s";
constexpr char16_t TransformTip[] =
    u"<b>This file has been virtually rotated.</b><br>Use the <b>Transform</b> context menu to reset or "
    u"change the virtual orientation of the image.%s";
constexpr char16_t AlsoOriginalTip[] =
    u"This match is also an <b>original</b> in this result set.<br>If you delete this match, you will also "
    u"remove the original from the current result set.";
constexpr char16_t IdenticalTip[] = u"This match is a <b>binary identical</b> copy of the original image.";

QString Link(uint32_t command, const char16_t* caption) {
    return CTQToolTip::BuildCommandLink(command, QString::fromUtf16(caption));
}

// Right and bottom edges lie outside: a rectangle from 0 to 16 holds 15 but not 16, and an empty
// one holds no point.
bool Contains(const CRect& rect, const CPoint& point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// Turns a rectangle relative to the cell into view coordinates: 4 to 20 in a cell whose left is
// 100 becomes 104 to 120.
CRect Moved(const CRect& rect, const CRect& cell) {
    return {rect.left + cell.left, rect.top + cell.top, rect.right + cell.left, rect.bottom + cell.top};
}

// One runner shared by all controls, created empty on first use.
CThumbControlEx::MenuRunner& MenuRunnerSlot() {
    static CThumbControlEx::MenuRunner runner;
    return runner;
}

// Runs the installed runner in place of the menu's own loop, or the menu itself if there is none.
// A result of 0 means that nothing was chosen.
uint32_t RunMenu(QMenu& menu, const QPoint& screen) {
    if (const CThumbControlEx::MenuRunner& runner = MenuRunnerSlot())
        return runner(menu, screen);
    const QAction* chosen = menu.exec(screen);
    return chosen ? CTQResources::CommandOf(chosen) : 0;
}

} // namespace

// Returns the former runner so that the caller can put it back.
CThumbControlEx::MenuRunner CThumbControlEx::SetMenuRunner(MenuRunner runner) {
    return std::exchange(MenuRunnerSlot(), std::move(runner));
}

// A hot spot's tip goes before the file information, which is used only when the setting allows
// it. On false, text is left untouched.
bool CThumbControlEx::GetToolTipText(int index, QString& text) {
    const bool infoTips = TIIconSettings().ShowInfoTips != 0;
    // The delay follows the setting and not the tip found, because it is set before the point is
    // looked at.
    ToolTip().SetDelayTime(infoTips ? InfoTipDelay : HotSpotTipDelay);
    if (!GetIcon(index))
        return false;
    QString tip = HotSpotTip(index, GetToolTipPoint());
    if (tip.isEmpty() && infoTips)
        tip = FileInfoTip(index);
    if (tip.isEmpty())
        return false;
    text = tip;
    return true;
}

// The first hot spot under the point wins.
QString CThumbControlEx::HotSpotTip(int index, const CPoint& point) {
    // The icon is used without a null test: the caller must pass a valid index, as GetToolTipText
    // does after its own check.
    CTIIcon* icon = GetIcon(index);
    if (!m_engine)
        return QString();
    const uint32_t file = icon->GetFile();
    const CRect cell = CThumbControlWnd::GetItemRect(index);
    if (Contains(Moved(icon->GetBookmarkRect(), cell), point)) {
        if (m_engine->Bookmarks().Test(file))
            return TQFormat(BookmarkedTip, Link(ToggleBookmarkCommand, u"<br><br>Click here to remove the bookmark."),
                            Link(ShowBookmarksCommand, u"<br>Click here to view the <b>My Bookmarks</b> collection."));
        return TQFormat(NotBookmarkedTip, Link(ToggleBookmarkCommand, u"<br><br>Click here to set the bookmark."));
    }
    if (CRect rating; icon->GetRatingRect(rating) && Contains(Moved(rating, cell), point))
        return QString::fromUtf16(RatingTip);
    // Both disk marks share this corner. Off-line is tested first, since the read-only state
    // matters only for a file that can be reached. A file with neither mark falls through to the
    // spots below.
    if (Contains({cell.left, cell.top, cell.left + StatusCorner, cell.top + StatusCorner}, point)) {
        const CTQFileSystemAccessor& disk = m_engine->FileSys();
        if (disk.IsFileOnline(file) != TQErr::Ok || !disk.FileExists(file))
            return TQFormat(OfflineTip, Link(RelocateCommand, u"Relocate"));
        if (!disk.IsFileMutable(file))
            return TQFormat(ReadOnlyTip, Link(ReadOnlyCommand, u"<br><br>Click here to change the read-only setting."));
    }
    // The order matters for cost: the engine is asked for the transform only when the point is
    // inside the icon. If it can't supply one, the search goes on.
    if (CTQCatFileTransform transform;
        Contains(Moved(icon->GetTransformRect(), cell), point) && m_engine->GetFileTransform(file, transform) == TQErr::Ok)
        return TQFormat(TransformTip, Link(ResetTransformsCommand, u"<br><br>Click here to reset all transformations."));
    if (icon->IsAlsoOriginal() && Contains(icon->GetOriginalBadgeRect(), point))
        return QString::fromUtf16(AlsoOriginalTip);
    if (icon->IsIdentical() && Contains(icon->GetIdenticalBadgeRect(), point))
        return QString::fromUtf16(IdenticalTip);
    return QString();
}

// Names and metadata are the files' own: a name in the form of a command link must show
// as text and never run the command.
QString CThumbControlEx::FileInfoTip(int index) {
    const CTIIcon* icon = GetIcon(index);
    QString text;
    if (!m_engine || !FormatFileInfoText(*m_engine, text, icon->GetFile(), m_matchMode,
                                         m_locale.FormatNumber(icon->GetSimilarity()), false))
        return QString();
    // Encoding comes before the line breaks are put in, or the tags would be encoded as text too.
    text = CTQGUIHTMLRenderer::HTMLEncode(text);
    // The pair is replaced before the single characters, so "a\r\nb" gets one break and not two.
    text.replace(u"\r\n"_qs, u"<br>"_qs);
    text.replace(u'\n', u"<br>"_qs);
    text.replace(u'\r', u"<br>"_qs);
    return text;
}

// A press first finishes an open rename, taking its text, and only then looks for the cell under
// the point. A press on the caption or the rating bar may be used up there; otherwise it goes on
// to the base class.
void CThumbControlEx::OnLButtonDown(uint32_t flags, const CPoint& point) {
    EndRename(false);
    ToolTip().Activate(false, false);
    CPoint inside;
    const int index = CThumbControlWnd::HitTest(point, &inside);
    if (index < 0) {
        ResetFocusIndex();
    } else if (CTIIcon* icon = GetIcon(index)) {
        // The rectangles here are compared with the point inside the cell, so they need no shift
        // by the cell's corner. If BeginRename refuses, the press goes on as an ordinary one.
        if (Contains(icon->GetCaptionRect(), inside) && BeginRename(index, 1))
            return;
        if (CRect rating; icon->GetRatingRect(rating) && Contains(rating, inside) &&
                          OpenRatingMenu(index, flags, point))
            return;
    }
    ToolTip().Activate(true, false);
    CThumbControlWnd::OnLButtonDown(flags, point);
}

// The chosen command goes to the main window, whose routing reaches the thumbnail window.
bool CThumbControlEx::OpenRatingMenu(int index, uint32_t flags, const CPoint& point) {
    // Without Ctrl, a press on a cell that isn't focused, or while several are selected, reduces
    // the selection to this cell. With Ctrl the selection stays as it is.
    if (!(flags & MK_CONTROL) && (index != GetFocusIndex() || GetFirstSelected() != GetLastSelected())) {
        ClearItemStates();
        SetItemSelected(index, true);
        SetFocusItem(index, true);
    }
    Tavora4Menus::Register();
    const std::unique_ptr<QMenu> menu = CTQResources::Menu(Tavora4Menus::RatingMenu);
    const QList<QAction*> entries = menu ? menu->actions() : QList<QAction*>();
    // The menu to show is the submenu of the resource's first entry. It belongs to the outer menu,
    // which must therefore live until the choice has been read.
    QMenu* popup = entries.isEmpty() ? nullptr : entries.front()->menu();
    // Even without a menu the press counts as handled.
    if (!popup)
        return true;
    // The frame prepares icons and entries before the menu opens.
    if (CMainFrame* frame = CMainFrame::Get()) {
        frame->AddMenuIcons(menu.get());
        frame->OnInitMenuPopup(popup);
    }
    if (const uint32_t command = RunMenu(*popup, viewport()->mapToGlobal(point.ToQPoint())); command != 0)
        CTQGUIMessages::PostCommand(command);
    return true;
}

// Takes the item from the hit test instead of calling GetIcon, which would flush on each mouse
// move.
bool CThumbControlEx::IsOverCaption(const CPoint& point) const {
    CPoint inside;
    CThumbItem* item = nullptr;
    if (CThumbControlWnd::HitTest(point, &inside, &item) < 0 || !item)
        return false;
    return Contains(static_cast<const CTIIcon*>(item)->GetCaptionRect(), inside);
}

void CThumbControlEx::OnMouseMove(uint32_t flags, const CPoint& point) {
    const bool over = IsOverCaption(point);
    // The cursor is changed only when the pointer enters or leaves a caption, so the picture isn't
    // built again for each move.
    if (over != m_captionCursor) {
        m_captionCursor = over;
        if (over) {
            // The pictures must be registered before the icon is looked up.
            RegisterTavora4Pictures();
            const QIcon icon = CTQResources::Icon(CaptionCursorId);
            const QList<QSize> sizes = icon.availableSizes();
            const QPixmap picture = icon.pixmap(sizes.isEmpty() ? QSize(16, 16) : sizes.front());
            // The hot spot sits near the lower left corner: a picture 16 high gets the point (1,
            // 14).
            viewport()->setCursor(QCursor(picture, 1, picture.height() - 2));
        } else {
            viewport()->unsetCursor();
        }
    }
    CThumbControlWnd::OnMouseMove(flags, point);
}
