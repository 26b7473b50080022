#pragma once

#include "TQGeometry.h"
#include "TQWnd.h"
#include "res/Tavora4Pictures.h"
#include "thumbs/ThumbListEdit.h"

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class CTQToolTip;
class QPainter;

// The bar across the top of the database view: an icon for the kind of content, the title,
// a subtitle and the number and size of the shown images on the right, and the folder's or
// category's description below the title. Its colours change while the view shows a
// filtered set. While the view allows it, a click into the description opens an in-place
// editor; the new text goes to the parent as the registered message "TQDBCaption_Msg"
// (wParam 0, lParam the text as a zero-terminated UTF-16 string valid during the call),
// and the parent's non-zero reply makes it the description.
class CDBCaption : public CTQWnd {
public:
    enum EKind : int32_t { KindFolder = 0, KindCategory = 1, KindSelection = 2, KindBookmarks = 3,
                           KindOther = 4 };
    static constexpr uint32_t EditorId = 102;
    // The pictures of the kinds 0 to 4.
    static constexpr std::array<uint32_t, 5> KindPictures = {
        IdFolderKindPicture, IdCategoryKindPicture, IdSelectionKindPicture, IdBookmarksKindPicture,
        IdOtherKindPicture};

    // "TQDBCaption_Msg".
    static uint32_t Message();

    CDBCaption();
    ~CDBCaption() override;

    // Each setter repaints the whole bar, except SetEditable.
    void SetShown(bool shown);
    void SetKind(int32_t kind);
    void SetTitle(const QString& title);
    void SetFiltered(bool filtered);
    void SetSubtitle(const QString& subtitle);
    void SetDescription(const QString& description);
    void SetCountAndSize(uint32_t count, int64_t size);
    void SetEditable(bool editable) { m_editable = editable; }
    bool IsEditable() const { return m_editable; }
    uint32_t SelectionCount() const { return m_count; }
    int64_t SelectionSize() const { return m_size; }

    // The height the bar needs: the title band, and the description's lines when it has one.
    int GetHeight() const;

    const QString& GetDescription() const { return m_description; }
    const QString& GetTitle() const { return m_title; }
    const QString& GetSubtitle() const { return m_subtitle; }
    int32_t GetKind() const { return m_kind; }
    bool IsFiltered() const { return m_filtered; }
    int GetRightColumnWidth() const { return m_rightWidth; }
    // The number and total size of the selected files: "%s / %s KB" up to and including
    // 1 MB, "%s / %s MB" above, in the user's number format; empty for no size.
    QString GetSizeText() const;
    // The title as it fits its place: kinds 1 to 4 cut at the end, a folder path in the middle
    // with its last element kept whole.
    QString ShownTitle() const;
    CThumbListEdit* Editor() const { return m_editor.data(); }
    CTQToolTip& ToolTip() { return *m_tip; }
    CRect DescriptionRect() const;
    CRect TitleRect() const;

    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;

protected:
    int OnCreate() override;
    bool PreTranslateMessage(MSG* msg) override;
    intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ComputeHeights();
    void ComputeRightWidth();
    bool MayEditAt(const QPoint& point) const;
    void UpdateCursor(const QPoint& point);
    bool OpenEditor();
    intptr_t OnEditorMessage(uintptr_t wParam, intptr_t lParam);
    void CommitEditor(CThumbListEdit& editor);
    intptr_t OnToolTipMessage(uintptr_t code, intptr_t record);
    CRect ClientRect() const;
    void PaintTexts(QPainter& painter) const;
    void PaintDescription(QPainter& painter, const CRect& area) const;
    void PaintFrame(QPainter& painter) const;

    bool m_shown = true;
    QString m_title;
    QString m_subtitle;
    int32_t m_rightWidth = 32;
    QString m_description;
    int32_t m_titleHeight = 31;
    int32_t m_descriptionHeight = 0;
    int32_t m_descriptionLines = 1;
    std::array<QPixmap, 6> m_pictures;
    int32_t m_kind = KindFolder;
    bool m_editable = false;
    QPointer<CThumbListEdit> m_editor;
    uint32_t m_count = 0;
    int64_t m_size = 0;
    bool m_filtered = false;
    std::unique_ptr<CTQToolTip> m_tip;
};
