/*
 * Edits the settings of an image border mask, with named presets and a live preview. m_options is
 * the central state: OptionsToControls shows it, ControlsToOptions reads it back, and presets are
 * loaded into and saved from it. An edit goes through RequestPreview, which updates m_options at
 * once and starts a single-shot timer; RenderPreview then blends a copy of the source image.
 * Nothing is rendered before OnInitDialog has created the preview window, which m_initialised
 * records. Mask and fill paths may hold application variables, which are expanded just for use and
 * kept as they are in the options.
 */
#include "imageeditor/DlgTQImgMaskFrame.h"

#include "DialogLayout.h"
#include "TQGUIWinDefs.h"
#include "TQMessageBox.h"
#include "TQWnd.h"
#include "WaitCursor.h"
#include "foundation/AddImageFrame.h"
#include "foundation/ColorButton.h"
#include "imageeditor/DlgTQImgFile.h"
#include "imageeditor/ExpandedAppText.h"
#include "imageeditor/MaskFramePresets.h"
#include "imageeditor/PickButtonColor.h"
#include "res/Tavora4Strings.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"
#include "variables/TQVarParser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>

namespace {

constexpr uint32_t kInvalidName = 14500;
constexpr uint32_t kAskDelete = 14501;
constexpr QStringView kBitmapsVariable = u"{Application.Bitmaps}";
// The checkerboard of the preview's background.
constexpr int kPatternStyle = 7;

// Returns the control with its own type, so that creating, placing and storing it fit in one
// expression.
template <class T> T* Placed(QWidget* dialog, T* control, uint32_t id, const QRect& units) {
    DialogLayout::PlaceControl(dialog, control, int32_t(id), units);
    return control;
}

QSpinBox* SpaceBox() {
    auto* box = new QSpinBox;
    box->setRange(0, CDlgTQImgMaskFrame::MaxSpace);
    return box;
}

// Null without an application. Callers then use an empty preset folder and an enabled file
// preview.
CSettings* AppSettings() {
    const CTavoraApp* app = TavoraApp();
    return app ? app->GetSettings() : nullptr;
}

} // namespace

CDlgTQImgMaskFrame::CDlgTQImgMaskFrame(QWidget* parent) : CDialogBase(TemplateId, parent), m_timer(this) {
    setWindowTitle(u"Add Image Border Mask"_qs);
    m_timer.setObjectName(u"MaskTimer1"_qs);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { RenderPreview(); });
    // Connecting comes last: filling the combo boxes sends change signals, and UpdateControls
    // would then touch controls not yet created.
    CreateControls();
    ConnectControls();
}

CDlgTQImgMaskFrame::~CDlgTQImgMaskFrame() = default;

