/*
 * Searches the database's folders for a typed text and lists the hits by path. Fill passes the
 * text to FindEntries, which reads the folder records one by one, tests each with MatchesName and
 * may then test the whole paths; a hit becomes a list item that carries the folder's identifier.
 * The text is compared as it arrives with upper-cased names, so it must already be in upper case.
 */
#include "admin/DlgFindFolder.h"

#include "DialogLayout.h"
#include "TQFolder.h"
#include "TQResultCodes.h"
#include "TQURI.h"
#include "TQWinEngine.h"

#include <QSet>
#include <memory>

namespace {

// The last element of a path in upper case, without one closing separator; empty when
// the path has no separator.
QString LastElement(QString path, QChar separator) {
    // With "/" as separator, "/pics/2020/" is cut to "/pics/2020" and yields "2020"; without the
    // cut the result would be empty.
    if (path.endsWith(separator))
        path.chop(1);
    const qsizetype at = path.lastIndexOf(separator);
    // A drive root such as "C:\" has become "C:" by now and holds no separator, so it has no name
    // of its own to match.
    return at < 0 ? QString() : path.mid(at + 1).toUpper();
}

} // namespace

CDlgFindFolder::CDlgFindFolder(CTQWinEngine* engine, const QString& text, QWidget* parent)
    : CFindListDialog(TemplateId, engine, text, u"DlgFindFolder"_qs, parent) {
    setWindowTitle(u"Find Folder"_qs);
    DialogLayout::SizeDialog(this, 260, 178);
    m_label.setText(u"Enter the folder name (or a part of it): "_qs);
    DialogLayout::PlaceControl(this, &m_label, -1, QRect(7, 7, 246, 8));
    DialogLayout::PlaceControl(this, &m_edit, IdText, QRect(7, 18, 246, 14));
    m_comments.setText(u"Also search in folder &descriptions/comments"_qs);
    DialogLayout::PlaceControl(this, &m_comments, IdComments, QRect(7, 36, 246, 10));
    m_friendly.setText(u"Search &friendly names"_qs);
    DialogLayout::PlaceControl(this, &m_friendly, IdFriendlyNames, QRect(7, 49, 246, 10));
    m_list.setSortingEnabled(true);
    DialogLayout::PlaceControl(this, &m_list, IdMatches, QRect(7, 63, 246, 89));
    DialogLayout::PlaceControl(this, &m_goto, IdGoto, QRect(149, 157, 50, 14));
    DialogLayout::PlaceControl(this, &m_cancel, IdCancel, QRect(203, 157, 50, 14));
    SearchOnClick(m_comments);
    SearchOnClick(m_friendly);
}

CDlgFindFolder::~CDlgFindFolder() = default;

void CDlgFindFolder::OnInitDialog() {
    // Both boxes are set before the base class initialises, so a search started there would
    // already find them unchecked.
    m_comments.setChecked(false);
    m_friendly.setChecked(false);
    CFindListDialog::OnInitDialog();
}

// Sorted once when all are in, rather than at each insertion.
void CDlgFindFolder::Fill(const QString& text) {
    m_list.setSortingEnabled(false);
    for (const SEntry& entry : FindEntries(text)) {
        auto item = std::make_unique<QListWidgetItem>(entry.Text);
        // Sorting moves the rows, so the identifier has to travel inside the item. The list owns
        // the item once it is added.
        item->setData(Qt::UserRole, entry.Oid);
        m_list.addItem(item.release());
    }
    m_list.sortItems();
    m_list.setSortingEnabled(true);
}

// The second pass and its check for duplicates work on this text, so they compare what the user
// sees in the list.
QString CDlgFindFolder::DisplayPath(const CTQFolder& folder) {
    const CTQURI& uri = folder.URI();
    return uri.Type() == CTQURI::eLocal ? uri.WindowsPath() : uri.AsString();
}

// A local path's elements are separated by "/", a path written on Windows by "\".
bool CDlgFindFolder::MatchesName(const CTQFolder& folder, const QString& path, const QString& text) const {
    const QChar separator = folder.URI().IsPosixAddress() ? u'/' : u'\\';
    // The friendly name takes the place of the folder's own name in this test; it is not tried in
    // addition.
    const bool named = m_friendly.isChecked() ? folder.FriendlyName().toUpper().contains(text)
                                              : LastElement(path, separator).contains(text);
    return named || (m_comments.isChecked() && folder.Comment().trimmed().toUpper().contains(text));
}

// Every record is read once for both passes; the first that cannot be read ends both
// where it stands.
std::vector<CDlgFindFolder::SEntry> CDlgFindFolder::FindEntries(const QString& text) const {
    std::vector<uint32_t> oids;
    std::vector<SEntry> entries;
    if (m_engine->GetFolders(oids) != TQErr::Ok)
        return entries;
    std::vector<SEntry> paths;
    paths.reserve(oids.size());
    for (const uint32_t oid : oids) {
        CTQFolder folder;
        if (m_engine->GetFolder(oid, folder) != TQErr::Ok)
            break;
        const QString path = DisplayPath(folder);
        if (MatchesName(folder, path, text))
            entries.push_back({path, oid});
        paths.push_back({path, oid});
    }
    if (m_friendly.isChecked())
        return entries;
    QSet<QString> listed;
    for (const SEntry& entry : entries)
        listed.insert(entry.Text);
    // With the text "MAY", "/pics/May" is already listed by its name. "/pics/May/Raw" failed the
    // first pass, its last element being "RAW", and is added here because its whole path contains
    // the text.
    for (const SEntry& entry : paths) {
        if (!listed.contains(entry.Text) && entry.Text.toUpper().contains(text)) {
            listed.insert(entry.Text);
            entries.push_back(entry);
        }
    }
    return entries;
}
