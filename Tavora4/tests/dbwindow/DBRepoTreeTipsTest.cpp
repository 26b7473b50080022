/*
 * Checks the tips of the folder tree: which text an item gets, when a tip is refused, and how
 * often file records are read for it. Ask and Click send the tree the same message the tool tip
 * sends, and the answer, text and cookie come back in one request structure. The cookie ties a tip
 * to its folder, so a later click on a link can be carried out on that folder. ShowTip brings up
 * the real tool tip where a test depends on a tip being visible.
 */
#include "RepoTreeFixture.h"

#include "Locale.h"
#include "OleDateTime.h"
#include "TQCatFile.h"
#include "TQGUIHTMLWnd.h"
#include "TQGUIMessages.h"
#include "TQThumb.h"
#include "TQToolTip.h"
#include "shell/TavoraApp.h"

#include <QTest>

namespace {

using Item = CDBRepoTree::Item;

// An off-line folder on this drive type gets the text about the missing media, where one on a
// fixed drive is reported as not found.
constexpr uint32_t kCdRom = 5;

// Uses the tool tip's own link builder, so the tests fix the command number and caption of a link
// but not its markup.
QString Link(uint32_t id, const QString& caption) {
    return CTQToolTip::BuildCommandLink(id, caption);
}

// A folder tree whose tips are asked the way the tool tip asks them: through the tree's
// message, with the cursor on an item.
class RepoTreeTipsFixture : public RepoTreeFixture {
protected:
    void TearDown() override {
        // ShowTip installs a fixed cursor and foreground for the tool tip class as a whole. They
        // are taken back here, or they would still hold in the next test.
        CTQToolTip::SetEnvironment({});
        RepoTreeFixture::TearDown();
    }

    QPoint On(const Item* item) {
        const QRect row = m_tree->visualRect(m_tree->Model().IndexOf(item));
        // Screen coordinates, since that is what the tip request carries; the tree maps them back
        // to find the item under the cursor.
        return m_tree->viewport()->mapToGlobal(row.center());
    }
    // The tree's answer and the text and cookie it filled.
    struct STip {
        intptr_t answer = 0;
        QString text;
        uint32_t cookie = 0;
    };
    STip Ask(const Item* item) {
        CTQGUIHTMLWnd::SMsg request;
        request.Point = CPoint::FromQPoint(On(item));
        // A number that is neither 0 nor the folder's own, so the checks can tell that the tree
        // wrote the cookie itself: the folder's number for a tip, 0 for the database and drive
        // nodes.
        request.ID = 77;
        STip tip;
        tip.answer = Send(0, request);
        tip.text = request.Text;
        tip.cookie = request.ID;
        return tip;
    }
    STip Ask(uint32_t folder) { return Ask(m_tree->FindFolderItem(folder)); }
    intptr_t Click(uint32_t cookie, uint32_t command) {
        // The way back from a tip: the cookie says which folder the tip was about, and Value
        // carries the command of the clicked link.
        CTQGUIHTMLWnd::SMsg request;
        request.ID = cookie;
        request.Value = int32_t(command);
        return Send(1, request);
    }
    intptr_t Send(uintptr_t code, CTQGUIHTMLWnd::SMsg& request) {
        // Code 0 asks for a tip and code 1 reports a click. The request goes by address and is
        // filled in place, so it must live until Send returns. When nobody answers, the result is
        // -1, distinct from the tree's own 0 and 1.
        return KSWindowMessageEvent::Send(QPointer<QObject>(m_tree.get()), CTQGUIMessages::Tooltip(),
                                          code, reinterpret_cast<intptr_t>(&request))
            .value_or(-1);
    }