void CDlgTQImgMaskFrame::CreateControls() {
    DialogLayout::SizeDialog(this, 376, 214);
    Placed(this, new QLabel(u"Mask Bitmap: "_qs), uint32_t(-1), QRect(7, 9, 160, 8));
    m_maskPath = Placed(this, new QLineEdit, IdMaskPath, QRect(7, 19, 150, 12));
    Placed(this, new QPushButton(u"..."_qs), IdMaskBrowse, QRect(160, 18, 20, 14));
    m_invert = Placed(this, new QCheckBox(u"In&vert mask bitmap"_qs), IdInvert, QRect(7, 36, 170, 10));
    Placed(this, new QLabel(u"Canvas: "_qs), uint32_t(-1), QRect(7, 54, 60, 8));
    m_canvasColor = Placed(this, new CColorButton, IdCanvasColor, QRect(70, 51, 60, 14));
    m_canvasColor->setText(u"Color..."_qs);
    Placed(this, new QLabel(u"&Horizontal space: "_qs), uint32_t(-1), QRect(7, 72, 80, 8));
    m_horizontal = Placed(this, SpaceBox(), IdHorizontal, QRect(90, 70, 40, 12));
    Placed(this, new QLabel(u"&Vertical space:"_qs), uint32_t(-1), QRect(7, 88, 80, 8));
    m_vertical = Placed(this, SpaceBox(), IdVertical, QRect(90, 86, 40, 12));
    const struct {
        uint32_t id;
        const char16_t* text;
        int y;
    } fills[] = {{IdNoFill, u"No Fi&ll ", 106}, {IdColorFill, u"Fill with &color", 120},
                 {IdImageFill, u"Fill with &image", 136}};
    // The index in m_fill is the fill kind used throughout: 0 none, 1 colour, 2 image. The buttons
    // share one parent, so Qt lets one at a time be checked.
    for (int i = 0; i < 3; ++i)
        m_fill[i] = Placed(this, new QRadioButton(QString::fromUtf16(fills[i].text)), fills[i].id,
                           QRect(7, fills[i].y, 80, 10));
    m_fillColor = Placed(this, new CColorButton, IdFillColor, QRect(90, 118, 60, 14));
    m_fillColor->setText(u"Color..."_qs);
    m_fillPath = Placed(this, new QLineEdit, IdFillPath, QRect(7, 150, 150, 12));
    m_fillBrowse = Placed(this, new QPushButton(u"..."_qs), IdFillBrowse, QRect(160, 149, 20, 14));
    m_placement = Placed(this, new QComboBox, IdPlacement, QRect(90, 134, 67, 60));
    m_placement->addItems({u"Center"_qs, u"Stretch"_qs, u"Tile"_qs});
    Placed(this, new QLabel(u"&Presets: "_qs), uint32_t(-1), QRect(7, 172, 40, 8));
    m_presets = Placed(this, new QComboBox, IdPresets, QRect(50, 170, 107, 60));
    m_presets->setEditable(true);
    // Enter in the edit box must not add a row; a name gets into the list through OnSavePreset
    // once its preset is stored.
    m_presets->setInsertPolicy(QComboBox::NoInsert);
    m_save = Placed(this, new QPushButton(u"&Save"_qs), IdSave, QRect(160, 169, 30, 14));
    m_delete = Placed(this, new QPushButton(u"&Delete"_qs), IdDelete, QRect(193, 169, 30, 14));
    // The label stays hidden and just lends its rectangle to the preview window that OnInitDialog
    // creates.
    auto* placeholder = Placed(this, new QLabel, IdPreviewPlace, QRect(190, 7, 179, 155));
    placeholder->hide();
    Placed(this, new QPushButton(u"&Reset"_qs), IdReset, QRect(7, 193, 50, 14));
    m_ok = Placed(this, new QPushButton(u"OK"_qs), IdOk, QRect(226, 193, 45, 14));
    m_ok->setDefault(true);
    auto* cancel = Placed(this, new QPushButton(u"Cancel"_qs), IdCancel, QRect(275, 193, 45, 14));
    auto* help = Placed(this, new QPushButton(u"&Help"_qs), IdHelp, QRect(324, 193, 45, 14));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { CallHelpHook(HelpIdBase + TemplateId, HelpContext); });
}

