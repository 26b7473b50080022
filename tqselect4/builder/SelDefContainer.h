#pragma once

#include "builder/PPSelBase.h"

#include <QPoint>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>

class CTQWinEngine;

// The right-hand area of the criteria master that shows one criterion page at a time.
// A page taller than the area scrolls: by the scroll bar (10 pixels a line, 100 a page,
// the thumb as it moves) and by dragging the page with the left button.
class CSelDefContainer : public QWidget {
public:
    static constexpr int LineStep = 10;
    static constexpr int PageStep = 100;

    explicit CSelDefContainer(QWidget* parent);
    ~CSelDefContainer() override;

    // Leaves the shown page (false when it refuses its data) and shows page (or none).
    bool ShowPage(CPPSelBase* page);
    // Leaves the shown page as ShowPage without a page does, but leaves it on screen: a
    // reload that shows it again then need not hide and show it (false when it refuses).
    bool ReleasePage();
    // Hides the page released last unless it is shown again by now.
    void HideReleasedPage();
    // Lets go of the shown page without asking it.
    void DropPage();
    // A page going away is let go of before it stops being a page.
    void PageDestroyed(CPPSelBase* page);
    CPPSelBase* CurrentPage() const { return m_current; }
    // Switches the container, the shown page and its criterion on or off.
    void EnablePage(bool enable);
    // The shown page's size (with the scroll bar when it scrolls); false without a page.
    bool GetPageSize(int& width, int& height) const;
    // Back to the top, with the range for a client area of that size.
    void UpdateScrollRange(int width, int height);
    int ScrollPosition() const { return m_bar.value(); }
    const QScrollBar& ScrollBar() const { return m_bar; }

    void SetEngine(CTQWinEngine* engine) { m_engine = engine; }
    CTQWinEngine* GetEngine() const { return m_engine; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ScrollTo(int position);
    void UpdateCursor();
    bool OnMouse(QEvent* event);

    CTQWinEngine* m_engine = nullptr;
    QPointer<CPPSelBase> m_current;
    QPointer<CPPSelBase> m_released;
    QScrollBar m_bar{Qt::Vertical, this};
    bool m_dragging = false;
    QPoint m_dragStart;
    int m_dragPosition = 0;
};
