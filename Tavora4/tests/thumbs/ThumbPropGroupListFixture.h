#pragma once

#include "TQGUIMessages.h"
#include "dialogs/GroupDialogFixture.h"
#include "res/Tavora4Strings.h"
#include "thumbs/ThumbFrameHost.h"
#include "thumbs/ThumbPropGroupListBox.h"
#include "thumbs/ThumbPropWnd.h"

#include <QCoreApplication>
#include <QMenu>
#include <QTabWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// The categories page with seams: an engine read that can be replaced, and a context menu
// that records what it offered and picks a command instead of waiting for the user.
class TestGroupList : public CThumbPropGroupListBox {
public:
    using CThumbPropGroupListBox::contextMenuEvent;

    std::function<uint32_t(const std::vector<uint32_t>&, std::vector<uint32_t>&)> read;
    uint32_t pick = 0;
    // Each offered command and whether it was enabled, by command.
    std::map<uint32_t, bool> offered;

protected:
    uint32_t GetFileGroups(const std::vector<uint32_t>& files, std::vector<uint32_t>& groups) override {
        const uint32_t result = CThumbPropGroupListBox::GetFileGroups(files, groups);
        return read ? read(files, groups) : result;
    }
    uint32_t TrackPopupMenu(QMenu& menu, const QPoint&) override {
        offered.clear();
        for (const QAction* action : menu.actions())
            if (const uint32_t command = action->property("TQCtrlId").toUInt())
                offered[command] = action->isEnabled();
        return pick;
    }
};

// A frame that records the accelerator tables its panes ask for (0: cleared) and holds
// the messages the property window's host receives.
class GroupListFrame : public MessageRecorder, public CThumbFrameHost {
public:
    GroupListFrame() : MessageRecorder(CThumbPropWnd::Message()) {}
    void SetAccelTable(uint32_t id) override { tables.push_back(id); }
    void ClearAccelTable() override { tables.push_back(0); }

    std::vector<uint32_t> tables;
};

// Three files; "B" (file 1) made before "A" (files 1 and 2), so that the OIDs run against
// the tree's order; "Loose", a formula category that holds file 3 through "@Unassigned";
// "Driven", a data-driven category holding files 1 and 2. The list is a page of a tab
// control inside a property window inside the recording frame; the main window records
// the commands posted to it.
class ThumbPropGroupListTest : public GroupDialogTest {
protected:
    void SetUp() override {
        GroupDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterTavora4Strings();
        m_files = AddFiles(3);
        m_b = AddCategory(u"B"_qs, {m_files[0]});
        m_a = AddCategory(u"A"_qs, {m_files[0], m_files[1]});
        m_loose = AddCategory(u"Loose"_qs);
        CTQGroup loose = Category(m_loose);
        ASSERT_EQ(loose.SetExpression(&m_engine.Catalog(), u"\"@Unassigned\""_qs).Code, TQErr::Ok);
        ASSERT_EQ(m_engine.SetGroup(loose), TQErr::Ok);
        CTQGroup driven;
        driven.Name() = u"Driven"_qs;
        driven.FTITag() = u"dc:subject"_qs;
        driven.Images().Set(m_files[0]);
        driven.Images().Set(m_files[1]);
        ASSERT_EQ(m_engine.AddGroup(driven), TQErr::Ok);
        m_driven = driven.Oid();
        CTQGUIMessages::SetTQMainWindow(&m_main);
        m_window = new CThumbPropWnd; // owned by the frame from here
        m_window->setParent(&m_frame);
        m_tabs = new QTabWidget(m_window);
        m_list = new TestGroupList;
        m_tabs->addTab(m_list, u"Categories"_qs);
        m_list->AttachEngine(&m_engine);
        m_frame.resize(300, 200);
        m_window->resize(300, 200);
        m_tabs->resize(300, 200);
        m_frame.show();
    }
    void TearDown() override {
        CTQGUIMessages::SetTQMainWindow(nullptr);
        GroupDialogTest::TearDown();
    }

    // The texts of the rows, a partial category's text marked with a leading "~".
    std::vector<QString> Rows() const {
        std::vector<QString> rows;
        for (int row = 0; row < m_list->count(); ++row) {
            bool partial = false;
            const bool known = m_list->IsPartial(row, partial);
            rows.push_back((known && partial ? u"~"_qs : QString()) + m_list->item(row)->text());
        }
        return rows;
    }
    static void Deliver() { QCoreApplication::sendPostedEvents(); }
    void Key(Qt::Key key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(m_list, &press);
        Deliver();
    }
    void Menu(uint32_t pick = 0) {
        m_list->pick = pick;
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), m_list->mapToGlobal(QPoint(5, 5)));
        m_list->contextMenuEvent(&event);
        Deliver();
    }
    void Select(const QString& text) {
        const QList<QListWidgetItem*> found = m_list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        m_list->setCurrentItem(found.front());
    }

    GroupListFrame m_frame;
    MessageRecorder m_main{CTQGUIMessages::Command()};
    CThumbPropWnd* m_window = nullptr;
    QTabWidget* m_tabs = nullptr;
    TestGroupList* m_list = nullptr;
    std::vector<uint32_t> m_files;
    uint32_t m_a = 0;
    uint32_t m_b = 0;
    uint32_t m_loose = 0;
    uint32_t m_driven = 0;
};