void CDlgTQImgMaskFrame::ConnectControls() {
    // Changing the fill kind toggles two radio buttons and so runs this twice; the restarted timer
    // still gives one rendering.
    const auto changed = [this] {
        if (!m_inUpdate)
            RequestPreview();
        UpdateControls();
    };
    connect(m_invert, &QCheckBox::toggled, this, changed);
    connect(m_horizontal, &QSpinBox::valueChanged, this, changed);
    connect(m_vertical, &QSpinBox::valueChanged, this, changed);
    for (QRadioButton* fill : m_fill)
        connect(fill, &QRadioButton::toggled, this, changed);
    connect(m_placement, &QComboBox::currentIndexChanged, this, changed);
    // Typing switches OK on or off but asks for no preview, so half-typed names are not loaded.
    // The text gets into m_options with the next preview request, preset save or OK.
    connect(m_maskPath, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
    connect(m_presets, &QComboBox::editTextChanged, this, [this] { UpdateControls(); });
    // This signal comes from a choice by the user, not from setCurrentIndex. Code that selects a
    // row and wants the preset loaded must call OnSelectPreset itself, as OnInitDialog does.
    connect(m_presets, &QComboBox::textActivated, this, &CDlgTQImgMaskFrame::OnSelectPreset);
    for (CColorButton* button : {m_canvasColor, m_fillColor})
        connect(button, &QPushButton::clicked, this, [this, button] {
            if (PickButtonColor(*button, this))
                RequestPreview();
        });
    // The mask browse and reset buttons have no members, so they are found by the ids
    // CreateControls gave them.
    connect(static_cast<QPushButton*>(CTQWnd::GetDlgItem(this, IdMaskBrowse)), &QPushButton::clicked, this,
            [this] { OnBrowse(true); });
    connect(m_fillBrowse, &QPushButton::clicked, this, [this] { OnBrowse(false); });
    connect(m_save, &QPushButton::clicked, this, &CDlgTQImgMaskFrame::OnSavePreset);
    connect(m_delete, &QPushButton::clicked, this, &CDlgTQImgMaskFrame::OnDeletePreset);
    connect(static_cast<QPushButton*>(CTQWnd::GetDlgItem(this, IdReset)), &QPushButton::clicked, this,
            &CDlgTQImgMaskFrame::OnReset);
}

void CDlgTQImgMaskFrame::SetOptions(const SFrameOptions& options) {
    m_options = options;
    OptionsToControls();
}

QString CDlgTQImgMaskFrame::GetPresetPath(const QString& name) const { return Presets().GetPresetPath(name); }

// Built anew for each use, so it follows the folder in the settings at that moment.
CMaskFramePresets CDlgTQImgMaskFrame::Presets() const {
    const CSettings* settings = AppSettings();
    return CMaskFramePresets(settings ? settings->Data.PresetFolder : QString());
}

void CDlgTQImgMaskFrame::OnInitDialog() {
    CDialogBase::OnInitDialog();
    // Set before the first preset is selected below, because OnSelectPreset starts the preview
    // timer only when this is true.
    m_initialised = true;
    const QWidget* place = CTQWnd::GetDlgItem(this, IdPreviewPlace);
    CTavoraApp* app = TavoraApp();
    CTQImgEngine* engine = app ? &app->GetImgEngine() : nullptr;
    m_preview.CreateAndSubclass(this, engine, IdPreview, place->geometry(), 0);
    m_preview.setObjectName(u"MaskPreview"_qs);
    m_preview.FitToWindow(false);
    m_preview.SetPatternStyle(kPatternStyle);
    m_preview.SetPatternColors(Qt::white, QColorOf(CTavoraApp::GetPatternColor()));
    m_preview.show();
    OptionsToControls();
    FillPresetList();
    // The first preset, if there is one, is loaded over the options given to SetOptions before the
    // dialog opened.
    if (m_presets->count() > 0) {
        m_presets->setCurrentIndex(0);
        OnSelectPreset(m_presets->itemText(0));
    }
    UpdateControls();
}

void CDlgTQImgMaskFrame::OptionsToControls() {
    // Each setter below can signal a change. Without this flag the first one would run
    // ControlsToOptions and overwrite m_options with controls not yet updated: setting the invert
    // box would put the old spaces back before they are shown.
    m_inUpdate = true;
    m_maskPath->setText(m_options.MaskImagePath);
    m_invert->setChecked(m_options.InvertMask);
    m_horizontal->setValue(m_options.HorizontalSpace);
    m_vertical->setValue(m_options.VerticalSpace);
    m_canvasColor->m_clrColor = m_options.CanvasColor;
    m_canvasColor->update();
    // Values out of range go to the nearest button, so a kind of 5 from a preset checks the image
    // fill instead of indexing past the array.
    m_fill[std::clamp(m_options.FillKind, 0, 2)]->setChecked(true);
    m_fillColor->m_clrColor = m_options.FillColor;
    m_fillColor->update();
    m_fillPath->setText(m_options.FillImagePath);
    m_placement->setCurrentIndex(std::clamp(m_options.FillImageMode, 0, 2));
    m_inUpdate = false;
    // The handlers also ran during the updates, with some controls still old; this pass sets the
    // final enabled states.
    UpdateControls();
}

void CDlgTQImgMaskFrame::ControlsToOptions() {
    m_options.MaskImagePath = m_maskPath->text();
    m_options.FillImagePath = m_fillPath->text();
    m_options.InvertMask = m_invert->isChecked();
    m_options.HorizontalSpace = m_horizontal->value();
    m_options.VerticalSpace = m_vertical->value();
    m_options.CanvasColor = m_canvasColor->m_clrColor;
    m_options.FillColor = m_fillColor->m_clrColor;
    m_options.FillKind = m_fill[2]->isChecked() ? SFrameOptions::KindImage
                         : m_fill[1]->isChecked() ? SFrameOptions::KindColor
                                                  : SFrameOptions::KindNone;
    m_options.FillImageMode = m_placement->currentIndex();
    // The files are loaded again by the next blend, so a changed file shows.
    m_options.MaskBitmap.Free();
    m_options.FillBitmap.Free();
}

// Derives the enabled states from the controls alone, not from m_options, so it is right even for
// text not yet taken over.
void CDlgTQImgMaskFrame::UpdateControls() {
    m_ok->setEnabled(!m_maskPath->text().isEmpty());
    m_fillColor->setEnabled(m_fill[1]->isChecked());
    const bool image = m_fill[2]->isChecked();
    m_fillPath->setEnabled(image);
    m_fillBrowse->setEnabled(image);
    m_placement->setEnabled(image);
    const bool named = !m_presets->currentText().isEmpty();
    m_save->setEnabled(named);
    m_delete->setEnabled(named);
}

void CDlgTQImgMaskFrame::RequestPreview() {
    if (!m_initialised)
        return;
    // The options are current as soon as this returns; just the rendering waits. Edits that follow
    // each other within PreviewDelay end in one blend.
    ControlsToOptions();
    m_timer.start(PreviewDelay);
}

void CDlgTQImgMaskFrame::RenderPreview() {
    // Without an allocated source image the preview keeps what it shows.
    if (!m_source || !m_source->IsAllocated())
        return;
    const CWaitCursor wait;
    LBitmap framed = *m_source;
    // The paths are expanded in a copy. Expanding them in m_options would write the present folder
    // into the next saved preset in place of the variable.
    SFrameOptions options = m_options;
    options.MaskImagePath = ExpandedAppText(options.MaskImagePath);
    options.FillImagePath = ExpandedAppText(options.FillImagePath);
    // A blend that fails leaves the copy as it was: the preview shows the image unframed.
    static_cast<void>(AddImageFrame(framed, options));
    m_preview.Load(framed);
    m_preview.FitToWindow(true);
}

void CDlgTQImgMaskFrame::accept() {
    // Typed paths may not have reached m_options yet, so they are read before the test. An empty
    // mask path keeps the dialog open, however accept was called.
    ControlsToOptions();
    if (m_options.MaskImagePath.isEmpty())
        return;
    // A pending tick would otherwise render a preview for a dialog that is closing.
    m_timer.stop();
    CDialogBase::accept();
}

void CDlgTQImgMaskFrame::FillPresetList() {
    m_presets->clear();
    m_presets->addItems(Presets().List());
}

void CDlgTQImgMaskFrame::OnSelectPreset(const QString& name) {
    // Loading goes into a copy, so a preset that throws halfway leaves the options and controls as
    // they were.
    SFrameOptions read = m_options;
    try {
        Presets().Load(name, read);
    } catch (const std::exception& e) {
        TQMessageBox::ShowException(e);
        return;
    }
    m_options = std::move(read);
    // The bitmaps belong to the paths used before; freeing them makes the next blend load the
    // files the preset names.
    m_options.MaskBitmap.Free();
    m_options.FillBitmap.Free();
    OptionsToControls();
    if (m_initialised)
        m_timer.start(0);
}

void CDlgTQImgMaskFrame::OnSavePreset() {
    // Saves what the controls show, including paths typed since the last preview.
    ControlsToOptions();
    const QString name = m_presets->currentText().trimmed();
    if (!CMaskFramePresets::IsValidName(name)) {
        TQMessageBox::Show(LoadTavora4String(kInvalidName), MB_OK | MB_ICONINFORMATION);
        return;
    }
    try {
        Presets().Save(name, m_options);
    } catch (const std::exception& e) {
        TQMessageBox::ShowException(e);
        return;
    }
    // Saving under a listed name keeps its row; the name must match in case too.
    int index = m_presets->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        // The list stays sorted as it was filled.
        index = 0;
        // Stops at the first name not below the new one: "Heart" saved into "Arch", "Oval" passes
        // "Arch", stops at "Oval" and goes in at row 1.
        while (index < m_presets->count() &&
               QString::compare(m_presets->itemText(index), name, Qt::CaseInsensitive) < 0)
            ++index;
        m_presets->insertItem(index, name);
    }
    // Shows the name without loading the preset again, as a row set by code does not activate it.
    m_presets->setCurrentIndex(index);
}

