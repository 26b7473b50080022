/*
 * Sends a wheel event beside the focused widget and checks that the setting, switched at run time,
 * picks the widget that receives it.
 */
#include "GuiTestApplication.h"
#include "WheelTestSupport.h"
#include "shell/TavoraApp.h"

#include <gtest/gtest.h>

namespace {

TEST(WheelToFocusTest, TheSettingChoosesTheFocusOrTheWidgetUnderTheCursor) {
    GuiTestApplication();
    CTavoraApp app;
    for (bool underCursor : {true, false}) {
        app.SetAutoMouseWheel(underCursor);
        EXPECT_EQ(SendWheelBesideFocus(), underCursor ? WheelReceiver::Hovered : WheelReceiver::Focused);
    }
}

} // namespace
