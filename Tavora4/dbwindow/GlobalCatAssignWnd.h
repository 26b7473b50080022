#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

class CTQGroup;
class CTQWinEngine;
class CTavoraDoc;

// The small popup over a window through which the user puts files into categories, or
// takes them out, by typing the categories' shortcodes: each key works on the first
// category whose shortcode is that key, until Esc closes the popup. At most one popup is
// open in the process; it deletes itself once closed.
class CGlobalCatAssignWnd : public QWidget {
public:
    // The message the parent gets: wParam NotifyAssigned after each assignment or
    // removal, NotifyClosed when the popup goes; lParam 0.
    static constexpr uint32_t NotifyMessage = 1080;
    static constexpr uintptr_t NotifyAssigned = 1;
    static constexpr uintptr_t NotifyClosed = 2;
    static constexpr int ControlId = 8967;
    static constexpr int PopupWidth = 350;
    static constexpr int PopupHeight = 50;
    static constexpr uint32_t CloseAnimationMs = 100;

    // The popup is the open one from here on. remove: the keys take the files out.
    CGlobalCatAssignWnd(CTQWinEngine* engine, std::vector<uint32_t> files, bool remove);
    ~CGlobalCatAssignWnd() override;
    CGlobalCatAssignWnd(const CGlobalCatAssignWnd&) = delete;
    CGlobalCatAssignWnd& operator=(const CGlobalCatAssignWnd&) = delete;

    // Shows it as a bordered child of parent, centred over it, on top, with the keyboard
    // focus and the mouse; false without a parent or an engine.
    bool Create(QWidget* parent);
    // The popup that is open, or null.
    static CGlobalCatAssignWnd* Open();
    // The document's commands 34331 (assign) and 34332: the popup for its engine over the
    // program's main window.
    static void RunForDocument(CTavoraDoc& document, const std::vector<uint32_t>& files, bool assign);

    bool IsActive() const { return m_bActive; }
    const QString& StatusText() const { return m_strStatus; }
    // The status line as painted: shortened with an ellipsis at its end to fit.
    QString ShownStatus() const;
    // The system cancelled what the window was doing (a modal window opened over it):
    // an active popup closes.
    void CancelMode();
    // The engine is going away: the popup goes at once, without its animation, and
    // touches the engine no more.
    void Abandon();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect TextRect() const;
    void Lookup(int key);
    // The first category in the engine's order whose shortcode is exactly that text.
    bool FindCategory(const QString& shortcode, CTQGroup& group) const;
    // 10001 or the engine's code of the refused write.
    uint32_t Apply(CTQGroup& group);
    void Close();
    void Destroy();
    void Notify(uintptr_t code);

    CTQWinEngine* m_pEngine;
    std::vector<uint32_t> m_files;
    QString m_strStatus;
    bool m_bRemove;
    bool m_bActive = true;

    static inline CGlobalCatAssignWnd* s_pOpen = nullptr;
};

// Opens the popup over parent for the files (remove: taking them out of categories) and
// gives 1; when one is open already it is only raised and the call gives 0, as does a
// popup that cannot be made.
int ShowGlobalCategoryAssign(QWidget* parent, CTQWinEngine* engine, const std::vector<uint32_t>& files,
                             bool remove);
