/*
 * Checks how a page keeps its controls enabled or disabled as the container switches it on and
 * off. A switch sets the active state and then sends updates for the controls through OnCmdMsg; a
 * control whose update is handled takes the handler's state, and the others follow the page. The
 * page below handles one id and counts those calls, which shows how often and with what state
 * updates run. Tool tips and the F1 help of a page are tested as well.
 */
#include "DialogBase.h"
#include "SelBuilderFixture.h"
#include "TQCmdUI.h"
#include "builder/SelDefContainer.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// A page whose text edit is enabled by a check box of its own, while the page is active.
class CSwitchedPage : public CTestSelPage {
public:
    static constexpr uint32_t SwitchId = 1004;

    explicit CSwitchedPage(QWidget* parent) : CTestSelPage(parent, u"TQSELTest"_qs, u"Test"_qs, {}) {
        m_switch.setParent(this);
        m_switch.setText(u"Switch"_qs);
        m_switch.setGeometry(10, 120, 100, 20);
        CTQWnd::SetDlgCtrlID(&m_switch, SwitchId);
        m_tipped.setParent(this);
        CTQWnd::SetDlgCtrlID(&m_tipped, 1160);
    }
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override {
        // Returning false leaves the control to the page, which opens it while active; only
        // updates of the text's id are answered and counted.
        if (id != TextId || code != CN_UPDATE_COMMAND_UI)
            return false;
        ++updates;
        ui->Enable(IsActive() && m_switch.isChecked());
        return true;
    }
    // Members that are also Qt children: they are destroyed before the page's base class, and so
    // leave its list of children before it deletes what remains there.
    QCheckBox m_switch;
    QLabel m_tipped;
    // How often a control with the text's id was updated.
    int updates = 0;
};

// The switched page shown in a container that stands for the master.
struct SShownSwitchedPage {
    explicit SShownSwitchedPage(CTQWinEngine& engine) {
        container.resize(400, 300);
        container.SetEngine(&engine);
        page.OnInitDialog();
        container.show();
        container.ShowPage(&page);
    }
    // Declared ahead of the page, which takes it as parent, and so destroyed after it; the other
    // way round the container would delete a page that is a member.
    CSelDefContainer container{nullptr};
    CSwitchedPage page{&container};
};

} // namespace

class PPSelBaseTest : public SelBuilderTest {};

TEST_F(PPSelBaseTest, ControlsWithAStringIdGetItAsTheirTip) {
    CSwitchedPage page(nullptr);
    page.OnInitDialog();
    EXPECT_EQ(page.m_tipped.toolTip(), u"Enable"_qs);
    EXPECT_TRUE(page.m_switch.toolTip().isEmpty());
}

TEST_F(PPSelBaseTest, AClickShowsWhatItEnablesAtOnceAndAnInactivePageStaysDisabled) {
    CSelDefContainer container(nullptr);
    container.resize(400, 300);
    container.SetEngine(&m_engine);
    CSwitchedPage page(&container);
    page.OnInitDialog();
    container.show();
    ASSERT_TRUE(container.ShowPage(&page));
    EXPECT_EQ(page.GetEngine(), &m_engine);
    for (QWidget* child : page.findChildren<QWidget*>())
        EXPECT_FALSE(child->isEnabled());

    container.EnablePage(true);
    QLineEdit& text = page.Edit(CTestSelPage::TextId);
    EXPECT_FALSE(text.isEnabled()) << "the handler keeps it off while the switch is clear";
    // The point lies at the left end of the switch, halfway down its 20 pixels. The update after a
    // click is queued, so the events have to run before the edit is read.
    QTest::mouseClick(&page.m_switch, Qt::LeftButton, {}, QPoint(6, 10));
    QApplication::processEvents();
    EXPECT_TRUE(text.isEnabled());
    QTest::mouseClick(&page.m_switch, Qt::LeftButton, {}, QPoint(6, 10));
    QApplication::processEvents();
    EXPECT_FALSE(text.isEnabled());

    page.m_switch.setChecked(true);
    container.EnablePage(false);
    QApplication::processEvents();
    for (QWidget* child : page.findChildren<QWidget*>())
        EXPECT_FALSE(child->isEnabled());
}