    // A folder of files of the given sizes, each with its catalog record.
    uint32_t FolderOfFiles(const QString& name, std::initializer_list<uint32_t> sizes) {
        const uint32_t folder = AddFolder(m_pictures.Folder() + u'/' + name);
        const CTQThumb thumb = WriteJpeg(u"thumb.jpg"_qs, {8, 8}, qRgb(1, 2, 3));
        int i = 0;
        for (const uint32_t size : sizes) {
            CTQCatFile file(0, u"%1.jpg"_qs.arg(i++), folder);
            // The size is written into the record and has nothing to do with the tiny picture, so
            // the sum a tip must show is known exactly.
            file.Properties().FileSize = size;
            AddPicture(file, thumb);
        }
        return folder;
    }
    // Changes only the stored record and tells the tree nothing, which lets a test see whether a
    // tip reads it again.
    void SetFiles(uint32_t folder, std::vector<uint32_t> files) {
        CTQFolder record = Folder(folder);
        record.Files() = std::move(files);
        ASSERT_EQ(m_engine.SetFolder(record), TQErr::Ok);
    }
    void SetMedia(uint32_t folder, const QString& label, const QString& comment) {
        CTQFolder record = Folder(folder);
        record.MediaID() = label;
        // The decimal form of 0x12345678, which the tips show as 1234-5678.
        record.MediaSerial() = u"305419896"_qs;
        record.Comment() = comment;
        record.SetFriendlyName(u"Holiday"_qs);
        ASSERT_EQ(m_engine.SetFolder(record), TQErr::Ok);
    }
    QString Size(int64_t bytes) { return TavoraApp()->FormatFileSize(bytes); }
    // The tree's tip shown for the folder's item, the cursor resting on it.
    CTQToolTip& ShowTip(uint32_t folder) {
        const QPoint cursor = On(m_tree->FindFolderItem(folder));
        CTQToolTip::Environment environment;
        // The position is captured by value, because the tool tip calls this after ShowTip has
        // returned.
        environment.cursor = [cursor] { return cursor; };
        environment.foreground = [] { return std::pair<bool, QWidget*>(true, nullptr); };
        CTQToolTip::SetEnvironment(environment);
        CTQToolTip& tip = m_tree->ToolTip();
        // Runs the show timer's step directly, so the tip appears at once and the test need not
        // wait for a real timer.
        tip.OnTimer(CTQToolTip::kShowTimer);
        return tip;
    }
};

// A folder tree that counts the file records its tips read.
class CountingRepoTree : public CDBRepoTree {
public:
    using CDBRepoTree::CDBRepoTree;
    int reads = 0;

protected:
    uint32_t ReadTipFile(CTQWinEngine& engine, uint32_t file, CTQCatFile& record) override {
        // Counts first and then reads as usual, so the tips keep their ordinary text.
        ++reads;
        return CDBRepoTree::ReadTipFile(engine, file, record);
    }
};

} // namespace

TEST_F(RepoTreeTipsFixture, ShortTipsTellWhyAFolderIsMarked) {
    const QString notFound =
        u"<b>Folder not found</b>.<br>The folder was either moved, renamed or deleted outside of "
        u"Tavora (e.g. in a file manager).<br><br>If you have deleted the folder on your disk, you "
        u"can use the "_qs + Link(32882, u"Remove from database"_qs) +
        u" command to remove the folder from the database.<br><br>If you have renamed the folder, "
        u"or moved it to another disk or folder, you can use the "_qs + Link(32880, u"Relocate"_qs) +
        u" command to inform Tavora about new location of the folder."_qs;
    const QString update = u"<b>Update required</b><br>This folder has been modified outside of "
                           u"Tavora or has some pending updates. "_qs +
                           Link(34186, u"Click here"_qs) + u" to rescan the folder now."_qs;
    const QString offline =
        u"<b>Drive / Media off-line</b>.<br>The media containing this folder is currently not in "
        u"the drive. Insert the media to bring the folder back on-line.<br>The following "
        u"information is stored about the media:<font color=\"#000088\"><br><table align=\"left\" "
        u"border=\"0\" cellpadding=\"1\"><tr><td><b>Media Label</b></td><td>DISC1</td></tr><tr><td>"
        u"<b>Media Serial#&nbsp;</b></td><td>1234-5678</td></tr><tr><td><b>Comment</b></td><td>"
        u"Trip</td></tr><tr><td><b>Friendly Name&nbsp;</b></td><td>Holiday</td></tr></table></font>"_qs;
    struct SCase {
        const char* name;
        uint32_t drive;
        bool offline;
        bool modified;
        QString text;
    };
    // The first two cases differ in the drive type alone: a folder missing from a fixed drive was
    // moved or deleted, while one on a CD comes back with its disc. An unchanged folder on line is
    // still answered with 1 and its cookie, but with an empty text.
    const SCase cases[] = {
        {"fixed drive, directory gone", 3, true, false, notFound},
        {"CD with the disc out", kCdRom, true, false, offline},
        {"on line and changed", 3, false, true, update},
        {"on line and unchanged", 3, false, false, QString()},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new tree and clean host sets, so nothing remembered about earlier tips
        // or states can leak into it.
        m_tree.reset();
        m_host.offline.clear();
        m_host.modified.clear();
        const uint32_t folder = AddFolder(m_pictures.Folder() + u'/' + QString::fromLatin1(c.name));
        SetMedia(folder, u"DISC1"_qs, u"Trip"_qs);
        // The drive type is given for this one path, which contains the case's name and so belongs
        // to no other case.
        m_host.driveTypes[m_pictures.Folder() + u'/' + QString::fromLatin1(c.name)] = c.drive;
        if (c.offline)
            m_host.offline.insert(folder);
        if (c.modified)
            m_host.modified.insert(folder);
        Filled(folder);
        const STip tip = Ask(folder);
        EXPECT_EQ(tip.answer, 1);
        EXPECT_EQ(tip.text, c.text);
        EXPECT_EQ(tip.cookie, folder);
    }
}

