/*
 * Checks the shared behaviour of CDialogBase through a small TestDialog: tips taken from the
 * string table, F1 help, command updates before input and the scaling of dialog units. Key presses
 * are sent straight to a widget, and help requests are caught by a hook that a test installs and
 * puts back. A last test covers the fixed answers of CTQXPSupport and its file name completer.
 */
#include "DialogBase.h"
#include "TQCmdUI.h"
#include "TQGUIMessages.h"
#include "TQStringTable.h"
#include "TQXPSupport.h"

#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <gtest/gtest.h>
#include <memory>

namespace {

// sendEvent delivers synchronously, so the effects of the key can be checked as soon as this
// returns.
void Press(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

constexpr uint32_t TipId = 48101;
constexpr uint32_t OtherTipId = 48102;

// A dialog with a button and an edit; its own update handler disables the button.
class TestDialog : public CDialogBase {
public:
    TestDialog() : CDialogBase(321, nullptr), button(this), edit(this), plain(this) {
        // Being static, the strings are registered once, however many dialogs the tests create.
        static const TQStringTable::Registrar strings(u"dialogbase-test"_qs, {
            {TipId, u"Does it\nnow"},
            {OtherTipId, u"Other"},
        });
        button.setProperty("TQCtrlId", TipId);
        // An id without a registered string, so this edit must stay without a tip; plain gets -1
        // for the same purpose.
        edit.setProperty("TQCtrlId", 48199);
        plain.setProperty("TQCtrlId", uint32_t(-1));
    }
    // Claims only the update request for the button. The counter tells a test whether updates ran
    // at all, even when the button's state did not change.
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override {
        if (id != TipId || code != CN_UPDATE_COMMAND_UI)
            return false;
        ++updates;
        ui->Enable(buttonEnabled);
        return true;
    }

    QPushButton button;
    QLineEdit edit;
    QPushButton plain;
    bool buttonEnabled = true;
    int updates = 0;
};

TEST(DialogBaseTest, ControlsWithAStringIdGetItsWholeTextAsTip) {
    for (bool automatic : {true, false}) {
        TestDialog dialog;
        dialog.m_bAutoToolTips = automatic;
        // A disabled control must get its tip as well.
        dialog.button.setEnabled(false);
        dialog.OnInitDialog();
        // The second call checks that repeating the initialisation leaves the same tips.
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.button.toolTip(), automatic ? u"Does it\nnow"_qs : QString());
        EXPECT_TRUE(dialog.edit.toolTip().isEmpty());
        EXPECT_TRUE(dialog.plain.toolTip().isEmpty());
        // An explicit tip works whether the automatic ones are on or off.
        dialog.AddToolTip(&dialog.plain, OtherTipId);
        EXPECT_EQ(dialog.plain.toolTip(), u"Other"_qs);
    }
}

TEST(DialogBaseTest, F1AsksForTheControlsContextOrTheDialogsTopic) {
    TestDialog dialog;
    std::vector<std::pair<uint32_t, uint32_t>> requests;
    const auto previous = CDialogBase::SetHelpHook([&](uint32_t data, uint32_t command) {
        requests.emplace_back(data, command);
    });
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.edit.setFocus();
    Press(&dialog.edit, Qt::Key_F1);
    dialog.edit.setProperty(CDialogBase::HelpIdProperty, 777u);
    Press(&dialog.edit, Qt::Key_F1);
    // The hook refers to the local requests, so it is replaced before that vector goes out of
    // scope.
    CDialogBase::SetHelpHook(previous);
    // Without a help id property the request is 0x20000 plus the dialog's id 321, as a full topic;
    // with the property it is the bare 777, as a popup.
    EXPECT_EQ(requests, (std::vector<std::pair<uint32_t, uint32_t>>{
                            {0x20000 + 321, CDialogBase::HelpContext},
                            {777, CDialogBase::HelpContextPopup}}));
}

TEST(DialogBaseTest, TheUpdateOptionRunsTheHandlersBeforeInputEvents) {
    for (bool option : {false, true}) {
        TestDialog dialog;
        dialog.m_bUpdateControls = option;
        dialog.show();
        // Set after show(), so with the option on it is the key press that must bring this state
        // to the button. With the option off the handler must not run even once.
        dialog.buttonEnabled = false;
        Press(&dialog.edit, Qt::Key_A);
        EXPECT_EQ(dialog.button.isEnabled(), !option);
        EXPECT_EQ(dialog.updates > 0, option);
    }
}

TEST(DialogBaseTest, DialogUnitsScaleByTheAverageCharacterAndTheLine) {
    const QFont font = QApplication::font();
    const QFontMetrics metrics(font);
    // Four horizontal units make one average character width and eight vertical units one line
    // height, so this rectangle maps to exactly one of each.
    const QRect mapped = CDialogBase::MapDialogRect(QRect(4, 8, 4, 8), font);
    // Dividing the width of 52 letters by 26 gives twice the average; adding 1 before halving
    // rounds it. A width of 390 gives 15, then 16 / 2 = 8.
    const int average =
        (metrics.horizontalAdvance(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"_qs) / 26 + 1) / 2;
    EXPECT_EQ(mapped, QRect(average, metrics.height(), average, metrics.height()));
    EXPECT_GT(average, 0);
}

TEST(DialogBaseTest, ThereAreNoVisualStylesAndFileNamesComplete) {
    CTQXPSupport support;
    EXPECT_FALSE(support.IsThemingAvailable());
    EXPECT_FALSE(support.SetTheme(nullptr, QString(), QString()));
    QLineEdit edit;
    support.SetAutoComplete(&edit, 0);
    EXPECT_EQ(edit.completer(), nullptr);
    support.SetAutoComplete(&edit, CTQXPSupport::AutoCompleteFileSystem);
    EXPECT_NE(edit.completer(), nullptr);
    EXPECT_FALSE(support.AnimateWindow(nullptr, 10, 0));
}

} // namespace
