#pragma once

#include "LBitmap.h"
#include "SelMask.h"
#include "builder/PPSelBase.h"
#include "controls/BtnModeSelector.h"
#include "controls/SenseDisplay.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <memory>

// The area of interest: which of the 20 x 20 segments of the originals a similarity match
// compares, painted over a picture of the first original when it is on line, or chosen
// for each original when the selection runs (interactive).
class CPPSelMask : public CPPSelBase {
public:
    static constexpr uint32_t TemplateId = 14007;
    static constexpr uint32_t InteractiveId = 3001;
    static constexpr uint32_t ResetId = 3002;
    static constexpr uint32_t DisplayId = 3003;
    static constexpr uint32_t BrushId = 3004;

    explicit CPPSelMask(QWidget* parent);
    ~CPPSelMask() override;
    static std::unique_ptr<CPPSelBase> Make(QWidget* parent);

    // The first original image, whose picture lies under the segments.
    void SetOriginalImage(const QString& file) { m_original = file; }
    const QString& OriginalImage() const { return m_original; }

    QString GetTitle() const override;
    QString GetKey() const override;
    uint32_t Reset() override;
    void Load(CTQMemFile& file) override;
    void Store(CTQMemFile& file) override;
    // The base's, the 20 x 20 grid over its place and the large brush.
    void OnInitDialog() override;

    CSenseDisplay& Display() { return m_display; }
    // How often the original was decoded.
    int Decodes() const { return m_decodes; }

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    // What the sized picture was made from.
    struct SPictureKey {
        QString path;
        QSize window;
        QDateTime modified;
        qint64 bytes = -1;
        bool operator==(const SPictureKey&) const = default;
    };

    void PlaceControls();
    // The original under the grid when it is on line and readable; else no picture. The
    // sized picture is kept for the file and the window, so a reset and a load decode once.
    void ShowOriginal();
    bool OriginalOnline() const;

    QString m_original;
    SSelMask m_record;
    QCheckBox m_interactiveBox;
    QLabel m_explanation;
    QLabel m_displayPlace;
    QPushButton m_reset;
    CBtnModeSelector m_brush;
    QLabel m_mouseHelp;
    CSenseDisplay m_display;
    SPictureKey m_pictureKey;
    CTQImgBitmap m_picture;
    int m_interactive = 0;
    int m_decodes = 0;
};