TEST_F(RepoTreeTipsFixture, OfflineShortTipIsGivenOnceUntilRebuildOrDeviceChange) {
    const uint32_t gone = AddFolder(m_pictures.Path(u"gone"));
    const uint32_t here = AddFolder(m_pictures.Path(u"here"));
    m_host.offline.insert(gone);
    // Marked as changed so that its short tip has a text; an unchanged folder would give an empty
    // one.
    m_host.modified.insert(here);
    Filled(gone);
    EXPECT_EQ(Ask(gone).answer, 1);
    const STip again = Ask(gone);
    EXPECT_EQ(again.answer, 0);
    EXPECT_TRUE(again.text.isEmpty());
    EXPECT_NE(Ask(here).text, QString()) << "an on-line folder's tip is always given";
    // Rebuilding forgets which off-line tips were given, so the answers start over with 1 and then
    // 0. The device change below has the same effect.
    m_tree->Rebuild();
    EXPECT_EQ(Ask(gone).answer, 1);
    EXPECT_EQ(Ask(gone).answer, 0);
    m_tree->OnDocumentUpdate(18, nullptr);
    EXPECT_TRUE(Ask(gone).text.startsWith(u"<b>Folder not found</b>"_qs));
}

TEST_F(RepoTreeTipsFixture, DatabaseAndDriveNodesAndEmptySpaceGetNoTip) {
    Settings().ShowDriveNodes = 1;
    const uint32_t folder = AddFolder(m_pictures.Path(u"a"));
    Filled(folder).SetExtendedTips(true);
    Item* root = m_tree->Model().Root();
    ASSERT_FALSE(root->Children.empty());
    // With drive nodes on, the first child of the root is a drive and not the folder itself.
    Item* drive = root->Children.front().get();
    ASSERT_EQ(drive->Kind, CDBRepoTreeModel::DriveNode);
    for (const Item* item : {root, drive}) {
        const STip tip = Ask(item);
        EXPECT_EQ(tip.answer, 0);
        EXPECT_TRUE(tip.text.isEmpty());
        // The cookie is set to 0 for a refused tip, so it cannot be mistaken for a folder.
        EXPECT_EQ(tip.cookie, 0u);
    }
    CTQGUIHTMLWnd::SMsg below;
    // Far below the last row, so no item lies under the point.
    below.Point = CPoint::FromQPoint(m_tree->viewport()->mapToGlobal(QPoint(5, 590)));
    EXPECT_EQ(Send(0, below), 0);
}

