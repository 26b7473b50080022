// The thumbnail window's XMP command with the program's own editor behind it: a keyword
// added in the editor's dialog reaches the selected images, their sidecars or the
// database's copy of their XMP, as the settings ask, and the catalog's full-text rows find it.
#include "ThumbWindowEditorsFixture.h"

#include "TQURI.h"
#include "TQWinEngine.h"
#include "TQXMP.h"
#include "TQXMPDB.h"
#include "TQXMPEditor.h"
#include "xmp/TQXMPFileStore.h"
#include "TempFolder.h"
#include "editors/xmp/DlgXMPEditor.h"

#include <QFile>
#include <QScopeGuard>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

const std::string DublinCore = "http://purl.org/dc/elements/1.1/";
constexpr char Keyword[] = "lighthouse";

// The dialog runner is shared by the whole process and holds a pointer to this fixture, so
// TearDown must put the previous one back; otherwise a later test would call into a destroyed
// object.
class ThumbWindowXMPWriteTest : public ThumbWindowEditorsTest {
protected:
    void SetUp() override {
        ThumbWindowEditorsTest::SetUp();
        if (HasFatalFailure())
            return;
        m_window.makeEditor = nullptr;
        // The dialog gets the keyword as its grid adds one, and is saved.
        m_previousRunner = CTQXMPEditor::SetDialogRunner([this](tqeditors::CDlgXMPEditor& dialog) {
            ++dialogs;
            // The grid takes its data when the dialog comes up.
            dialog.show();
            // The array option lets the call create the subject array when the XMP has none yet;
            // an existing one gets one more item.
            dialog.Grid()->XMP()->XMPMeta().AppendArrayItem(DublinCore.c_str(), "subject", kXMP_PropValueIsArray,
                                                            Keyword);
            // The keyword went straight into the metadata, past the grid, so the grid's change
            // flag has to be set by hand.
            dialog.Grid()->ModifiedFlag() = true;
            dialog.done(QDialog::Accepted);
            return int(QDialog::Accepted);
        });
    }
    void TearDown() override {
        CTQXMPEditor::SetDialogRunner(m_previousRunner);
        ThumbWindowEditorsTest::TearDown();
    }

    QString PathOf(uint32_t oid) {
        CTQURI uri;
        EXPECT_EQ(m_engine.GetFileURI(oid, uri), TQErr::Ok);
        return uri.WindowsPath();
    }
    bool FileHasKeyword(uint32_t oid) {
        CTQXMP file;
        bool loaded = false;
        if (file.LoadFile(PathOf(oid), QString(), false, &loaded, 0) != CTQXMP::eOK || !loaded)
            return false;
        std::string word;
        // XMP arrays count from 1: this reads subject[1], subject[2] and so on, and stops at the
        // first index GetField does not answer with 0.
        for (int i = 1; file.GetField(DublinCore, "subject[" + std::to_string(i) + "]", word) == 0; ++i)
            if (word == Keyword)
                return true;
        return false;
    }
    bool FullTextFinds(uint32_t oid) {
        std::vector<SFTIRecord> rows;
        EXPECT_EQ(m_engine.GetXMPFTI(oid, rows), TQErr::Ok);
        return std::any_of(rows.begin(), rows.end(), [](const SFTIRecord& row) { return row.value == Keyword; });
    }
    QByteArray Bytes(uint32_t oid) {
        QFile file(PathOf(oid));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    CTQXMPEditor::DialogRunner m_previousRunner;
    int dialogs = 0;
};

TEST_F(ThumbWindowXMPWriteTest, AKeywordAddedThroughTheCommandReachesEveryFileAndItsFullTextRows) {
    enum class EShown { Folder, OtherFolder, Category };
    enum class ETarget { Sidecar, Image, Database };
    // The first two rows differ in bit 0x10 of the options: 0x1F has it and gives sidecars, 0x0F
    // lacks it and the images are written. The third keeps 0x0F, so its asyncUpdates of 1 is what
    // holds the files back.
    const struct {
        const char* name;
        int32_t asyncUpdates;
        uint32_t xmpOptions;
        EShown shown;
        ETarget target;
    } cases[] = {
        {"the default options keep the images and write sidecars", 0, 0x1F, EShown::Folder, ETarget::Sidecar},
        {"without the sidecar option the images are written", 0, 0x0F, EShown::OtherFolder, ETarget::Image},
        {"later updates write the database's copy only", 1, 0x0F, EShown::Category, ETarget::Database},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder templates;
        const QString templateFolder = templates.Path(u"xmp");
        Settings().XMPTemplateFolder = templateFolder;
        Settings().AsyncXMPUpdates = c.asyncUpdates;
        Settings().XMPOptions = c.xmpOptions;
        // Each case writes files of its own: a folder's, or a category's from two folders.
        std::vector<uint32_t> files;
        // A keyword or sidecar left by an earlier case would meet this case's checks before the
        // command had run.
        switch (c.shown) {
        case EShown::Folder:
            ShowHere();
            files = {m_here[3], m_here[4], m_here[5]};
            break;
        case EShown::OtherFolder:
            m_window.ShowFiles(m_more, m_moreFolder, 1.0);
            files = m_more;
            break;
        case EShown::Category:
            ShowCategory();
            files = {m_here[0], m_here[1], m_away[0]};
            break;
        }
        // The focus goes to the second selected file, so a command that took the focused file
        // alone would fail the checks on the others.
        m_window.SelectFiles(files);
        m_window.FocusFile(files[1], false);
        std::map<uint32_t, QByteArray> before;
        for (const uint32_t oid : files)
            before[oid] = Bytes(oid);
        // Showing and selecting may have recorded calls too; the last check wants the command's
        // alone.
        m_document.calls.clear();
        dialogs = 0;
        ASSERT_TRUE(RunCommand(34333));
        EXPECT_EQ(dialogs, 1);
        EXPECT_TRUE(boxes.empty());
        EXPECT_TRUE(QFile::exists(templateFolder + u'/' + tqeditors::CDlgXMPEditor::SchemaFileName()))
            << "the editor was made with the settings' template folder";
        std::vector<uint32_t> pending;
        ASSERT_EQ(m_engine.GetXMPPendingUpdates(pending), TQErr::Ok);
        // Full text finds the keyword for all targets. Sidecar: the loaded XMP has it, the image's
        // bytes stay and a sidecar exists. Image: the bytes change and no sidecar appears.
        // Database: the files stay as they were and each oid is pending exactly once.
        for (const uint32_t oid : files) {
            SCOPED_TRACE(oid);
            EXPECT_TRUE(FullTextFinds(oid));
            EXPECT_EQ(FileHasKeyword(oid), c.target != ETarget::Database);
            EXPECT_EQ(Bytes(oid) == before[oid], c.target != ETarget::Image);
            EXPECT_EQ(QFile::exists(CTQXMPFileStore::SidecarPath(PathOf(oid))), c.target == ETarget::Sidecar);
            EXPECT_EQ(std::count(pending.begin(), pending.end(), oid), c.target == ETarget::Database ? 1 : 0);
        }
        // One call covers the three files together, even when the database's copy alone was
        // written.
        EXPECT_EQ(m_document.calls, QStringList{u"UpdateOfflineCacheImages 3 1"_qs});
    }
}

} // namespace
