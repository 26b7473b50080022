#pragma once

// A thumbnail grid of 400 x 300 pixels with plain items of 96 x 80 in a parent window that
// records every message of the grid.

#include "GuiTestApplication.h"
#include "KSWindowMessageEvent.h"
#include "TQGUIWinDefs.h"
#include "thumbs/ThumbControlWnd.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

// One message of the grid to its parent: the code and lParam.
using SGridMessage = std::pair<uint32_t, intptr_t>;

class CRecordingParent : public QWidget {
public:
    std::vector<SGridMessage> messages;

protected:
    bool event(QEvent* event) override {
        if (event->type() != KSWindowMessageEvent::EventType())
            return QWidget::event(event);
        const auto* message = static_cast<KSWindowMessageEvent*>(event);
        if (message->Message() == CThumbControlWnd::Message())
            messages.emplace_back(uint32_t(message->WParam()), message->LParam());
        return true;
    }
};

// Fills its cell in a colour of its own (blue when selected) and writes its index; the focus
// mark is a red frame. Hooks can be made to throw.
class CPlainItem : public CThumbItem {
public:
    static QRgb Normal(int index) { return qRgb(200, 200, (index * 8) % 256); }
    static constexpr QRgb kSelected = 0xFF0000C8;
    static constexpr QRgb kFocusFrame = 0xFFFF0000;

    explicit CPlainItem(int index, CSize size = {96, 80}) : m_index(index) { SetSize(size); }

    void Draw(int32_t x, int32_t y, QPainter* painter) override {
        const SThumbItemInfo& info = GetItemInfo();
        const QRect cell(x, y, info.width, info.height);
        painter->fillRect(cell, QColor::fromRgb(info.state & TIS_SELECTED ? kSelected : Normal(m_index)));
        painter->setPen(Qt::black);
        painter->drawText(cell, Qt::AlignCenter, QString::number(m_index));
        if (info.state & TIS_FOCUSED) {
            painter->setPen(QPen(QColor::fromRgb(kFocusFrame), 2));
            painter->drawRect(cell.adjusted(1, 1, -1, -1));
        }
        if (growBy)
            SetSize({info.width + std::exchange(growBy, 0), info.height});
    }
    void OnLButtonDown(uint32_t, const CPoint& point) override {
        lastPoint = point;
        if (throws)
            throw std::runtime_error("item hook failed");
    }

    int m_index;
    CPoint lastPoint;
    bool throws = false;
    int growBy = 0;
};

// The grid, with its list and its context menus open to the tests.
class CTestGrid : public CThumbControlWnd {
public:
    using CThumbControlWnd::Items;
    std::vector<QPoint> menus;
    int drags = 0;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override { menus.push_back(event->globalPos()); }
    bool BeginDrag() override {
        ++drags;
        return false;
    }
};

class ThumbGridTest : public ::testing::Test {
protected:
    ThumbGridTest() {
        m_parent.resize(400, 300);
        m_grid.Create(WS_CHILD | WS_VISIBLE, {0, 0, 400, 300}, &m_parent, 1200);
    }
    ~ThumbGridTest() override {
        m_grid.DeleteAllItems();
        DropDefaultInputDevices();
    }

    // n plain items, measured; the window shown with the focus elsewhere.
    void Fill(int n, CSize size = {96, 80}) {
        for (int i = 0; i < n; ++i)
            m_grid.AddItem(std::make_unique<CPlainItem>(i, size));
        m_grid.RecalcLayout(false);
        Show();
    }
    void Show() {
        m_parent.show();
        QApplication::setActiveWindow(&m_parent);
        QApplication::processEvents();
    }
    // Gives the grid the focus and forgets the messages that caused.
    void Focus() {
        m_grid.setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        m_parent.messages.clear();
    }
    CPlainItem* Item(int i) const { return static_cast<CPlainItem*>(m_grid.GetItem(i)); }
    intptr_t It(int i) const { return reinterpret_cast<intptr_t>(m_grid.GetItem(i)); }
    int State(int i) const { return m_grid.GetItem(i)->GetItemInfo().state; }
    std::vector<int> States() const {
        std::vector<int> states;
        for (int i = 0; i < m_grid.GetItemCount(); ++i)
            states.push_back(State(i));
        return states;
    }
    QPoint Centre(int i) const { return m_grid.GetItemRect(i).ToQRect().center(); }
    void Click(int i, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(m_grid.viewport(), Qt::LeftButton, modifiers, Centre(i));
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&m_grid, key, modifiers);
    }
    void Wheel(int delta) {
        QWheelEvent wheel(QPointF(50, 50), m_grid.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_grid.viewport(), &wheel);
    }
    std::vector<SGridMessage>& Messages() { return m_parent.messages; }

    CRecordingParent m_parent;
    CTestGrid m_grid;
};
