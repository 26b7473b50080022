/*
 * Shows a source file and the file already at its target side by side, and lets the user rename,
 * delete, skip or go on. OnInitDialog fills the controls from the dialog's own copy of the pair.
 * Applying a target name or deleting the source changes disk and database at once, while applying
 * a source name changes only the pair. UpdateControls then reads both files again and sets every
 * marker and button from what it finds. The buttons end the dialog through CloseWith, and DoModal
 * turns the result together with m_nAction into the answer.
 */
#include "document/DlgFileProcessor.h"

#include "DialogLayout.h"
#include "Locale.h"
#include "QDLLogfile.h"
#include "TQFileFunctions.h"
#include "TQFileLinks.h"
#include "TQFileSystemAccessor.h"
#include "TQFormat.h"
#include "TQMessageBox.h"
#include "TQWinEngine.h"
#include "TQWnd.h"
#include "WaitCursor.h"
#include "document/FileProcessor.h"
#include "foundation/BitmapControl.h"
#include "res/Tavora4Pictures.h"
#include "res/Tavora4Strings.h"
#include "shell/IdleLock.h"
#include "shell/TavoraApp.h"
#include "shell/Settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

namespace {

constexpr char16_t Source[] = u"DlgFileProcessor";
constexpr uint32_t Success = 10001;
constexpr uint32_t FileSystemHelp = 18;
constexpr uint32_t DatabaseHelp = 19;
constexpr uint32_t TextCopy = 134;
constexpr uint32_t TextCopyAll = 135;
constexpr uint32_t TextMove = 136;
constexpr uint32_t TextMoveAll = 137;
// Ask uses each of these numbers twice, as the id of the text and as the help context of the box.
constexpr uint32_t AskDelete = 140;
constexpr uint32_t AskDiscardSource = 150;
constexpr uint32_t AskDiscardTarget = 151;
constexpr uint32_t AskUseTakenName = 152;
constexpr uint32_t TellNameTaken = 153;
constexpr uint32_t AskDeleteReadOnly = 66;
constexpr uint32_t TellCannotDelete = 65;

// Empty until SetRunner fills it. As a local static it is built on first use, so it can be set at
// any time during start-up.
CDlgFileProcessor::Runner& RunnerSeam() {
    static CDlgFileProcessor::Runner runner;
    return runner;
}

CDlgFileProcessor::ImageViewer& ViewerSeam() {
    static CDlgFileProcessor::ImageViewer viewer;
    return viewer;
}

CQDLLogfile* Log() {
    return CTavoraApp::GetLogFile();
}

QLabel* MakeLabel(const QString& text = QString()) {
    return new QLabel(text);
}

QLabel* MakeMarker(uint32_t picture) {
    auto* marker = new QLabel;
    marker->setPixmap(DifferenceMarker(picture));
    marker->hide();
    return marker;
}

// The cast has to come before the shift, because shifting a 32-bit value by 32 is undefined. A
// high part of 1 and a low part of 0 give 4294967296.
uint64_t SizeOf(const STQFindData& info) {
    return (uint64_t(info.SizeHigh) << 32) | info.SizeLow;
}

// Joins both halves of the write time, so that the later of two times is simply the greater
// number.
uint64_t TicksOf(const STQFindData& info) {
    return (uint64_t(info.Write.High) << 32) | info.Write.Low;
}

// Shows the marker of the side with the greater value; equal values show neither.
void MarkGreater(uint64_t source, uint64_t target, QLabel* sourceMarker, QLabel* targetMarker) {
    sourceMarker->setVisible(source > target);
    targetMarker->setVisible(target > source);
}

} // namespace

// Returns the previous runner, so a caller can put it back when done.
CDlgFileProcessor::Runner CDlgFileProcessor::SetRunner(Runner runner) {
    return std::exchange(RunnerSeam(), std::move(runner));
}

CDlgFileProcessor::ImageViewer CDlgFileProcessor::SetImageViewer(ImageViewer viewer) {
    return std::exchange(ViewerSeam(), std::move(viewer));
}

// Until this has run, the conflict dialog's creator does not make this class.
void CDlgFileProcessor::Install() {
    IFileConflictDialog::Creator::Set(
        [](const SFileConflictRequest& request) { return std::make_unique<CDlgFileProcessor>(request); });
}

