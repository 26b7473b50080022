#pragma once

#include <cstdint>

// What a double click on a thumbnail does, with Ctrl or Shift held, and the Return key: the
// numbers the settings keep in ThumbDblClickAction, ThumbCtrlDblClickAction and ThumbAction3.
enum EDoubleClickAction : int32_t {
    ClickRunSelection = 0,
    ClickEdit = 1,
    ClickOpen = 2,
    ClickCategories = 3,
    ClickSplasher = 4,
    ClickSlideShow = 5,
    ClickReview = 6,
    ClickIPTCEditor = 7,
    ClickScriptEvent = 8,
};