void CDlgTQImgMaskFrame::OnDeletePreset() {
    const QString name = m_presets->currentText();
    if (TQMessageBox::Show(LoadTavora4String(kAskDelete), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (!Presets().Delete(name))
        return;
    const int index = m_presets->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A typed name can belong to a deleted preset that the list did not hold; there is no row to
    // remove then.
    if (index < 0)
        return;
    m_presets->removeItem(index);
    if (m_presets->count() == 0) {
        m_presets->setCurrentIndex(-1);
        // The edit box of an editable combo box can keep its text without a row. Emptying it also
        // switches Save and Delete off through editTextChanged.
        m_presets->setEditText(QString());
        return;
    }
    // The following name moves up into the removed row, or the new last one is taken: removing row
    // 2 of 3 selects min(2, 1) = 1. The options stay as they are, since this loads no preset.
    m_presets->setCurrentIndex(std::min(index, m_presets->count() - 1));
}

void CDlgTQImgMaskFrame::OnReset() {
    // Default options also empty both paths, so OK stays off until a mask is named again.
    m_options = SFrameOptions();
    OptionsToControls();
    RequestPreview();
}

QString CDlgTQImgMaskFrame::BitmapsFolder() {
    const CTavoraApp* app = TavoraApp();
    CTQVarParser* parser = app ? app->GetVarParser() : nullptr;
    QString folder = parser ? parser->GetVarText(u"Application.Bitmaps"_qs, u"#REF"_qs) : u"#REF"_qs;
    // Trailing slashes go because OnBrowse compares with the folder name plus one slash: "/pics//"
    // becomes "/pics". A lone "/" is kept.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

void CDlgTQImgMaskFrame::OnBrowse(bool mask) {
    QLineEdit* box = mask ? m_maskPath : m_fillPath;
    const QString current = ExpandedAppText(box->text());
    const QString bitmaps = BitmapsFolder();
    // Browsing starts at the file already named, or in the bitmaps folder when the box is empty.
    // The preview setting is stored for the fill image but not for the mask.
    QString chosen = ChooseFile(current, current.isEmpty() ? bitmaps : QFileInfo(current).path(), !mask);
    if (chosen.isEmpty())
        return;
    // Inside the bitmaps folder the path keeps the variable, so that the preset stays valid
    // when that folder moves. Only a whole folder name matches: "/b" is not in "/bx".
    const QString folder = QFileInfo(chosen).path();
    // With the folder "/data/bmp", "/data/bmp/a/m.png" becomes "{Application.Bitmaps}/a/m.png";
    // the slash after the folder stays in the kept part. RenderPreview expands the variable again.
    if (folder == bitmaps || folder.startsWith(bitmaps + u'/'))
        chosen = kBitmapsVariable.toString() + chosen.mid(bitmaps.size());
    box->setText(chosen);
    RequestPreview();
}

// Returns the chosen path, or an empty string on Cancel, in which case the preview setting is not
// stored either.
QString CDlgTQImgMaskFrame::ChooseFile(const QString& start, const QString& startFolder, bool storePreview) {
    CTavoraApp* app = TavoraApp();
    CTQImgEngine* engine = app ? &app->GetImgEngine() : nullptr;
    CSettings* settings = AppSettings();
    CDlgTQImgFile dialog(engine, false, true, this);
    dialog.SetPreviewEnabled(!settings || settings->Data.FileDialogPreview != 0);
    if (!startFolder.isEmpty())
        dialog.setDirectory(startFolder);
    if (!start.isEmpty())
        dialog.selectFile(start);
    // DoModal is needed here: files picked in the visual browser close the dialog as rejected, and
    // exec would report that as a cancel.
    if (dialog.DoModal() != QDialog::Accepted)
        return QString();
    if (storePreview && settings)
        settings->Data.FileDialogPreview = dialog.IsPreviewEnabled() ? 1 : 0;
    return dialog.GetPathName();
}
