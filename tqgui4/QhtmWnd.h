#pragma once

#include <QSize>
#include <QString>
#include <QTextBrowser>
#include <cstdint>
#include <functional>
#include <memory>

class CTQHTMLDialect;
class CTQHTMLTextDocument;

// The HTML control of the system's windows and tips: a text browser showing a page in the
// system's HTML dialect, with its pictures loaded only from resources and local files. Its
// window text is the HTML as it was set. Links are never followed by the browser itself:
// a click on one is handed to the owner's link handler.
class CQhtmWnd : public QTextBrowser {
public:
    // The control's id in its parent.
    static constexpr uint32_t kId = 995;

    // A clicked link: its target (href) and its id text (empty when the tag has none).
    using LinkHandler = std::function<void(const QString& target, const QString& id)>;

    explicit CQhtmWnd(QWidget* parent);
    ~CQhtmWnd() override;

    void SetLinkHandler(LinkHandler handler) { m_linkHandler = std::move(handler); }
    // Scroll bars as needed, or none.
    void SetScrollBars(bool asNeeded);
    // Lines wrap at this width whatever the control's size, so that resizing it lays
    // nothing out again.
    void SetWrapWidth(int width);
    // No frame and no background of its own: what lies under it shows.
    void SetTransparent(bool transparent);

    void SetWindowText(const QString& html);
    const QString& WindowText() const { return m_text; }
    int GetScrollPos() const;
    void SetScrollPos(int position);
    // The size of the laid-out page: its widest line and its height.
    QSize IdealSize() const;

    // Whether a link target names a program command ("command:", any case, anywhere).
    static bool IsCommandLink(const QString& target);
    // A link id as a number, read as the C library's wcstol reads decimal text into a
    // 32-bit long: leading white space, a sign, digits up to the first other character,
    // saturated at the 32-bit limits; 0 without digits.
    static int32_t LinkNumber(const QString& idText);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The target and id of the link under a viewport point; an empty target off links.
    std::pair<QString, QString> LinkAt(const QPoint& point) const;

    QString m_text;
    std::unique_ptr<CTQHTMLDialect> m_dialect;
    std::unique_ptr<CTQHTMLTextDocument> m_document;
    LinkHandler m_linkHandler;
    QString m_pressedTarget;
    bool m_transparent = false;
};
