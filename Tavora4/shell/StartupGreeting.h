#pragma once

class QWidget;

// The dialogs of the start-up greeting: the welcome dialog with its choices and the tip of
// the day. The options dialogs implement it; the application shows them after the splash
// window and for the tip command.
class CStartupGreeting {
public:
    // What the welcome dialog reports.
    enum EWelcomeChoice { NewDatabase = 0, Tutorial = 1, Nothing = 2, RescanFolder = 3 };

    virtual ~CStartupGreeting() = default;

    // The user's switch of the welcome dialog.
    virtual bool ShouldShowWelcome() = 0;
    // Shows the welcome dialog modally; the choice made (any other value does nothing).
    virtual int ShowWelcome(QWidget* parent) = 0;
    // The user's switch for tips at start.
    virtual bool ShowTipsAtStart() = 0;
    virtual void ShowTipOfTheDay(QWidget* parent) = 0;
};
