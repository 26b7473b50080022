#pragma once

#include <QCheckBox>
#include <QFont>
#include <QString>
#include <QWidget>
#include <functional>

// The bar above the criterion page: the criterion's title in large white letters on the
// shadow colour, and at its right the "Enable" box that switches the criterion on or off.
class CSelCaption : public QWidget {
public:
    static constexpr uint32_t CheckId = 100;

    explicit CSelCaption(QWidget* parent);
    ~CSelCaption() override;

    void SetCaptionText(const QString& text);
    const QString& CaptionText() const { return m_title; }
    // Shows and enables, or hides, the box.
    void ShowCheck(bool show);
    void SetCheck(bool check);
    QCheckBox& Check() { return m_check; }

    // Receives the box's new state when the user switches it.
    std::function<void(bool checked)> OnSwitched;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void PlaceCheck();
    void ApplyColours();

    bool m_checkShown = false;
    QFont m_checkFont;
    QFont m_titleFont;
    QCheckBox m_check{this};
    QString m_title;
};
