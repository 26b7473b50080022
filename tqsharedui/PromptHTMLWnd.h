#pragma once

#include <QWidget>
#include <memory>

class CTQGUIHTMLRenderer;

// The text window of a coach message: its window text painted as HTML over the dialog's
// background.
class CPromptHTMLWnd : public QWidget {
public:
    explicit CPromptHTMLWnd(QWidget* parent);
    ~CPromptHTMLWnd() override;

    void SetText(const QString& text);
    const QString& Text() const { return m_text; }
    CTQGUIHTMLRenderer& Renderer() { return *m_renderer; }
    // The height the text needs at the width.
    int TextHeight(int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<CTQGUIHTMLRenderer> m_renderer;
    QString m_text;
};
