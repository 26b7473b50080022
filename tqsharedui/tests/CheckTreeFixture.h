#pragma once

#include "CatalogFile.h"
#include "CheckTreeCtrl.h"
#include "KSWindowMessageEvent.h"
#include "NewWinDatabase.h"
#include "TQCatFile.h"
#include "TQFolder.h"
#include "TQGroup.h"
#include "TQResultCodes.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "TempFolder.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

// The dialog around a check tree: records the items of every "TQCheckTreeCtrl_Msg" and
// answers each with the reply the test sets.
class CheckTreeParent : public QWidget {
public:
    bool event(QEvent* e) override {
        if (e->type() != KSWindowMessageEvent::EventType())
            return QWidget::event(e);
        auto* message = static_cast<KSWindowMessageEvent*>(e);
        if (message->Message() == CCheckTreeCtrl::Message()) {
            received.push_back(reinterpret_cast<QTreeWidgetItem*>(message->LParam()));
            message->SetReply(reply);
        }
        return true;
    }
    std::vector<QTreeWidgetItem*> received;
    intptr_t reply = 0;
};

// An open database of the document engine with one folder, "/photos/", files in it and
// categories made by the test; a check tree in its dialog, shown offscreen.
class CheckTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        OpenNewWinDatabase(m_dir.Path(u"db.tqd4"), m_engine);
        if (HasFatalFailure())
            return;
        CTQFolder folder(CTQURI(u"/photos/"_qs, true), 0, 0);
        ASSERT_EQ(Core().AddFolder(folder), TQErr::Ok);
        m_folder = folder.Oid();
        m_parent.resize(300, 400);
        m_tree = new CCheckTreeCtrl(&m_parent);
        m_tree->setGeometry(0, 0, 300, 400);
    }

    CTQEngine& Core() { return m_engine; }
    uint32_t AddFile(const QString& name) {
        CTQCatFile file(0, name, m_folder);
        return AddCatalogFile(Core(), file);
    }
    uint32_t AddCategory(const QString& name, uint32_t parent = 0, int32_t position = 0,
                         std::initializer_list<uint32_t> files = {}, uint32_t flags = 0,
                         uint32_t colour = 0) {
        CTQGroup group;
        group.Name() = name;
        group.Parent() = parent;
        group.SortSequence() = position;
        group.Flags() = flags;
        group.Color() = colour;
        for (uint32_t file : files)
            group.Images().Set(file);
        EXPECT_EQ(m_engine.AddGroup(group), TQErr::Ok);
        return group.Oid();
    }
    // The texts of the children of parent (null: the top items), in order.
    QStringList Texts(QTreeWidgetItem* parent = nullptr) const {
        QTreeWidgetItem* const under = parent ? parent : m_tree->invisibleRootItem();
        QStringList texts;
        for (int i = 0; i < under->childCount(); ++i)
            texts << under->child(i)->text(0);
        return texts;
    }
    QTreeWidgetItem* Find(const QString& text) const {
        const auto found = m_tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }

    TempFolder m_dir;
    CTQWinEngine m_engine;
    uint32_t m_folder = 0;
    CheckTreeParent m_parent;
    CCheckTreeCtrl* m_tree = nullptr;
};
