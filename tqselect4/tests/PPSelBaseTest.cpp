#include "DialogBase.h"
#include "SelBuilderFixture.h"
#include "TQCmdUI.h"
#include "builder/SelDefContainer.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>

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
        if (id != TextId || code != CN_UPDATE_COMMAND_UI)
            return false;
        ui->Enable(IsActive() && m_switch.isChecked());
        return true;
    }
    QCheckBox m_switch;
    QLabel m_tipped;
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
    CDialogBase::SetHelpHook(previous);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], std::make_pair(uint32_t(0x20000 + 130), CDialogBase::HelpContext));
    EXPECT_EQ(asked[1], std::make_pair(777u, CDialogBase::HelpContextPopup));
}
