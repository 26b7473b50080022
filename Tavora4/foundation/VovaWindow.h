#pragma once

#include "TQImgBaseWindow.h"
#include "TQWinDefs.h"

#include <QString>
#include <cstdint>

class CTQURI;
class QMenu;

// The common base of the program's simple image panes: the display options of the
// settings, loading from a database address, a message shown over the pane, hand cursors
// over the image, a context menu with the copy commands, and Tab handed to the parent so
// dialogs keep their keyboard navigation.
class CVovaWindow : public CTQImgBaseWindow {
public:
    CVovaWindow();
    ~CVovaWindow() override;

    // Shows the text over the pane at once; an empty text removes it.
    void ShowMessage(const QString& text);
    const QString& Message() const { return m_message; }
    // Loads the file of a file address; false for other addresses and failed loads, which
    // keep the image and message shown before. A resolution of 0 takes the settings'.
    virtual bool LoadFromURI(const CTQURI& address, int resolution);
    // The pane's tool-tip text; this base has none.
    virtual bool GetTipText(QString& text);

    void InitVova() override;

protected:
    // Draws the message on the draw notification; answers 1 to every code.
    intptr_t OnImgMessage(uintptr_t code, SDrawNotify& notify) override;
    // Shows the context menu at a screen point: the chosen command, 0 for none.
    virtual uint32_t TrackPopupMenu(QMenu& menu, const QPoint& screen);

    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void UpdateCursor(const QPoint& at);
    void ShowTip(const QPoint& at, const QPoint& screen);

    QString m_message;
    int m_toolTips = 1;
    COLORREF m_messageColor = 0xFFFFFF;
};
