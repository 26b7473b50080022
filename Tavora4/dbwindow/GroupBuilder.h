#pragma once

#include "TQWinDefs.h"
#include "TQWnd.h"
#include "dbwindow/DBReBar.h"
#include "dbwindow/ReTrack2.h"

#include <QImage>
#include <QPlainTextEdit>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class CGroupBuilderGrid;
class CGroupTree;
class CTQToolBar;
class CTQWinEngine;
class IGroupBuilderHost;
class QRubberBand;

// The expression builder below the category tree: a grid into which the user drags
// categories under the operators OR, AND and NOT, and below it the formula the grid makes,
// which is also made the formula of the @Interactive category, so that selecting that
// category shows the result. Its commands go to @Interactive, make a new category of the
// formula or give it to the selected category. A caption strip collapses the builder to
// itself; the strip above it is a handle that moves the builder's top edge. Both changes
// go to the category window, which places the builder.
class CGroupBuilder : public CTQWnd {
public:
    static constexpr uint32_t ControlId = 1752;
    enum EId : uint32_t { IdReBar = 109, IdExpressionBox = 1001, ToolBarId = 6392, AccelTable = 6392 };
    enum ECommand : uint32_t { IdGotoInteractive = 35395, IdNewCategory = 35397, IdSetCategory = 35399 };
    static constexpr int TrackerHeight = 5;
    static constexpr int CaptionHeight = 16;
    static constexpr int MinimizedHeight = TrackerHeight + CaptionHeight;
    // The caption button's place from the caption's right end and its top, and its size.
    static constexpr int CaptionButtonOffset = 16;
    static constexpr int CaptionButtonTop = 2;
    static constexpr int CaptionButtonSize = 12;
    static constexpr int MaxBoxHeight = 200;
    static constexpr uint32_t NewCategoryCoach = 13016;
    static constexpr uint32_t SetCategoryCoach = 13017;
    static constexpr uint32_t NewCategoryError = 5102;
    static constexpr uint32_t SetCategoryError = 5103;
    static constexpr uint32_t HelpContext = 166012;
    // The shell's request for the context help of the focused window.
    static constexpr uint32_t CommandHelpMessage = 0x0365;
    // The caption buttons' colour that lets the caption show through.
    static constexpr COLORREF ButtonTransparent = RGB(0, 128, 128);

    // The tree and the engine are not owned; the engine's database need not be open yet.
    CGroupBuilder(CGroupTree* tree, CTQWinEngine* engine, IGroupBuilderHost& host);
    ~CGroupBuilder() override;

    // Binds the builder and its grid to the engine of another database.
    void SetEngine(CTQWinEngine* engine);
    // Makes the formula of the grid, shows it and gives it to @Interactive when the parser
    // takes it.
    void BuildExpression();
    bool IsMinimized() const { return m_bMinimized; }
    void SetMinimized(bool minimized);

    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    void OnIdleUpdateCmdUI(uintptr_t wParam, intptr_t lParam) override;

    CGroupBuilderGrid& Grid() const { return *m_pGrid; }
    QPlainTextEdit& ExpressionBox() { return m_box; }
    CDBReBar& ReBar() { return m_rebar; }
    CTQToolBar& ToolBar() const { return *m_pToolBar; }
    // The formula of the last build; empty for an empty grid.
    const QString& Expression() const { return m_expression; }
    bool HasExpression() const { return m_bExpression; }
    // The tip over the caption.
    QString CaptionTipText() const;
    QRect TrackerRect() const { return QRect(0, 0, width(), TrackerHeight); }
    QRect CaptionRect() const { return QRect(0, TrackerHeight, width(), CaptionHeight); }
    bool IsTracking() const { return m_tracker.has_value(); }

protected:
    int OnCreate() override;
    intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool CreateToolBar();
    void CreateExpressionBox();
    void LayOut();
    void UpdateCursor(const QPoint& point);
    void MoveTrackLine(const QPoint& point);
    void EndTracking();
    void OnFocusChanged(QWidget* old, QWidget* now);
    bool HasFocusInside(const QWidget* widget) const;
    bool IsCommandEnabled(uint32_t id) const;
    void RunCommand(uint32_t id);
    void GotoInteractive();
    void NewCategory();
    void SetCategory();
    uint32_t WriteSelectedCategory();
    uint32_t WriteFormula(uint32_t category);
    void WriteInteractive();
    void ShowError(uint32_t id) const;
    void Log(const QString& text, int line) const;

    bool m_bMinimized = false;
    QImage m_captionBitmaps[2];
    CGroupTree* m_pTree;
    CTQWinEngine* m_pEngine;
    IGroupBuilderHost& m_host;
    std::unique_ptr<CGroupBuilderGrid> m_pGrid;
    QPlainTextEdit m_box;
    CDBReBar m_rebar;
    std::unique_ptr<CTQToolBar> m_pToolBar;
    bool m_bExpression = false;
    QString m_expression;
    // The drag of the top edge, with its line in the parent.
    std::optional<CReTrack2> m_tracker;
    std::unique_ptr<QRubberBand> m_trackLine;
    QMetaObject::Connection m_focusWatch;
};
