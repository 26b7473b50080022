/*
 * Works out what one category shows in the tree: its label with an optional file count, its
 * colours and its tool tip. Labels and tips read the category by its OID through ReadGroup and
 * come out empty when that fails. Where a number is needed, Evaluate fills a bit vector and the
 * count of its set bits is shown. Tool tip requests arrive as messages, are traced to the item
 * under the pointer and answered with HTML.
 */
#include "dbwindow/GroupTree.h"

#include "BitVector.h"
#include "Locale.h"
#include "TQFormat.h"
#include "TQGUIHTMLRenderer.h"
#include "TQGroup.h"
#include "TQPaintManager.h"
#include "TQResultCodes.h"
#include "TQToolTip.h"
#include "TQWinEngine.h"
#include "dbwindow/GroupTreeHost.h"

namespace {

constexpr uint32_t ColorCoded = 0x1;
// Colours nearer to black than this take white text.
constexpr int DarkColorLimit = 125;
const QString RefreshNeeded = QStringLiteral("Refresh needed (F5)");

} // namespace

// The set is counted as it is: a count needs no list of the files.
uint32_t CGroupTree::Evaluate(const CTQGroup& group, CBitVector& files) {
    // An installed evaluator takes the place of the engine. With neither, nothing is put into
    // files, and since the callers here read only the set, they show a count of 0.
    if (m_evaluate)
        return m_evaluate(group, files);
    return m_pEngine ? group.Calculate(&m_pEngine->Catalog(), files) : TQErr::NotFound;
}

QString CGroupTree::CountText(const CTQGroup& group, bool counts) {
    const QString& name = group.Name();
    // Tested before counts, so the root's refresh notice appears with counts switched off too.
    if (group.IsFTIRoot() && group.NeedsRecalc())
        return TQFormat(u"%s (%s)", name, RefreshNeeded);
    if (!counts || group.IsFTI())
        return name;
    CBitVector files;
    Evaluate(group, files);
    return TQFormat(u"%s (%s)", name, CLocale().FormatNumber(files.Count()));
}

// A category that cannot be read shows nothing; what the item shows is kept on it until
// the catalog changes, so this runs once per item and change, not at every paint.
CGroupTree::SItemView CGroupTree::ItemView(uint32_t oid) {
    SItemView view;
    CTQGroup group;
    if (oid == 0 || !ReadGroup(oid, group))
        return view;
    // A hidden tree asks for plain names, so no category is evaluated for it.
    view.text = CountText(group, m_bShowCounts && isVisible());
    view.inError = group.InError();
    view.colorCoded = group.Flags() & ColorCoded;
    view.color = group.Color();
    // The limit itself is included: a difference of 125 from black gives white text, 126 does not.
    view.whiteText = CTQPaintManager::BrightnessDifference(0, group.Color()) <= DarkColorLimit;
    return view;
}

QString CGroupTree::EditName(uint32_t oid) {
    CTQGroup group;
    return ReadGroup(oid, group) ? group.Name() : QString();
}

QString CGroupTree::ToolTipText(uint32_t oid) {
    CTQGroup group;
    // With info tips switched off, a category in error still gets its tip, as the tip explains the
    // problem.
    if (!ReadGroup(oid, group) || !(m_host.ShowsInfoTips() || group.InError()))
        return QString();
    CBitVector files;
    Evaluate(group, files);
    // Names and descriptions come from users and imports: they are shown, never read as markup.
    const QString description = group.Description().isEmpty()
                                    ? QString()
                                    : u"<br>"_qs + CTQGUIHTMLRenderer::HTMLEncode(group.Description());
    const CLocale locale;
    QString text = TQFormat(
        u"<b>%s</b>%s<br><font color=\"#000088\"><table border=\"0\"><tr><td><b>Directly assigned "
        u"images&nbsp;</b></td><td>%s</td></tr><tr><td><b>Total images&nbsp;</b></td><td>%s</td></tr>"
        u"</table></font>",
        CTQGUIHTMLRenderer::HTMLEncode(group.Name()), description,
        locale.FormatNumber(uint32_t(group.Images().Count())), locale.FormatNumber(files.Count()));
    if (group.InError())
        text += u"<br><font color=\"#ff0000\"><b>There is a problem with the category expression in this "
                u"category or a child category.</b><br>Please the expression in the category properties and "
                u"make sure it is valid.</font>"_qs;
    // At most one of the two lines is added: a category that is both system and sealed is
    // described as system.
    if (group.IsSystem())
        text += u"<br><font color=\"#880000\">This is a <b>System</b> category. It is managed by "
                u"Tavora.</font>"_qs;
    else if (group.IsSealed())
        text += u"<br><font color=\"#000088\">This is a <b>Sealed</b> category. No direct assignments can "
                u"be made to this category.</font>"_qs;
    return text;
}

intptr_t CGroupTree::OnToolTipMessage(uintptr_t code, intptr_t record) {
    CTQGUIHTMLWnd::SMsg* msg = CTQToolTip::TextRequest(code, record);
    if (!msg)
        return 0;
    // Cleared first, so that a request answered with 0 carries no OID.
    msg->Value = 0;
    // The message holds a screen position, while itemAt expects viewport coordinates.
    const QTreeWidgetItem* item = itemAt(viewport()->mapFromGlobal(msg->Point.ToQPoint()));
    const uint32_t oid = ItemOid(item);
    msg->Text = oid != 0 ? ToolTipText(oid) : QString();
    if (msg->Text.isEmpty())
        return 0;
    msg->Value = int32_t(oid);
    return 1;
}
