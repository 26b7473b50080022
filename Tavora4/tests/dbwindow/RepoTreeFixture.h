/*
 * Builds what the tests of the folder tree stand on: a real database from the base fixture, a fake
 * host that points at its engine and settings, and a tree shown over that host. A test adds folder
 * records, makes the tree through MakeTree or lets Filled do it, and then reads item texts,
 * selects folders or sends document hints. The tree is shared through m_tree, so the helpers that
 * read, select or notify need one to exist. ListingTree can stand in for the plain tree to count
 * listings or make them fail.
 */
#pragma once

#include "KSWindowMessageEvent.h"
#include "PictureDatabaseFixture.h"
#include "ShellTestEnvironment.h"
#include "TQEngine.h"
#include "TQFolder.h"
#include "TQURI.h"
#include "dbwindow/DBRepoTree.h"
#include "dbwindow/FakeTreeHost.h"
#include "shell/DocHint.h"

#include <QCoreApplication>
#include <QStringList>
#include <map>
#include <set>

// A tree that counts its fills and whose list of the database's folders can fail, as a
// broken catalog answers.
class ListingTree : public CDBRepoTree {
public:
    using CDBRepoTree::CDBRepoTree;
    // 0 lets the real listing run; any other value is returned in its place, with the folder list
    // left untouched.
    uint32_t failure = 0;
    int fills = 0;

protected:
    uint32_t ReadFolderList(CTQWinEngine& engine, std::vector<uint32_t>& folders) override {
        // Counted before the failure is looked at, so a failed listing counts as well.
        ++fills;
        return failure != 0 ? failure : CDBRepoTree::ReadFolderList(engine, folders);
    }
};

// A database of the test's own folders and a shown tree over it.
class RepoTreeFixture : public PictureDatabaseFixture {
protected:
    void SetUp() override {
        CreateDatabase();
        m_host.engine = &m_engine;
        m_host.settings = m_app->GetSettings();
        Settings().ShowFolderThumbnails = 0;
        Settings().ShowDriveNodes = 0;
        Settings().CaseSensitiveFolderSort = false;
        Settings().FolderAutoRefresh = 4;
    }
    void TearDown() override {
        // The tree goes before the base class's teardown, because its host still points at the
        // fixture's engine.
        m_tree.reset();
        PictureDatabaseFixture::TearDown();
    }

    // A folder record below parent (0: top level) at the address.
    uint32_t AddFolder(const QString& address, uint32_t parent = 0, const QString& media = {},
                       const QString& serial = {}) {
        CTQFolder folder(CTQURI(address, true), 0, parent);
        folder.MediaID() = media;
        folder.MediaSerial() = serial;
        CTQEngine& core = m_engine;
        EXPECT_EQ(core.AddFolder(folder), TQErr::Ok) << address.toStdString();
        return folder.Oid();
    }
    CTQFolder Folder(uint32_t oid) {
        CTQFolder folder;
        EXPECT_EQ(m_engine.GetFolder(oid, folder), TQErr::Ok);
        return folder;
    }

    template <class Tree = CDBRepoTree>
    Tree& MakeTree() {
        auto tree = std::make_unique<Tree>(m_host);
        // Taken before the pointer moves into m_tree, so the caller keeps the concrete type, such
        // as ListingTree, while the fixture owns the object.
        Tree& made = *tree;
        m_tree = std::move(tree);
        m_tree->resize(400, 600);
        m_tree->show();
        return made;
    }
    CDBRepoTree& Filled(uint32_t folder = 0) {
        // A tree the test has made itself is kept and filled; a plain one is made only when there
        // is none.
        CDBRepoTree& tree = m_tree ? *m_tree : MakeTree();
        EXPECT_TRUE(tree.Fill(&m_engine, folder));
        tree.expandAll();
        tree.RefreshItemStates(true);
        return tree;
    }
    // The texts of the item's children, in order, each computed as when it is shown.
    QStringList Children(CDBRepoTree::Item* item) {
        QStringList texts;
        for (const auto& child : item->Children) {
            m_tree->ResolveItem(child.get());
            texts << child->Text;
        }
        return texts;
    }
    QString Text(uint32_t folder) {
        CDBRepoTree::Item* item = m_tree->FindFolderItem(folder);
        if (!item)
            return u"<none>"_qs;
        m_tree->ResolveItem(item);
        return item->Text;
    }
    void Notify(int32_t code, uint32_t folder) {
        CDocHint hint;
        hint.Class = 13;
        hint.Code = code;
        hint.Id = folder;
        m_tree->OnDocumentUpdate(3, &hint);
    }
    void Select(uint32_t folder) {
        m_tree->setCurrentIndex(m_tree->Model().IndexOf(m_tree->FindFolderItem(folder)));
    }

    ShellTestEnvironment m_env;
    FakeTreeHost m_host;
    std::unique_ptr<CDBRepoTree> m_tree;
};