TEST_F(PPSelBaseTest, F1OverAPageAsksForItsTemplateOrTheControlsContext) {
    std::vector<std::pair<uint32_t, uint32_t>> asked;
    const CDialogBase::HelpHook previous =
        CDialogBase::SetHelpHook([&](uint32_t data, uint32_t command) { asked.emplace_back(data, command); });
    CSwitchedPage page(nullptr);
    page.OnInitDialog();
    page.SetActive(true);
    page.EnableControls(true);
    page.show();
    page.activateWindow();
    page.Edit(CTestSelPage::LowerId).setFocus();
    QTest::keyClick(&page.Edit(CTestSelPage::LowerId), Qt::Key_F1);
    page.Edit(CTestSelPage::UpperId).setProperty(CDialogBase::HelpIdProperty, 777u);
    page.Edit(CTestSelPage::UpperId).setFocus();
    QTest::keyClick(&page.Edit(CTestSelPage::UpperId), Qt::Key_F1);
    // Restored ahead of the assertions: a failed ASSERT_EQ leaves the function, and the hook would
    // then keep a reference to the local list.
    CDialogBase::SetHelpHook(previous);
    ASSERT_EQ(asked.size(), 2u);
    // A control without a help id asks for the page's template, 0x20000 + 130 = 131202; one with
    // the property asks for its own 777 as a popup.
    EXPECT_EQ(asked[0], std::make_pair(uint32_t(0x20000 + 130), CDialogBase::HelpContext));
    EXPECT_EQ(asked[1], std::make_pair(777u, CDialogBase::HelpContextPopup));
}

TEST_F(PPSelBaseTest, SwitchingTheShownPageRunsEachUpdateHandlerOnce) {
    SShownSwitchedPage shown(m_engine);
    CSwitchedPage& page = shown.page;
    page.m_switch.setChecked(true);
    for (const bool enable : {true, false, true}) {
        page.updates = 0;
        shown.container.EnablePage(enable);
        EXPECT_EQ(page.updates, 1) << enable;
        EXPECT_EQ(page.IsActive(), enable);
        // Holds only if the active state is set before the handler runs; otherwise the edit would
        // lag one switch behind.
        EXPECT_EQ(page.Edit(CTestSelPage::TextId).isEnabled(), enable) << "the handler saw the new state";
    }
}

TEST_F(PPSelBaseTest, UpdatesFollowControlsAddedRemovedAndRenumberedAfterTheFirst) {
    // The switch stays clear: the handler keeps every control with the text's id off on an
    // active page, while the page's other controls are on.
    struct SCase {
        const char* name;
        // Returns the control whose state is checked; a control the case adds is kept in the
        // pointer, as it has to outlive the call.
        std::function<QWidget*(CSwitchedPage&, std::unique_ptr<QLineEdit>&)> change;
        bool enabled;
        // Updates of controls with the text's id at the next switch.
        int updates;
    };
    const std::vector<SCase> cases{
        {"a control added with the text's id",
         [](CSwitchedPage& page, std::unique_ptr<QLineEdit>& added) {
             added = std::make_unique<QLineEdit>(&page);
             CTQWnd::SetDlgCtrlID(added.get(), CTestSelPage::TextId);
             return added.get();
         },
         false, 2},
        {"a control with the text's id made elsewhere and placed on the page",
         [](CSwitchedPage& page, std::unique_ptr<QLineEdit>& added) {
             // The id is set before the control has the page as parent, so the page can learn of
             // it only when the child arrives.
             added = std::make_unique<QLineEdit>();
             CTQWnd::SetDlgCtrlID(added.get(), CTestSelPage::TextId);
             added->setParent(&page);
             return added.get();
         },
         false, 2},
        {"a control given the text's id",
         [](CSwitchedPage& page, std::unique_ptr<QLineEdit>&) {
             CTQWnd::SetDlgCtrlID(&page.m_tipped, CTestSelPage::TextId);
             return static_cast<QWidget*>(&page.m_tipped);
         },
         false, 2},
        {"the text's id taken away",
         [](CSwitchedPage& page, std::unique_ptr<QLineEdit>&) {
             // An invalid QVariant removes a dynamic property. Without the id the handler no
             // longer answers for the edit, so it is open like the rest.
             page.Edit(CTestSelPage::TextId).setProperty("TQCtrlId", QVariant());
             return static_cast<QWidget*>(&page.Edit(CTestSelPage::TextId));
         },
         true, 0},
        {"a control with the text's id destroyed",
         [](CSwitchedPage& page, std::unique_ptr<QLineEdit>&) {
             {
                 // Lives through one update and is then destroyed, so a page that kept a pointer
                 // to it would use it at the next switch.
                 QLineEdit gone(&page);
                 CTQWnd::SetDlgCtrlID(&gone, CTestSelPage::TextId);
                 page.SetActiveWithControls(true);
             }
             return static_cast<QWidget*>(&page.Edit(CTestSelPage::LowerId));
         },
         true, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SShownSwitchedPage shown(m_engine);
        CSwitchedPage& page = shown.page;
        shown.container.EnablePage(true);
        ASSERT_FALSE(page.Edit(CTestSelPage::TextId).isEnabled());
        // Declared after the shown page and so destroyed first, while the page still exists;
        // otherwise the page would delete its child and the pointer would do so again.
        std::unique_ptr<QLineEdit> added;
        QWidget* control = c.change(page, added);
        page.updates = 0;
        shown.container.EnablePage(true);
        EXPECT_EQ(control->isEnabled(), c.enabled);
        EXPECT_EQ(page.updates, c.updates);
    }
}
