#pragma once

#include <QListWidget>
#include <cstdint>

namespace tqeditors {

// The thesaurus list: Ctrl+Up and Ctrl+Down move the selected entry through the window's
// Up and Down commands, as its buttons do; every other key moves the selection as usual.
class CResortListBox : public QListWidget {
public:
    static constexpr uint32_t IdUp = 20067;
    static constexpr uint32_t IdDown = 20068;

    explicit CResortListBox(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace tqeditors
