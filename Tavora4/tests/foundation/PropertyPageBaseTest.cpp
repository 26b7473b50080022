/*
 * Exercises a property page through a small subclass with two buttons: tips taken from the string
 * table, tips added by hand, the frame's answer for a control that has no tip, and command updates
 * run ahead of input. Each test builds a fresh page, sets the flag under test before the page is
 * shown, then reads the tip or sends a real mouse click. String ids are matched with controls
 * through SetDlgCtrlID, so the strings have to be registered before a tip is looked up.
 */
#include "foundation/PropertyPageBase.h"
#include "MainFrameFixture.h"
#include "TQCmdUI.h"
#include "TQPropertySheet.h"
#include "TQStringTable.h"
#include "TQWnd.h"
#include "ToolTipTestSupport.h"

#include <QPushButton>
#include <QTest>

namespace {

constexpr uint32_t TipId = 48201;
constexpr uint32_t FrameTipId = 48202;
constexpr uint32_t NoStringId = 48203;

// The static registrar is built on the first call only, so each page may call this.
void RegisterStrings() {
    static const TQStringTable::Registrar strings(u"propertypage-test"_qs, {
        {TipId, u"Button tip"},
        {FrameTipId, u"Frame prompt\nFrame tip"},
    });
}

// A page with a button whose id has a string, one whose id has none, and an update
// handler that disables the first.
class TestPage : public CPropertyPageBase {
public:
    TestPage() : CPropertyPageBase(4711), withString(this), withoutString(this) {
        RegisterStrings();
        CTQWnd::SetDlgCtrlID(&withString, TipId);
        CTQWnd::SetDlgCtrlID(&withoutString, NoStringId);
        withoutString.move(0, 40);
        QObject::connect(&withString, &QPushButton::clicked, [this] { ++clicks; });
    }
    // Answers the update of TipId alone; other messages return false as unhandled.
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override {
        if (id != TipId || code != CN_UPDATE_COMMAND_UI)
            return false;
        ++updates;
        ui->Enable(false);
        return true;
    }

    QPushButton withString;
    QPushButton withoutString;
    int updates = 0;
    int clicks = 0;
};

class PropertyPageBaseTest : public MainFrameFixture {};

TEST_F(PropertyPageBaseTest, TipsFromTheStringTableOnlyWhenAskedAndOnlyOnce) {
    struct Case {
        bool fromResources;
        int inits;
        QString tip;
    };
    // The third case runs OnInitDialog twice and still expects the text once. The button is
    // disabled throughout, so a tip must show on a disabled control too.
    const Case cases[] = {{false, 1, QString()}, {true, 1, u"Button tip"_qs}, {true, 2, u"Button tip"_qs}};
    for (const Case& c : cases) {
        TestPage page;
        page.m_bToolTipsFromResources = c.fromResources;
        page.withString.setEnabled(false);
        for (int i = 0; i < c.inits; ++i)
            page.OnInitDialog();
        page.show();
        EXPECT_EQ(page.withString.toolTip(), c.tip) << c.fromResources << c.inits;
        EXPECT_EQ(ShownToolTip(&page.withString), c.tip) << c.fromResources << c.inits;
        EXPECT_EQ(page.withoutString.toolTip(), QString());
    }
}

TEST_F(PropertyPageBaseTest, AddToolTipTakesTheControlsIdOrTheOneGiven) {
    TestPage page;
    // Id 0 sets no tip, a given id wins over the control's own (48203 has no string), and without
    // an id the control's own is used.
    page.AddToolTip(&page.withString, 0);
    EXPECT_EQ(page.withString.toolTip(), QString());
    page.AddToolTip(&page.withoutString, int32_t(TipId));
    EXPECT_EQ(page.withoutString.toolTip(), u"Button tip"_qs);
    page.AddToolTip(&page.withString);
    EXPECT_EQ(page.withString.toolTip(), u"Button tip"_qs);
}

TEST_F(PropertyPageBaseTest, AControlWithoutATipAsksTheMainFrame) {
    CMainFrame& frame = Frame();
    TestPage page;
    CTQWnd::SetDlgCtrlID(&page.withoutString, FrameTipId);
    // In a sheet, as the frame leaves the controls of dialogs alone.
    TQPropertySheet sheet(u"Sheet"_qs);
    sheet.AddPage(&page);
    sheet.show();
    // The text after the line break becomes the tip, the text before it goes to the status bar.
    EXPECT_EQ(ShownToolTip(&page.withoutString), u"Frame tip"_qs);
    EXPECT_EQ(frame.GetStatusText(), u"Frame prompt"_qs);
}

TEST_F(PropertyPageBaseTest, UpdateHandlersRunBeforeEachInputEventWhenAsked) {
    struct Case {
        bool update;
        int clicks;
        bool enabled;
    };
    // With updating on, the handler disables the button before the press reaches it, so no click
    // is counted. With it off, the handler never runs and the click arrives.
    for (const Case& c : {Case{false, 1, true}, Case{true, 0, false}}) {
        TestPage page;
        page.m_bUpdateControlsOnMessage = c.update;
        page.show();
        QTest::mouseClick(&page.withString, Qt::LeftButton);
        EXPECT_EQ(page.clicks, c.clicks) << c.update;
        EXPECT_EQ(page.withString.isEnabled(), c.enabled) << c.update;
        EXPECT_EQ(page.updates > 0, c.update);
    }
}

} // namespace
