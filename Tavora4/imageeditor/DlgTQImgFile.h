#pragma once

#include "foundation/VovaWindow.h"

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <functional>

class CTQImgEngine;
class QCheckBox;
class QLabel;
class QPushButton;

// The dialog for choosing image files to open: every type the image engine reads, and a
// panel with the selected file's width, height and number of colours and a preview that
// loads only once the selection has rested, so that moving through a folder with the
// arrow keys does not decode every file. Qt's own widget dialog, so that the panel sits
// in its layout.
class CDlgTQImgFile : public QFileDialog {
public:
    enum : uint32_t {
        IdPreview = 1001, IdBrowse = 1061, IdEnablePreview = 3156, IdPreviewPlace = 3157,
        IdWidth = 3158, IdHeight = 3159, IdColors = 3160, TimerPreview = 5544
    };
    // The visual folder browser: the files chosen from the start folder with the file
    // masks; empty when the user cancelled.
    using VisualBrowser =
        std::function<QStringList(QWidget* parent, const QString& masks, const QString& startFolder)>;
    // Without a browser the "&Browse..." button is hidden.
    static void SetVisualBrowser(VisualBrowser browser);

    // `engine` (not owned) decodes the preview; null shows none.
    CDlgTQImgFile(CTQImgEngine* engine, bool multipleSelection, bool mustExist,
                  QWidget* parent = nullptr);
    ~CDlgTQImgFile() override;

    void SetPreviewEnabled(bool enabled);
    bool IsPreviewEnabled() const { return m_previewEnabled; }
    // Accepted or Rejected; a browse that chose files closes the dialog as Rejected and
    // still gives Accepted.
    int DoModal();
    // The first chosen file; before a choice the file the dialog has selected.
    QString GetPathName() const;
    const QStringList& GetResultList() const { return m_results; }

    // Every change of the selected or typed file: the information at once, the preview
    // once the timer runs out.
    void OnFileNameChange(const QString& path);
    void OnBrowse();
    void accept() override;

    CVovaWindow& Preview() { return m_preview; }
    QLabel* WidthText() const { return m_width; }
    QLabel* HeightText() const { return m_height; }
    QLabel* ColorsText() const { return m_colors; }
    QCheckBox* EnablePreviewBox() const { return m_enable; }
    QPushButton* BrowseButton() const { return m_browse; }

protected:
    // Decodes the file into the preview.
    virtual bool LoadPreview(const QString& path);

private:
    void AddPanel();
    void OnTimer();
    void OnEnablePreview(bool checked);
    void HidePreview();
    bool ChooseFiles();
    QString ColorsOf(int bitsPerPixel) const;

    CTQImgEngine* m_engine = nullptr;
    bool m_multiple = false;
    bool m_mustExist = false;
    bool m_previewEnabled = false;
    QString m_current;
    QStringList m_results;
    QTimer m_timer;
    CVovaWindow m_preview;
    QLabel* m_width = nullptr;
    QLabel* m_height = nullptr;
    QLabel* m_colors = nullptr;
    QCheckBox* m_enable = nullptr;
    QPushButton* m_browse = nullptr;
};
