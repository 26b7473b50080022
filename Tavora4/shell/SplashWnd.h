#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <chrono>

class QEvent;

// The picture shown while the program starts, with the program's version below it. Ordinary
// starts enable it and show it over the main window; it closes itself after ten seconds,
// has the main window repaint and posts the start-up greeting (command 26) to it. Opening a
// database from the recent list hides it earlier. One exists at a time; it deletes itself.
class CSplashWnd : public QWidget {
public:
    static void EnableSplashScreen(bool enable);
    // Nothing (false) while disabled, while one is shown or when the picture is missing.
    // The window centres over parent, or over the primary screen while parent is not shown.
    static bool ShowSplashScreen(QWidget* parent);
    // Hides an enabled splash window; its timer still closes it.
    static void HideSplashScreen();
    // Keys and clicks are never taken from the application.
    static bool PreTranslateAppMessage(QEvent* event);
    // The window while it exists, else null.
    static CSplashWnd* Current();
    // How long the window stays; tests shorten it.
    static void SetCloseDelay(std::chrono::milliseconds delay);

    // Made by ShowSplashScreen only.
    explicit CSplashWnd(QWidget* parent);
    ~CSplashWnd() override;

    // "Version 4.0.12.3" of the program file, empty when it has no version record.
    static QString VersionText();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool Create(QWidget* parent);
    void CenterOver(const QWidget* parent);
    void Close();

    QPixmap m_picture;
    QString m_version;
    QTimer m_timer;
};
