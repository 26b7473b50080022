/*
 * Lets the user pick image files while a side panel describes the current one. A selection change
 * goes to OnFileNameChange, which fills in the size and colours at once and restarts a single-shot
 * timer; OnTimer then loads the preview if it is switched on. The choice ends up in m_results by
 * one of two ways: accept collects the selected files, while OnBrowse takes those of the installed
 * visual browser and rejects the dialog. DoModal makes both look like an accepted dialog, so
 * callers should use it and not exec.
 */
#include "imageeditor/DlgTQImgFile.h"

#include "Locale.h"
#include "TQImgEngine.h"
#include "TQResultCodes.h"
#include "TQURI.h"
#include "TQWnd.h"
#include "WaitCursor.h"
#include "res/Tavora4Strings.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace {

enum : uint32_t { AllFilesText = 155, TrueColorText = 11060 };
// The preview loads once the selection has rested this long; longer right after the
// preview was switched on.
constexpr int RestMs = 500;
constexpr int EnableRestMs = 1000;
// The first tick after construction gives the caller time to call SetPreviewEnabled, since the
// flag is read when the timer fires.
constexpr int FirstRestMs = 100;
constexpr QSize PreviewSize(160, 120);

// One browser is shared by all dialogs, created empty on first use. It must be installed before a
// dialog is constructed, because AddPanel decides then whether the button is visible.
CDlgTQImgFile::VisualBrowser& Browser() {
    static CDlgTQImgFile::VisualBrowser browser;
    return browser;
}

QStringList NameFilters() {
    QStringList filters{LoadTavora4String(AllFilesText) + u" (*)"_qs};
    // The patterns are joined by spaces because Qt splits the text in the brackets there, as in
    // "Name (*.a *.b)".
    for (const CTQImgEngine::SFileDescriptor& type : CTQImgEngine::GetFileDescriptors())
        filters << QStringLiteral("%1 (%2)").arg(type.Description, type.Patterns.join(u' '));
    return filters;
}

QLabel* AddValue(QGridLayout& grid, const QString& caption, uint32_t id, QWidget* parent) {
    // The row is read once, before the caption is added: that grows the grid, and a second
    // rowCount would put the value one row lower.
    const int row = grid.rowCount();
    grid.addWidget(new QLabel(caption, parent), row, 0);
    auto* value = new QLabel(u"?"_qs, parent);
    CTQWnd::SetDlgCtrlID(value, id);
    grid.addWidget(value, row, 1);
    return value;
}

} // namespace

void CDlgTQImgFile::SetVisualBrowser(VisualBrowser browser) { Browser() = std::move(browser); }

CDlgTQImgFile::CDlgTQImgFile(CTQImgEngine* engine, bool multipleSelection, bool mustExist,
                             QWidget* parent)
    : QFileDialog(parent), m_engine(engine), m_multiple(multipleSelection), m_mustExist(mustExist),
      m_timer(this) {
    // Qt's widget dialog is needed before AddPanel runs, because the panel is added to that
    // dialog's grid layout.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(multipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    setNameFilters(NameFilters());
    // Extensions are matched as typed by any camera or system: ".JPG" as ".jpg".
    setFilter(filter() & ~QDir::CaseSensitive);
    m_timer.setObjectName(u"FileDlgTimer5544"_qs);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CDlgTQImgFile::OnTimer);
    // The panel comes before the currentChanged connection, as OnFileNameChange writes to its
    // labels without a null test.
    AddPanel();
    connect(this, &QFileDialog::currentChanged, this, &CDlgTQImgFile::OnFileNameChange);
    m_timer.start(FirstRestMs);
}

CDlgTQImgFile::~CDlgTQImgFile() = default;

void CDlgTQImgFile::AddPanel() {
    auto* panel = new QWidget(this);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    auto* place = new QWidget(panel);
    CTQWnd::SetDlgCtrlID(place, IdPreviewPlace);
    place->setFixedSize(PreviewSize);
    place->setEnabled(false);
    row->addWidget(place);
    // The preview fills its place from the corner and stays hidden until a tick has loaded a
    // picture or the user switches the preview on.
    m_preview.CreateAndSubclass(place, m_engine, IdPreview, QRect(QPoint(), PreviewSize),
                                CTQImgBaseWindow::StyleVisible);
    m_preview.setFrameShape(QFrame::StyledPanel);
    m_preview.SetZoom(100);
    m_preview.setEnabled(false);
    m_preview.hide();

    auto* side = new QVBoxLayout;
    auto* group = new QGroupBox(tr(" Information: "), panel);
    auto* grid = new QGridLayout(group);
    m_width = AddValue(*grid, tr("Width: "), IdWidth, group);
    m_height = AddValue(*grid, tr("Height:"), IdHeight, group);
    m_colors = AddValue(*grid, tr("Colors: "), IdColors, group);
    side->addWidget(group);
    m_enable = new QCheckBox(tr("&Enable Preview"), panel);
    CTQWnd::SetDlgCtrlID(m_enable, IdEnablePreview);
    side->addWidget(m_enable);
    m_browse = new QPushButton(tr("&Browse..."), panel);
    CTQWnd::SetDlgCtrlID(m_browse, IdBrowse);
    m_browse->setVisible(bool(Browser()));
    side->addWidget(m_browse);
    side->addStretch();
    row->addLayout(side);
    row->addStretch();
    // The panel takes a new last row across all columns of Qt's own grid.
    if (auto* layoutGrid = qobject_cast<QGridLayout*>(layout()))
        layoutGrid->addWidget(panel, layoutGrid->rowCount(), 0, 1, layoutGrid->columnCount());
    connect(m_enable, &QCheckBox::toggled, this, &CDlgTQImgFile::OnEnablePreview);
    connect(m_browse, &QPushButton::clicked, this, &CDlgTQImgFile::OnBrowse);
}

