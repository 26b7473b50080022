#pragma once

#include "DialogBase.h"
#include "LBitmap.h"
#include "imageeditor/TQPreview.h"

#include <QLabel>
#include <QString>
#include <cstdint>

// "Image Viewer": two image files side by side, the first at the left, for comparing a file
// being copied with the one already in the target folder. A file that cannot be read
// shows its code's message and the dialog closes with Cancel.
class CDlgDualImageView : public CDialogBase {
public:
    enum : uint32_t { TemplateId = 2610, IdPlaceholder = 3062, IdPreview = 1001, HelpId = 19 };

    CDlgDualImageView(const QString& first, const QString& second, QWidget* parent);
    ~CDlgDualImageView() override;

    void OnInitDialog() override;
    CTQPreview& GetPreview() { return m_preview; }
    // The result code of the loads: 10001 when both files were read.
    uint32_t LoadResult() const { return m_nLoadResult; }

protected:
    // The file into the bitmap; the imaging core's code.
    virtual uint32_t LoadFile(const QString& path, LBitmap& bitmap);
    // The code's message with the error icon and the help context.
    virtual void ShowError(uint32_t code);
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_strFirst;
    QString m_strSecond;
    LBitmap m_first;
    LBitmap m_second;
    QLabel m_placeholder;
    CTQPreview m_preview;
    uint32_t m_nLoadResult = 10001;
};