// The tip's link acts on the folder the tip is about, which becomes the selected one first.
TEST_F(RepoTreeTipsFixture, ClickedLinkSelectsTheTipsFolderFirst) {
    const uint32_t a = AddFolder(m_pictures.Path(u"a"));
    const uint32_t b = AddFolder(m_pictures.Path(u"b"));
    m_host.offline.insert(b);
    // Folder a is selected and the tip is asked for b, so the selection can only move through the
    // click.
    Filled(a);
    const STip tip = Ask(b);
    ASSERT_TRUE(tip.text.contains(Link(32880, u"Relocate"_qs)));
    EXPECT_EQ(Click(tip.cookie, 32880), 1);
    EXPECT_EQ(m_tree->GetSelectedFolder(), b);
    // Cookie 0 names no folder: the click is refused and the selection stays on b.
    EXPECT_EQ(Click(0, 32880), 0);
    EXPECT_EQ(m_tree->GetSelectedFolder(), b);
}

TEST_F(RepoTreeTipsFixture, ExtendedTipOfAnOfflineCdShowsPathDateCountAndSizeWithoutMediaPart) {
    const uint32_t folder = FolderOfFiles(u"cd"_qs, {1000000, 1000000, 1000000});
    SetMedia(folder, u"DISC1"_qs, u"Trip"_qs);
    m_host.driveTypes[m_pictures.Path(u"cd")] = kCdRom;
    m_host.offline.insert(folder);
    Filled(folder).SetExtendedTips(true);
    const CTQFolder record = Folder(folder);
    const CLocale locale;
    // The expected date is built from the stored record with the same locale formatting, so the
    // test holds in any time zone and language.
    const COleDateTime date = COleDateTime::FromTimeT(record.LastUpdate());
    const QString when = locale.FormatDate(date, DATE_SHORTDATE) + u' ' + locale.FormatTime(date);
    const STip tip = Ask(folder);
    EXPECT_EQ(tip.answer, 1);
    // Off-line, the date follows the path directly. The label, serial and comment appear only in
    // the table of the off-line text, which is why the bracketed label must be missing.
    const QString head = record.URI().WindowsPath() + u"<br>Date Modified: "_qs + when +
                         u"<br>3 image(s) - "_qs + Size(3000000) + u"<br><br><b>Drive / Media off-line</b>"_qs;
    EXPECT_TRUE(tip.text.startsWith(head)) << tip.text.toStdString();
    EXPECT_TRUE(tip.text.endsWith(u"</table></font><br>"_qs)) << tip.text.toStdString();
    EXPECT_FALSE(tip.text.contains(u"[DISC1"_qs));
}

TEST_F(RepoTreeTipsFixture, ExtendedTipOfAnOnlineFolderShowsMediaCommentAndCacheLink) {
    const uint32_t folder = FolderOfFiles(u"a"_qs, {1000000, 1000000, 1000000});
    SetMedia(folder, u"DISC1"_qs, u"Trip"_qs);
    std::vector<uint32_t> files = Folder(folder).Files();
    // No record exists for this file. It still counts as an image, giving 4, but its size is
    // unknown and the sum stays at 3000000.
    files.push_back(999999);
    SetFiles(folder, files);
    Filled(folder).SetExtendedTips(true);
    const STip plain = Ask(folder);
    EXPECT_TRUE(plain.text.contains(u"<br>[DISC1 : 1234-5678]<br>Holiday<br><br>Date Modified: "_qs))
        << plain.text.toStdString();
    EXPECT_TRUE(plain.text.contains(u"<br>4 image(s) - "_qs + Size(3000000) + u"<br><br>Trip"_qs))
        << "a file that cannot be read adds nothing: " << plain.text.toStdString();
    // A folder that is on line, unchanged and not cached offers no links at all.
    EXPECT_FALSE(plain.text.contains(u"command:"_qs));
    // Takes effect without a new fill, because the caching state is asked for whenever a tip is
    // built.
    m_host.cached.insert(folder);
    EXPECT_TRUE(Ask(folder).text.endsWith(u"Trip<br>"_qs + Link(34174, u"Off-line caching enabled."_qs)));
}

