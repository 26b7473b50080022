#pragma once

#include <QComboBox>
#include <functional>

// A drop-down list whose owner fills it when the user opens it.
class CBeforeDropComboBox : public QComboBox {
public:
    explicit CBeforeDropComboBox(QWidget* parent = nullptr);
    ~CBeforeDropComboBox() override;

    // Runs before the list opens.
    void SetBeforeDrop(std::function<void()> handler) { m_beforeDrop = std::move(handler); }
    void showPopup() override;

private:
    std::function<void()> m_beforeDrop;
};