// An index past the pairs throws std::out_of_range. The engine may be null; Exists then answers
// false for every file.
CDlgFileProcessor::CDlgFileProcessor(const std::vector<SFPFilePair>& pairs, size_t current, CTQWinEngine* engine,
                                     bool copy, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_Pair(pairs.at(current)), m_bCopy(copy), m_pEngine(engine) {
    setWindowTitle(QStringLiteral("File already exists in the target folder"));
    CreateControls();
}

// The two flags are set after the controls exist but before OnInitDialog runs, which reads the
// first and, through UpdateControls, applies the second. The request's pairs pointer must not be
// null.
CDlgFileProcessor::CDlgFileProcessor(const SFileConflictRequest& request)
    : CDlgFileProcessor(*request.Pairs, request.Current, request.Engine, request.Copy, request.Parent) {
    m_nKeepProperties = request.KeepData ? 1 : 0;
    m_bNoRename = !request.RenameEnabled;
}

CDlgFileProcessor::~CDlgFileProcessor() = default;

// Connect comes last because it needs the controls that the three methods before it create.
void CDlgFileProcessor::CreateControls() {
    using namespace DialogLayout;
    SizeDialog(this, 432, 265);
    QFont font(QStringLiteral("MS Shell Dlg 2"));
    font.setPointSize(8);
    setFont(font);
    PlaceControl(this, MakeLabel(QStringLiteral("Source: ")), -1, QRect(8, 4, 36, 8));
    m_sourcePath = MakeLabel();
    PlaceControl(this, m_sourcePath, IdSourcePath, QRect(48, 4, 232, 8));
    PlaceControl(this, MakeLabel(QStringLiteral("Target: ")), -1, QRect(8, 16, 36, 8));
    m_targetPath = MakeLabel();
    PlaceControl(this, m_targetPath, IdTargetPath, QRect(48, 16, 232, 8));
    m_identical = MakeLabel(QStringLiteral("Files are binary identical"));
    m_identical->setAlignment(Qt::AlignCenter);
    m_identical->hide();
    m_identical->setEnabled(false);
    PlaceControl(this, m_identical, IdIdentical, QRect(284, 4, 139, 20));
    CreateSourceSide();
    CreateTargetSide();
    CreateButtons();
    Connect();
}

void CDlgFileProcessor::CreateSourceSide() {
    using namespace DialogLayout;
    PlaceControl(this, new QGroupBox(QStringLiteral(" Source: ")), IdSourceGroup, QRect(8, 32, 204, 188));
    m_sourcePicture = new CBitmapControl(m_pEngine);
    PlaceControl(this, m_sourcePicture, IdSourcePicture, QRect(16, 44, 104, 104));
    PlaceControl(this, MakeLabel(QStringLiteral("Dimensions:")), -1, QRect(128, 44, 60, 8));
    m_sourceSize = MakeLabel(QStringLiteral("?"));
    PlaceControl(this, m_sourceSize, IdSourceSize, QRect(128, 54, 80, 24));
    PlaceControl(this, MakeLabel(QStringLiteral("Last modified:")), -1, QRect(128, 82, 60, 8));
    m_sourceTime = MakeLabel(QStringLiteral("?"));
    PlaceControl(this, m_sourceTime, IdSourceTime, QRect(128, 94, 80, 8));
    PlaceControl(this, MakeLabel(QStringLiteral("Difference Indicators:  ")), -1, QRect(128, 124, 76, 8));
    // The three markers keep fixed places. MakeMarker hides them, and each is shown only on the
    // side that has the greater value.
    m_sourceLarger = MakeMarker(LargerPicture);
    PlaceControl(this, m_sourceLarger, IdSourceLarger, QRect(128, 136, 11, 10));
    m_sourceMorePixels = MakeMarker(MorePixelsPicture);
    PlaceControl(this, m_sourceMorePixels, IdSourceMorePixels, QRect(144, 136, 11, 10));
    m_sourceNewer = MakeMarker(NewerPicture);
    PlaceControl(this, m_sourceNewer, IdSourceNewer, QRect(160, 136, 11, 10));
    PlaceControl(this, MakeLabel(QStringLiteral("Enter new file name here:")), -1, QRect(16, 156, 132, 8));
    m_sourceName = new QLineEdit;
    PlaceControl(this, m_sourceName, IdSourceName, QRect(16, 168, 132, 14));
    m_applySource = new QPushButton(QStringLiteral("A&pply"));
    PlaceControl(this, m_applySource, IdApplySource, QRect(156, 168, 48, 14));
    m_deleteSource = new QPushButton(QStringLiteral("De&lete"));
    PlaceControl(this, m_deleteSource, IdDeleteSource, QRect(156, 188, 48, 14));
    m_uniqueSource = new QPushButton(QStringLiteral("Make Uni&que"));
    PlaceControl(this, m_uniqueSource, IdUniqueSource, QRect(16, 196, 60, 14));
    m_sourceUnused = MakeLabel(QStringLiteral("(Unused file name)"));
    PlaceControl(this, m_sourceUnused, IdSourceUnused, QRect(16, 184, 100, 8));
}

// Laid out like the source side, but without a delete button.
void CDlgFileProcessor::CreateTargetSide() {
    using namespace DialogLayout;
    PlaceControl(this, new QGroupBox(QStringLiteral(" Target: ")), -1, QRect(216, 32, 208, 188));
    m_targetPicture = new CBitmapControl(m_pEngine);
    PlaceControl(this, m_targetPicture, IdTargetPicture, QRect(224, 44, 104, 104));
    PlaceControl(this, MakeLabel(QStringLiteral("Dimensions:")), -1, QRect(336, 44, 60, 8));
    m_targetSize = MakeLabel(QStringLiteral("?"));
    PlaceControl(this, m_targetSize, IdTargetSize, QRect(336, 56, 80, 20));
    PlaceControl(this, MakeLabel(QStringLiteral("Last modified:")), -1, QRect(336, 84, 60, 8));
    m_targetTime = MakeLabel(QStringLiteral("?"));
    PlaceControl(this, m_targetTime, IdTargetTime, QRect(336, 96, 80, 8));
    PlaceControl(this, MakeLabel(QStringLiteral("Difference Indicators:  ")), -1, QRect(336, 124, 80, 8));
    m_targetLarger = MakeMarker(LargerPicture);
    PlaceControl(this, m_targetLarger, IdTargetLarger, QRect(336, 136, 11, 10));
    m_targetMorePixels = MakeMarker(MorePixelsPicture);
    PlaceControl(this, m_targetMorePixels, IdTargetMorePixels, QRect(352, 136, 11, 10));
    m_targetNewer = MakeMarker(NewerPicture);
    PlaceControl(this, m_targetNewer, IdTargetNewer, QRect(368, 136, 11, 10));
    PlaceControl(this, MakeLabel(QStringLiteral("Enter new file name here:")), -1, QRect(224, 156, 132, 8));
    m_targetName = new QLineEdit;
    PlaceControl(this, m_targetName, IdTargetName, QRect(224, 168, 136, 14));
    m_applyTarget = new QPushButton(QStringLiteral("Appl&y"));
    PlaceControl(this, m_applyTarget, IdApplyTarget, QRect(368, 168, 48, 14));
    m_targetUnused = MakeLabel(QStringLiteral("(Unused file name)"));
    PlaceControl(this, m_targetUnused, IdTargetUnused, QRect(224, 184, 100, 8));
    m_uniqueTarget = new QPushButton(QStringLiteral("Make Uni&que"));
    PlaceControl(this, m_uniqueTarget, IdUniqueTarget, QRect(224, 196, 60, 14));
}

void CDlgFileProcessor::CreateButtons() {
    using namespace DialogLayout;
    // This text and the one of the next button are replaced in OnInitDialog, which knows by then
    // whether files are copied or moved.
    m_proceed = new QPushButton(QStringLiteral("&Move"));
    m_proceed->setDefault(true);
    PlaceControl(this, m_proceed, IdProceed, QRect(8, 228, 48, 14));
    m_proceedAll = new QPushButton(QStringLiteral("Mo&ve All"));
    PlaceControl(this, m_proceedAll, IdProceedAll, QRect(60, 228, 48, 14));
    m_skip = new QPushButton(QStringLiteral("&Skip"));
    PlaceControl(this, m_skip, IdSkip, QRect(124, 228, 48, 14));
    m_viewImages = new QPushButton(QStringLiteral("V&iew Images..."));
    PlaceControl(this, m_viewImages, IdViewImages, QRect(180, 228, 68, 14));
    m_keep = new QCheckBox(QStringLiteral("&Keep properties of existing image"));
    PlaceControl(this, m_keep, IdKeep, QRect(8, 248, 124, 10));
    m_cancel = new QPushButton(QStringLiteral("&Cancel"));
    PlaceControl(this, m_cancel, IdCancel, QRect(320, 244, 48, 14));
    m_help = new QPushButton(QStringLiteral("&Help"));
    PlaceControl(this, m_help, IdHelp, QRect(376, 244, 48, 14));
}

void CDlgFileProcessor::Connect() {
    connect(m_proceed, &QPushButton::clicked, this, &CDlgFileProcessor::OnProceed);
    connect(m_proceedAll, &QPushButton::clicked, this, &CDlgFileProcessor::OnProceedAll);
    connect(m_skip, &QPushButton::clicked, this, &CDlgFileProcessor::OnSkip);
    connect(m_applySource, &QPushButton::clicked, this, &CDlgFileProcessor::OnApplySource);
    connect(m_applyTarget, &QPushButton::clicked, this, &CDlgFileProcessor::OnApplyTarget);
    // The modifiers are read at the moment of the click; holding Ctrl skips the first question.
    connect(m_deleteSource, &QPushButton::clicked, this, [this] {
        OnDeleteSource((CTavoraApp::QueryModifiers() & Qt::ControlModifier) != 0);
    });
    connect(m_uniqueSource, &QPushButton::clicked, this, [this] { OnMakeUnique(true); });
    connect(m_uniqueTarget, &QPushButton::clicked, this, [this] { OnMakeUnique(false); });
    connect(m_viewImages, &QPushButton::clicked, this, &CDlgFileProcessor::OnViewImages);
    // The clicked signal comes only from the user and not from setChecked, so OnInitDialog sets
    // KeepData itself.
    connect(m_keep, &QCheckBox::clicked, this, [this](bool checked) { m_Pair.KeepData = checked ? 1 : 0; });
    // Emitted for each keystroke but also for setText, which is why code that sets several things
    // at once blocks the signal.
    connect(m_sourceName, &QLineEdit::textChanged, this, &CDlgFileProcessor::UpdateControls);
    connect(m_targetName, &QLineEdit::textChanged, this, &CDlgFileProcessor::UpdateControls);
    connect(m_cancel, &QPushButton::clicked, this, [this] { CloseWith(IDCANCEL); });
    connect(m_help, &QPushButton::clicked, this,
            [this] { CallHelpHook(HelpIdBase + GetTemplateId(), HelpContext); });
}

void CDlgFileProcessor::OnInitDialog() {
    CDialogBase::OnInitDialog();
    m_brMarker = QBrush(QColor(255, 0, 0));
    QPalette marker = m_identical->palette();
    marker.setBrush(QPalette::Window, m_brMarker);
    marker.setColor(QPalette::WindowText, Qt::white);
    m_identical->setPalette(marker);
    // A label does not paint its background by default, so without this the red brush would not
    // show.
    m_identical->setAutoFillBackground(true);
    m_Pair.KeepData = m_nKeepProperties == 1 ? 1 : 0;
    m_proceed->setText(LoadTavora4String(m_bCopy ? TextCopy : TextMove));
    m_proceedAll->setText(LoadTavora4String(m_bCopy ? TextCopyAll : TextMoveAll));
    m_sourcePath->setText(m_Pair.GetSourcePath());
    m_targetPath->setText(m_Pair.GetTargetPath());
    m_applySource->setEnabled(false);
    m_applyTarget->setEnabled(false);
    m_identical->hide();
    MarkIdentical();
    {
        // With signals on, the first setText would run UpdateControls before the other name and
        // the pictures are in place.
        const QSignalBlocker sourceBlock(m_sourceName);
        const QSignalBlocker targetBlock(m_targetName);
        m_sourceName->setText(m_Pair.Source.URI.FileName());
        m_targetName->setText(m_Pair.Target.URI.FileName());
    }
    // The pictures come before UpdateControls, which reads their pixel sizes.
    m_sourcePicture->LoadImage(m_Pair.GetSourcePath(), m_Pair.Source.OID);
    m_targetPicture->LoadImage(m_Pair.GetTargetPath(), m_Pair.Target.OID);
    UpdateControls();
    m_keep->setChecked(m_nKeepProperties == 1);
}

// Judges by the CRC and size in the two files' records, and both have to agree. When either file
// has no record, or its record cannot be read, the label stays hidden.
void CDlgFileProcessor::MarkIdentical() {
    if (!m_pEngine || m_Pair.Source.OID == 0 || m_Pair.Target.OID == 0)
        return;
    CTQCatFile source;
    CTQCatFile target;
    if (m_pEngine->GetFile(m_Pair.Source.OID, source) != Success ||
        m_pEngine->GetFile(m_Pair.Target.OID, target) != Success)
        return;
    if (source.Properties().CRC == target.Properties().CRC && source.Properties().FileSize == target.Properties().FileSize) {
        m_identical->show();
        m_identical->setEnabled(true);
    }
}

// An installed runner takes the place of the modal loop and its result is passed on as it is. From
// exec only IDOK and IDYES get through; any other way of closing counts as cancel.
int CDlgFileProcessor::Run() {
    if (const Runner& runner = RunnerSeam())
        return runner(*this);
    const int result = exec();
    return result == IDOK || result == IDYES ? result : IDCANCEL;
}

IFileConflictDialog::EAnswer CDlgFileProcessor::DoModal() {
    switch (Run()) {
    case IDYES:
        return ProceedAll;
    case IDOK:
        // IDOK alone does not tell what happened: skipping and deleting the source also close with
        // it, and m_nAction sets them apart.
        if (m_nAction == SFPFilePair::FPS_SKIPPED)
            return Skip;
        if (m_nAction == SFPFilePair::FPS_SOURCEDELETED)
            return SourceDeleted;
        return Proceed;
    default:
        return Cancel;
    }
}

QWidget* CDlgFileProcessor::Control(int32_t id) const {
    return CTQWnd::GetDlgItem(this, uint32_t(id));
}

// Returns false and leaves both labels as they are when the file's data cannot be read, so the
// caller chooses what to show instead.
bool CDlgFileProcessor::ShowFileInfo(const CTQURI& file, const CBitmapControl& picture, QLabel* size,
                                     QLabel* time) {
    STQFindData info;
    if (!m_pEngine || !m_pEngine->FileSys().GetFileInformation(file, info))
        return false;
    const CLocale locale;
    // Whole kilobytes, rounded down: 2047 bytes show as 1 KB and 1023 bytes as 0 KB.
    const QString kilobytes = locale.FormatNumber(uint64_t(SizeOf(info) / 1024));
    QSize pixels;
    // The pixel size is known only once the control has an image; until then the label has just
    // the file size.
    if (picture.GetImageInfo(pixels))
        size->setText(TQFormat(u"%lux%lu\n%s KB", uint32_t(pixels.width()), uint32_t(pixels.height()), kilobytes));
    else
        size->setText(TQFormat(u"%s KB", kilobytes));
    const STQFileTime modified{TicksOf(info)};
    time->setText(TQFormat(u"%s %s", locale.FormatDate(modified, DATE_SHORTDATE), locale.FormatTime(modified)));
    return true;
}

// Runs after every change and on each edit of a name. It starts from hidden markers, since the
// methods that show them do nothing when one side is not known.
void CDlgFileProcessor::UpdateControls() {
    for (QLabel* marker : {m_sourceNewer, m_sourceLarger, m_sourceMorePixels, m_targetNewer, m_targetLarger,
                           m_targetMorePixels})
        marker->hide();
    if (!ShowFileInfo(m_Pair.Source.URI, *m_sourcePicture, m_sourceSize, m_sourceTime)) {
        m_sourceSize->setText(QStringLiteral("?"));
        m_sourceTime->setText(QStringLiteral("?"));
    }
    if (!ShowFileInfo(m_Pair.Target.URI, *m_targetPicture, m_targetSize, m_targetTime)) {
        m_targetSize->clear();
        m_targetTime->clear();
    }
    const bool sourceExists = Exists(m_Pair.Source.URI);
    const bool targetExists = Exists(m_Pair.Target.URI);
    ShowMarkers(sourceExists && targetExists);
    const QString sourceText = m_sourceName->text();
    const QString targetText = m_targetName->text();
    // Nothing to apply while the box holds the file's present name or something that is not a
    // plain file name.
    m_applySource->setEnabled(CFileProcessor::IsPlainName(sourceText) && sourceText != m_Pair.Source.URI.FileName());
    m_applyTarget->setEnabled(CFileProcessor::IsPlainName(targetText) && targetText != m_Pair.Target.URI.FileName());
    // A source name counts as unused only when it is free in the target folder and in the source's
    // own folder; a target name is looked up in the target folder alone.
    m_sourceUnused->setVisible(CFileProcessor::IsPlainName(sourceText) && !Exists(InTargetFolder(sourceText)) &&
                               !Exists(CTQURI(m_Pair.Source.URI.Path() + sourceText, false)));
    m_targetUnused->setVisible(CFileProcessor::IsPlainName(targetText) && !Exists(InTargetFolder(targetText)));
    // Deleting the source is offered only for a move.
    m_deleteSource->setVisible(!m_bCopy);
    m_deleteSource->setEnabled(!m_bCopy && !targetText.isEmpty());
    if (targetExists) {
        // The target can change while the dialog is open, so its picture may still have to be
        // loaded. The information is then shown again, because the first time it lacked the pixel
        // size.
        if (!m_targetPicture->HasImage() && m_targetPicture->LoadImage(m_Pair.GetTargetPath(), m_Pair.Target.OID))
            ShowFileInfo(m_Pair.Target.URI, *m_targetPicture, m_targetSize, m_targetTime);
        m_targetName->setEnabled(true);
    } else {
        // With no file at the target there is nothing to rename, so its box and button are
        // switched off.
        m_targetPicture->Clear();
        m_targetName->setEnabled(false);
        m_applyTarget->setEnabled(false);
    }
    // Has to follow the loading or clearing of the target picture above, whose size it compares.
    ShowPixelMarkers();
    // Stays last: the lines above enable some of the controls that this switches off.
    ApplyNoRename();
}

// The engine is used without a check of its own, as Exists never answers true without one and
// bothExist is then false. The button for viewing needs both files and an installed viewer.
void CDlgFileProcessor::ShowMarkers(bool bothExist) {
    const bool viewer = bothExist && ViewerSeam() != nullptr;
    m_viewImages->setEnabled(viewer);
    m_viewImages->setVisible(viewer);
    STQFindData source;
    STQFindData target;
    if (!bothExist || !m_pEngine->FileSys().GetFileInformation(m_Pair.Source.URI, source) ||
        !m_pEngine->FileSys().GetFileInformation(m_Pair.Target.URI, target))
        return;
    MarkGreater(TicksOf(source), TicksOf(target), m_sourceNewer, m_targetNewer);
    MarkGreater(SizeOf(source), SizeOf(target), m_sourceLarger, m_targetLarger);
}

// Compares the number of pixels and not the sides: 4000 by 3000 and 6000 by 2000 both make
// 12000000, so neither side is marked. The factors are widened first, so that a large product does
// not overflow an int.
void CDlgFileProcessor::ShowPixelMarkers() {
    QSize source;
    QSize target;
    if (!m_sourcePicture->GetImageInfo(source) || !m_targetPicture->GetImageInfo(target))
        return;
    MarkGreater(uint64_t(source.width()) * uint64_t(source.height()),
                uint64_t(target.width()) * uint64_t(target.height()), m_sourceMorePixels, m_targetMorePixels);
}

// The delete button is switched off along with the renaming controls.
void CDlgFileProcessor::ApplyNoRename() {
    if (!m_bNoRename)
        return;
    for (QWidget* control : std::initializer_list<QWidget*>{m_sourceName, m_targetName, m_applySource, m_applyTarget,
                                                            m_uniqueSource, m_uniqueTarget, m_deleteSource})
        control->setEnabled(false);
}

// Asks before names that were typed but not applied are lost. On a refusal it puts the focus into
// the box concerned and the dialog stays open.
bool CDlgFileProcessor::ValidateNames() {
    const QString sourceText = m_sourceName->text();
    // Once a source name has been applied, the box shows the target's new name, so a match with
    // either file means that nothing is pending.
    if (sourceText != m_Pair.Source.URI.FileName() && sourceText != m_Pair.Target.URI.FileName() &&
        Ask(AskDiscardSource, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        m_sourceName->setFocus();
        return false;
    }
    // If the target no longer exists its box is disabled, and text left in it does not count.
    if (m_targetName->text() != m_Pair.Target.URI.FileName() && Exists(m_Pair.Target.URI) &&
        Ask(AskDiscardTarget, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        m_targetName->setFocus();
        return false;
    }
    return true;
}

// IDOK settles this pair only, while OnProceedAll closes with IDYES, which DoModal reports as
// ProceedAll.
void CDlgFileProcessor::OnProceed() {
    if (ValidateNames())
        CloseWith(IDOK);
}

void CDlgFileProcessor::OnProceedAll() {
    if (ValidateNames())
        CloseWith(IDYES);
}

// Does not look at typed names, since this pair is left alone.
void CDlgFileProcessor::OnSkip() {
    m_nAction = SFPFilePair::FPS_SKIPPED;
    CloseWith(IDOK);
}

// The state of the check box is saved before done ends the dialog, whichever button closes it.
void CDlgFileProcessor::CloseWith(int result) {
    m_nKeepProperties = m_keep->isChecked() ? 1 : 0;
    done(result);
}

// A dot anywhere counts as an extension: "scan.v2" stays as it is, while "scan" gets the extension
// of the file.
QString CDlgFileProcessor::WithExtension(const QString& name, const CTQURI& file) {
    return name.contains(u'.') ? name : name + file.ExtPart();
}

CTQURI CDlgFileProcessor::InTargetFolder(const QString& name) const {
    return CTQURI(m_Pair.Target.URI.Path() + name, false);
}

// Without an engine the answer is false, so false does not prove that the name is free.
bool CDlgFileProcessor::Exists(const CTQURI& file) const {
    return m_pEngine && m_pEngine->FileSys().FileExists(file);
}

// Gives 0 when any step fails: no engine, no data for the medium, an unknown folder or an unknown
// file. The folder is looked up by its path together with the label and serial of its medium.
uint32_t CDlgFileProcessor::LookupOid(const CTQURI& file) const {
    const CTQURI folder(file.URIPath(), true);
    QString label;
    QString serial;
    if (!m_pEngine || !m_pEngine->FileSys().GetFolderMediaInfo(folder, label, serial))
        return 0;
    const uint32_t folderOid = m_pEngine->LookupFolder(folder, label, serial);
    return folderOid != 0 ? m_pEngine->LookupFile(file.FileName(), folderOid) : 0;
}

// Points the pair at a new name in the target folder. The source file keeps its name on disk; only
// the target URI and the NameChanged flag record the choice.
void CDlgFileProcessor::OnApplySource() {
    const QString name = WithExtension(m_sourceName->text(), m_Pair.Source.URI);
    if (!CFileProcessor::IsPlainName(name))
        return;
    const CTQURI candidate = InTargetFolder(name);
    // A taken name is allowed after a question, and the file that has it then becomes the new
    // target. On a refusal the box goes back to the source's name.
    if (Exists(candidate) && Ask(AskUseTakenName, MB_YESNO | MB_ICONWARNING) != IDYES) {
        m_sourceName->setText(m_Pair.Source.URI.FileName());
        return;
    }
    {
        // Both boxes change before the pair does; with signals on, UpdateControls would compare
        // the new names with the old target.
        const QSignalBlocker sourceBlock(m_sourceName);
        const QSignalBlocker targetBlock(m_targetName);
        m_sourceName->setText(name);
        m_targetName->setText(name);
    }
    m_Pair.Target.URI = candidate;
    m_Pair.NameChanged = 1;
    // The OID has to follow the URI, or it would still name the record of the former target. It is
    // 0 when the new name has no record.
    m_Pair.Target.OID = LookupOid(candidate);
    if (Exists(candidate))
        m_targetPicture->LoadImage(m_Pair.GetTargetPath(), m_Pair.Target.OID);
    else
        m_targetPicture->Clear();
    m_targetPath->setText(m_Pair.GetTargetPath());
    UpdateControls();
}

// Renames the existing target on disk, which frees its old name for the source. The pair's target
// URI keeps the old name, since the source is to go there, and the box is reset from it when the
// renaming fails.
void CDlgFileProcessor::OnApplyTarget() {
    const QString name = WithExtension(m_targetName->text(), m_Pair.Target.URI);
    if (!CFileProcessor::IsPlainName(name) || !m_pEngine)
        return;
    const CTQURI candidate = InTargetFolder(name);
    // Unlike a source name, a taken name is refused outright, because a real file would have to
    // move onto it.
    if (Exists(candidate)) {
        Ask(TellNameTaken, MB_OK | MB_ICONWARNING);
        m_targetName->setText(m_Pair.Target.URI.FileName());
        return;
    }
    if (!RenameTarget(candidate)) {
        m_targetName->setText(m_Pair.Target.URI.FileName());
        return;
    }
    // No record is left at the old name: the copy that goes there gets its own.
    m_Pair.Target.OID = 0;
    {
        const QSignalBlocker block(m_targetName);
        m_targetName->setText(name);
    }
    // The old name has no file any more, so UpdateControls finds no target and disables its name
    // box.
    m_targetPicture->Clear();
    UpdateControls();
}

// Moves the file first and renames its record second. A target without a record, with OID 0, needs
// only the move.
bool CDlgFileProcessor::RenameTarget(const CTQURI& candidate) {
    CTQFileSystemAccessor& files = m_pEngine->FileSys();
    const CTQURI target = m_Pair.Target.URI;
    uint32_t code = files.MoveFileW(target, candidate, true);
    if (code != Success) {
        LogError(code, __LINE__);
        ShowError(code, FileSystemHelp);
        return false;
    }
    if (m_Pair.Target.OID != 0) {
        code = m_pEngine->RenameFile(m_Pair.Target.OID, candidate.FileName());
        if (code != Success) {
            LogError(code, __LINE__);
            // The record still has the old name, so the file is sent back to it to keep disk and
            // database in agreement.
            files.MoveFileW(candidate, target, true);
            ShowError(code, DatabaseHelp);
            return false;
        }
    }
    // Comes after the file and its record are both renamed. A failure with a buddy is logged but
    // does not undo the target's new name.
    RenameTargetBuddies(candidate);
    return true;
}

// Takes along files that share the target's name under a linked extension: when a.jpg becomes
// b.jpg and xmp is linked to it, a.xmp becomes b.xmp. Nothing happens without the application, its
// links or a buddy for this extension.
void CDlgFileProcessor::RenameTargetBuddies(const CTQURI& newTarget) {
    CTavoraApp* app = TavoraApp();
    CTQFileLinks* links = app ? app->GetFileLinks() : nullptr;
    std::vector<CTQFileLinks::SBuddy> buddies;
    const CTQURI& target = m_Pair.Target.URI;
    if (!links || !links->GetBuddies(target.ExtPart().toUpper(), buddies))
        return;
    CTQFileSystemAccessor& files = m_pEngine->FileSys();
    for (const CTQFileLinks::SBuddy& buddy : buddies) {
        const QString extension = CFileProcessor::BuddyExtension(target.ExtPart(), buddy.Extension);
        const CTQURI oldBuddy(target.Path() + target.NamePart() + extension, false);
        if (!files.FileExists(oldBuddy))
            continue;
        const CTQURI newBuddy(newTarget.Path() + newTarget.NamePart() + extension, false);
        // Zero for a buddy without a record, in which case only its file is moved.
        const uint32_t oid = LookupOid(oldBuddy);
        // A file already under the new name is never replaced: the buddy keeps its name.
        uint32_t code = files.MoveFileW(oldBuddy, newBuddy, true);
        if (code != Success) {
            LogError(code, __LINE__);
            continue;
        }
        // Each buddy stands alone: if its record cannot be renamed, just this file is moved back
        // and the loop goes on with the next.
        if (oid != 0 && (code = m_pEngine->RenameFile(oid, newBuddy.FileName())) != Success) {
            LogError(code, __LINE__);
            files.MoveFileW(newBuddy, oldBuddy, true);
        }
    }
}

// Finds a free name and applies it at once. When "a.jpg" and "a-0001.jpg" are taken, "a.jpg"
// becomes "a-0002.jpg". If all numbers up to LastUniqueNumber are used, nothing changes.
void CDlgFileProcessor::OnMakeUnique(bool source) {
    const CWaitCursor wait;
    QLineEdit* box = source ? m_sourceName : m_targetName;
    const QString text = box->text();
    // Splits at the last dot, so the number goes before the extension: "a.b.jpg" is tried as
    // "a.b-0001.jpg".
    const qsizetype point = text.lastIndexOf(u'.');
    const QString name = point < 0 ? text : text.left(point);
    const QString extension = point < 0 ? QString() : text.mid(point);
    QString found;
    // The target folder is searched for either side, because an applied source name is also a name
    // in that folder. A name that is already free is taken unchanged.
    if (!Exists(InTargetFolder(text))) {
        found = text;
    } else {
        for (int i = 1; i <= LastUniqueNumber && found.isEmpty(); ++i) {
            const QString candidate = TQFormat(u"%s-%04d%s", name, i, extension);
            if (!Exists(InTargetFolder(candidate)))
                found = candidate;
        }
    }
    if (found.isEmpty())
        return;
    // This runs UpdateControls through textChanged and may enable the Apply button, so the button
    // is disabled only afterwards.
    box->setText(found);
    (source ? m_applySource : m_applyTarget)->setEnabled(false);
    if (source)
        OnApplySource();
    else
        OnApplyTarget();
}

// True when the source can be deleted: it was changeable already, or the user agreed and its
// read-only mark could be removed.
bool CDlgFileProcessor::ClearReadOnlySource() {
    CTQFileSystemAccessor& files = m_pEngine->FileSys();
    if (files.IsFileMutable(m_Pair.Source.URI))
        return true;
    if (Ask(AskDeleteReadOnly, MB_YESNO | MB_ICONQUESTION, m_Pair.GetSourcePath()) != IDYES)
        return false;
    if (!files.SetFileReadOnly(m_Pair.Source.URI, false)) {
        Ask(TellCannotDelete, MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

void CDlgFileProcessor::OnDeleteSource(bool ctrl) {
    // The order of the tests is the order of the questions. Ctrl skips only the first one; a
    // read-only file is still asked about.
    if (!m_pEngine || (!ctrl && Ask(AskDelete, MB_YESNO | MB_ICONQUESTION) != IDYES) || !ClearReadOnlySource())
        return;
    uint32_t code = Success;
    {
        // The braces end the lock right after the deletion, before a message box can open.
        const CIdleLock lock;
        code = m_pEngine->FileSys().DeleteFileW(m_Pair.Source.URI, true, Recycle());
    }
    if (code != Success) {
        LogError(code, __LINE__);
        ShowError(code, FileSystemHelp);
        return;
    }
    // The record goes only once the file is deleted, so a failed deletion leaves both in place.
    if (m_Pair.Source.OID != 0 && (code = m_pEngine->RemoveFile(m_Pair.Source.OID)) != Success) {
        LogError(code, __LINE__);
        ShowError(code, DatabaseHelp);
        return;
    }
    // Tells DoModal that this IDOK means the source is gone and there is nothing left to copy or
    // move.
    m_nAction = SFPFilePair::FPS_SOURCEDELETED;
    CloseWith(IDOK);
}

void CDlgFileProcessor::OnViewImages() {
    if (const ImageViewer& viewer = ViewerSeam())
        viewer(this, m_Pair.GetSourcePath(), m_Pair.GetTargetPath());
}

// Only a null argument leaves the text unformatted; an empty but non-null one is still put into
// it. The result is the button that was pressed.
int CDlgFileProcessor::Ask(uint32_t id, uint32_t style, const QString& argument) const {
    const QString text = LoadTavora4String(id);
    return TQMessageBox::Show(argument.isNull() ? text : TQFormat(text, argument), style, id);
}

void CDlgFileProcessor::ShowError(uint32_t code, uint32_t help) const {
    TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_OK | MB_ICONERROR, help);
}

// Takes the line from the caller's __LINE__, so that the entry names the step that failed and not
// this method.
void CDlgFileProcessor::LogError(uint32_t code, int line) const {
    if (CQDLLogfile* log = Log())
        log->AddError(code, line, Source);
}

// The recycle bin is the default when there is no application or no settings; with settings, only
// the value 1 selects it.
bool CDlgFileProcessor::Recycle() const {
    CTavoraApp* app = TavoraApp();
    return !app || !app->GetSettings() || app->GetSettings()->Data.UseRecycleBin == 1;
}