void CDlgTQImgFile::SetPreviewEnabled(bool enabled) {
    m_previewEnabled = enabled;
    // Without the blocker, setChecked would run OnEnablePreview, which shows the still empty
    // preview and restarts the timer with the longer delay.
    const QSignalBlocker quiet(m_enable);
    m_enable->setChecked(enabled);
}

int CDlgTQImgFile::DoModal() {
    const int result = exec();
    // A rejected dialog with results can come from OnBrowse only, since accept clears m_results
    // when it refuses a choice. A plain Cancel therefore stays Rejected.
    return result != QDialog::Accepted && !m_results.isEmpty() ? int(QDialog::Accepted) : result;
}

QString CDlgTQImgFile::GetPathName() const {
    if (!m_results.isEmpty())
        return m_results.front();
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.front();
}

// With 8 bits the count is 256 and with 24 bits 16777216, written in the locale's number format.
QString CDlgTQImgFile::ColorsOf(int bitsPerPixel) const {
    // 2 to the power of 32 does not fit the count: deep images are named instead.
    if (bitsPerPixel >= 31)
        return LoadTavora4String(TrueColorText);
    if (bitsPerPixel <= 0)
        return u"?"_qs;
    return CLocale().FormatNumber(uint64_t(1) << bitsPerPixel);
}

void CDlgTQImgFile::OnFileNameChange(const QString& path) {
    m_current = path;
    // The labels are reset first, so a folder or an unreadable file does not keep the numbers of
    // the file before it.
    m_width->setText(u"?"_qs);
    m_height->setText(u"?"_qs);
    m_colors->setText(u"?"_qs);
    const bool file = QFileInfo(path).isFile();
    STQImgFileInfo info;
    if (file && CTQImgEngine::GetFileInfo(path, info) == TQErr::Ok) {
        m_width->setText(QString::number(info.Width));
        m_height->setText(QString::number(info.Height));
        m_colors->setText(ColorsOf(info.BitsPerPixel));
    }
    // Each start replaces the running wait, so moving through ten files within 500 ms of each
    // other loads the last one alone. A folder hides the preview at once; a tick still pending
    // finds no file and hides it again.
    if (file)
        m_timer.start(RestMs);
    else
        HidePreview();
}

void CDlgTQImgFile::HidePreview() {
    m_preview.Clear();
    m_preview.hide();
}

bool CDlgTQImgFile::LoadPreview(const QString& path) {
    return m_preview.LoadFromURI(CTQURI(path, false), 0);
}

// The flag and the path are read at the tick, not at the start of the wait, so the preview matches
// what is selected by then. A failed load hides the window and drops the previous picture.
void CDlgTQImgFile::OnTimer() {
    if (!m_previewEnabled) {
        HidePreview();
        return;
    }
    const CWaitCursor wait;
    if (QFileInfo(m_current).isFile() && LoadPreview(m_current)) {
        m_preview.SetZoom(100);
        m_preview.show();
        m_preview.update();
    } else {
        HidePreview();
    }
}

void CDlgTQImgFile::OnEnablePreview(bool checked) {
    m_previewEnabled = checked;
    // Switching off leaves a running timer alone; its tick sees the flag and clears the preview.
    if (!checked) {
        m_preview.hide();
        return;
    }
    m_preview.show();
    m_timer.start(EnableRestMs);
}

// Fills m_results without duplicates and returns whether the choice may stand. When files must
// exist, one missing file among several refuses them all, and m_results stays filled, so the
// caller has to clear it.
bool CDlgTQImgFile::ChooseFiles() {
    m_results.clear();
    const QStringList chosen = selectedFiles();
    if (m_multiple)
        m_results = chosen;
    else if (!chosen.isEmpty())
        m_results << chosen.front();
    m_results.removeDuplicates();
    if (m_results.isEmpty())
        return false;
    if (!m_mustExist)
        return true;
    for (const QString& path : std::as_const(m_results))
        if (!QFileInfo(path).isFile())
            return false;
    return true;
}

void CDlgTQImgFile::accept() {
    // A folder typed or selected alone is opened by the dialog itself.
    const QStringList chosen = selectedFiles();
    if (chosen.size() == 1 && QFileInfo(chosen.front()).isDir()) {
        QFileDialog::accept();
        return;
    }
    if (!ChooseFiles()) {
        // The dialog stays open after a refusal. Results left here would make DoModal report a
        // later Cancel as accepted.
        m_results.clear();
        return;
    }
    // QDialog's accept closes directly, without the file checks and messages of QFileDialog's own.
    QDialog::accept();
}

void CDlgTQImgFile::OnBrowse() {
    if (!Browser())
        return;
    const QFileInfo current(m_current);
    // The browser starts in the dialog's folder when nothing is current, in a current folder
    // itself, or in the folder of a current file: "/a/x.png" gives "/a".
    const QString start = m_current.isEmpty() ? directory().absolutePath()
                          : current.isDir()   ? m_current
                                              : current.absolutePath();
    const QStringList files = Browser()(this, CTQImgEngine::GetFileMasks(), start);
    // Cancelling the browser leaves this dialog open with its selection.
    if (files.isEmpty())
        return;
    m_results = files;
    // The dialog closes as cancelled; DoModal reports the files as chosen.
    reject();
}