// While a tip shows its folder, asking again reads no file records: a changed folder only
// shows its new size in the next tip.
TEST_F(RepoTreeTipsFixture, SizeIsSummedOnceWhileTheTipShowsItsFolder) {
    const uint32_t folder = FolderOfFiles(u"a"_qs, {1000000, 1000000, 1000000});
    Filled(folder).SetExtendedTips(true);
    CTQToolTip& tip = ShowTip(folder);
    ASSERT_TRUE(tip.Visible());
    std::vector<uint32_t> files = Folder(folder).Files();
    // One of three files goes from the record while the tip is visible. The count is read anew and
    // drops to 2, but the sum is kept at 3000000 until the tip is gone.
    files.pop_back();
    SetFiles(folder, files);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(Ask(folder).text.contains(u"2 image(s) - "_qs + Size(3000000)));
    // Taking the tip down drops the kept sum, so the next request adds up the two files left and
    // gets 2000000.
    tip.Pop();
    EXPECT_TRUE(Ask(folder).text.contains(u"2 image(s) - "_qs + Size(2000000)));
}

TEST_F(RepoTreeTipsFixture, ATipReadsEachFileOfItsFolderOnceWhileItShows) {
    const uint32_t folder = FolderOfFiles(u"a"_qs, {1000000, 1000000, 1000000});
    const uint32_t other = FolderOfFiles(u"b"_qs, {5, 6});
    // The counting tree is made first, and Filled then fills this one, so its counter sees the
    // reads of the tips.
    CountingRepoTree& tree = MakeTree<CountingRepoTree>();
    Filled(folder).SetExtendedTips(true);
    CTQToolTip& tip = ShowTip(folder);
    ASSERT_TRUE(tip.Visible());
    // Showing the tip has read the three files once; the ten requests that follow must not add to
    // this.
    EXPECT_EQ(tree.reads, 3);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(Ask(folder).text.contains(u"3 image(s) - "_qs + Size(3000000)));
    // Neither a repaint nor the mouse moving inside the item sums anything.
    tree.repaint();
    const QPoint inside = tree.viewport()->mapFromGlobal(On(tree.FindFolderItem(folder)));
    // Three pixels either way stay within the same item, so the tip keeps its folder and its sum.
    QTest::mouseMove(tree.viewport(), inside + QPoint(3, 0));
    QTest::mouseMove(tree.viewport(), inside - QPoint(3, 0));
    EXPECT_EQ(tree.reads, 3);
    // Another folder's tip sums its own files; once the tip is gone its folder is summed anew.
    EXPECT_TRUE(Ask(other).text.contains(u"2 image(s) - "_qs + Size(11)));
    // 3 reads for the first folder and 2 for the other one, whose sizes 5 and 6 add up to 11.
    EXPECT_EQ(tree.reads, 5);
    tip.Pop();
    EXPECT_TRUE(Ask(folder).text.contains(u"3 image(s) - "_qs + Size(3000000)));
    // The first folder's three files are read again after the tip is gone: 5 and 3 make 8.
    EXPECT_EQ(tree.reads, 8);
}

TEST_F(RepoTreeTipsFixture, OutsideTextsShowLiterallyAndNeverBecomeLinks) {
    // The label looks like one of the tips' own command links. It must arrive escaped, quotes
    // included, so that it is shown as text and cannot be clicked.
    const QString label = u"<a href=\"command:32882\">x</a>"_qs;
    const QString comment = QString(100000, u'<');
    const uint32_t folder = AddFolder(m_pictures.Path(u"usb"));
    SetMedia(folder, label, comment);
    m_host.driveTypes[m_pictures.Path(u"usb")] = 2;
    Filled(folder).SetExtendedTips(true);
    const STip online = Ask(folder);
    EXPECT_TRUE(online.text.contains(u"[&lt;a href=&quot;command:32882&quot;&gt;x&lt;/a&gt; : "_qs))
        << online.text.toStdString();
    EXPECT_FALSE(online.text.contains(u"<a href"_qs));
    // The comment has to be complete: 100000 characters, each turned into the four of its escaped
    // form, with nothing cut off at the end.
    EXPECT_TRUE(online.text.endsWith(QString(100000, u'<').replace(u"<"_qs, u"&lt;"_qs)));
    // The same folder is now asked for off-line, where label and comment go into the media table
    // and need the same escaping.
    m_host.offline.insert(folder);
    const STip offline = Ask(folder);
    EXPECT_FALSE(offline.text.contains(u"<a href"_qs)) << "the off-line text has no links of its own";
    EXPECT_TRUE(offline.text.contains(u"&lt;a href="_qs));
}
