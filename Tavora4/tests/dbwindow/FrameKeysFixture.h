#pragma once

#include "DBWindowFixture.h"

#include "CommandCatcher.h"
#include "dbwindow/GroupWindow.h"
#include "res/Tavora4Accelerators.h"

// Database windows with the program's key tables, and the commands a key press brings to
// the main frame, caught there so that none of them runs.
class FrameKeysFixture : public DBWindowFixture {
protected:
    FrameKeysFixture() { RegisterTavora4Accelerators(); }
    // The commands one press of the key in the widget brings to the main frame.
    std::vector<uint32_t> Press(QWidget* widget, QKeyCombination key) {
        m_frame->installEventFilter(&m_catcher);
        m_catcher.commands.clear();
        QTest::keyClick(widget, key.key(), key.keyboardModifiers());
        QCoreApplication::processEvents();
        m_frame->removeEventFilter(&m_catcher);
        return m_catcher.commands;
    }
    // The document's frame made the active one, with its categories tab shown; the tab's
    // window, null when it is no category window.
    CGroupWindow* ShowCategoryTab(NotifiedDoc* document) {
        m_frame->GetMdiArea()->setActiveSubWindow(FrameOf(document));
        CDBRepoTab& tab = TabOf(document);
        tab.SelectTab(1);
        return dynamic_cast<CGroupWindow*>(tab.GetTabWindow(1));
    }

    CommandCatcher m_catcher;
};
