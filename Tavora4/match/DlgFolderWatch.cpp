// The FolderWatch dialog's controls, their enable rules and the settings they edit.
#include "match/DlgFolderWatch.h"

#include "CheckTreeCtrl.h"
#include "DialogLayout.h"
#include "QDLLogfile.h"
#include "TQCmdUI.h"
#include "TQGUIMessages.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQSelector.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "WidgetCmdUI.h"
#include "dialogs/DlgGroupSel.h"
#include "dialogs/ImageStrip.h"
#include "dialogs/SelTemplateAccess.h"
#include "document/TavoraDoc.h"
#include "res/Tavora4Menus.h"
#include "res/Tavora4Strings.h"
#include "shell/MainFrame.h"
#include "shell/TavoraApp.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

namespace {

constexpr char16_t Source[] = u"DlgFolderWatch";
constexpr uint32_t EngineMessageHelp = 19;
constexpr uint32_t NoCategoryMessage = 14426;
constexpr uint32_t StartText = 14420;
constexpr uint32_t MonitoringText = 14422;
constexpr uint32_t TemplateImages = 722;
constexpr int PopupSide = 200;

// The status light: a dot, lit or dark.
QPixmap Light(bool lit) {
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::darkGray);
    painter.setBrush(lit ? QColor(0, 200, 0) : QColor(0, 80, 0));
    painter.drawEllipse(1, 1, 10, 10);
    return pixmap;
}

QRadioButton* Radio(QButtonGroup* group, const QString& text, int value) {
    auto* button = new QRadioButton(text);
    group->addButton(button, value);
    return button;
}

} // namespace

CDlgFolderWatch::CDlgFolderWatch(CTQWinEngine& engine, CTavoraDoc* document, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_engine(engine), m_document(document), m_tray(TrayId),
      m_clock([] { return QDateTime::currentSecsSinceEpoch(); }) {
    setWindowTitle(u"Tavora FolderWatch"_qs);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CDlgFolderWatch::OnTimer);
    Tavora4Menus::Register();
    CreateControls();
    m_bUpdateControls = true;
}

CDlgFolderWatch::~CDlgFolderWatch() {
    m_timer.stop();
    m_monitor.RemoveAllFolders();
    m_tray.SetIcon(0);
}

void CDlgFolderWatch::CreateControls() {
    DialogLayout::SizeDialog(this, 412, 249);
    CreateFolderControls();
    CreateDuplicateControls();
    CreateBottomControls();
}

void CDlgFolderWatch::CreateFolderControls() {
    using DialogLayout::PlaceControl;
    PlaceControl(this, new QLabel(u"Select one or more &folders to monitor: "_qs), -1, QRect(7, 7, 150, 8));
    m_subFolders = new QCheckBox(u"&Include sub-folders when monitoring "_qs);
    PlaceControl(this, m_subFolders, IdSubFolders, QRect(7, 114, 190, 10));
    m_folders = new CCheckTreeCtrl;
    PlaceControl(this, m_folders, IdFolders, QRect(7, 18, 190, 93));
    m_assignCategories = new QCheckBox(u"Assi&gn new or updated files to these categories: "_qs);
    PlaceControl(this, m_assignCategories, IdAssignCategories, QRect(7, 128, 190, 10));
    m_categories = new CCheckTreeCtrl;
    PlaceControl(this, m_categories, IdCategories, QRect(7, 140, 190, 70));
    PlaceControl(this, new QGroupBox(u" Status: "_qs), -1, QRect(7, 213, 190, 30));
    m_progress = new QProgressBar;
    m_progress->setTextVisible(false);
    PlaceControl(this, m_progress, IdProgress, QRect(27, 222, 164, 8));
    m_status = new QLabel;
    PlaceControl(this, m_status, IdStatus, QRect(13, 232, 178, 8));
    m_lightOff = new QLabel;
    m_lightOff->setPixmap(Light(false));
    PlaceControl(this, m_lightOff, IdLightOff, QRect(13, 221, 10, 10));
    m_lightOn = new QLabel;
    m_lightOn->setPixmap(Light(true));
    PlaceControl(this, m_lightOn, IdLightOn, QRect(13, 221, 10, 10));
    connect(m_assignCategories, &QCheckBox::toggled, this,
            [this] { CWidgetCmdUI::UpdateDialogControls(this, this, false); });
}

void CDlgFolderWatch::CreateDuplicateControls() {
    using DialogLayout::PlaceControl;
    PlaceControl(this, new QGroupBox, -1, QRect(204, 7, 201, 150));
    m_detect = new QCheckBox(u" &Duplicates Detection: "_qs);
    PlaceControl(this, m_detect, IdDetect, QRect(210, 6, 100, 10));
    m_method = new QButtonGroup(this);
    m_useCRC = Radio(m_method, u"Detect duplicates using the CRC32 &checksum"_qs, 0);
    PlaceControl(this, m_useCRC, IdUseCRC, QRect(211, 20, 190, 10));
    m_useTemplate = Radio(m_method, u"Detect duplicates using this &Selection Template: "_qs, 1);
    PlaceControl(this, m_useTemplate, IdUseTemplate, QRect(211, 32, 190, 10));
    m_templates = new QComboBox;
    m_templates->setIconSize(QSize(CImageStrip::ImageWidth, CImageStrip::ImageWidth));
    PlaceControl(this, m_templates, IdTemplates, QRect(221, 44, 178, 14));
    PlaceControl(this, new QLabel(u"Minimum &similarity for duplicates: "_qs), -1, QRect(221, 62, 120, 8));
    // The number and its arrows are one control; its range is the one the value may take.
    m_similarity = new QSpinBox;
    m_similarity->setRange(SimilarityLow, SimilarityHigh);
    PlaceControl(this, m_similarity, IdSimilarity, QRect(343, 60, 40, 12));
    PlaceControl(this, new QLabel(u"%"_qs), -1, QRect(386, 62, 10, 8));
    PlaceControl(this, new QLabel(u"&What to do with duplicate images: "_qs), -1, QRect(211, 78, 190, 8));
    m_action = new QButtonGroup(this);
    PlaceControl(this, Radio(m_action, u"&Bookmark files considered as duplicates"_qs, 0), IdBookmark,
                 QRect(211, 90, 190, 10));
    m_assign = Radio(m_action, u"&Assign duplicates to this category"_qs, 1);
    PlaceControl(this, m_assign, IdAssign, QRect(211, 102, 190, 10));
    m_categoryName = new QLineEdit;
    m_categoryName->setReadOnly(true);
    PlaceControl(this, m_categoryName, IdCategoryName, QRect(221, 114, 158, 12));
    m_chooseCategory = new QPushButton(u"..."_qs);
    PlaceControl(this, m_chooseCategory, IdChooseCategory, QRect(382, 114, 17, 12));
    PlaceControl(this, Radio(m_action, u"&Delete files considered as duplicates"_qs, 2), IdDelete,
                 QRect(211, 130, 190, 10));
    connect(m_chooseCategory, &QPushButton::clicked, this, &CDlgFolderWatch::OnChooseCategory);
    connect(m_detect, &QCheckBox::toggled, this, [this] { CWidgetCmdUI::UpdateDialogControls(this, this, false); });
    connect(m_method, &QButtonGroup::idToggled, this,
            [this] { CWidgetCmdUI::UpdateDialogControls(this, this, false); });
    connect(m_action, &QButtonGroup::idToggled, this,
            [this] { CWidgetCmdUI::UpdateDialogControls(this, this, false); });
}

void CDlgFolderWatch::CreateBottomControls() {
    using DialogLayout::PlaceControl;
    m_keep = new QCheckBox(u"&Keep intermediate result sets for later inspection "_qs);
    PlaceControl(this, m_keep, IdKeep, QRect(204, 162, 201, 10));
    PlaceControl(this, new QLabel(u"Check for &updates every  "_qs), -1, QRect(204, 178, 90, 8));
    m_interval = new QSpinBox;
    m_interval->setRange(0, IntervalHigh);
    PlaceControl(this, m_interval, IdInterval, QRect(296, 176, 40, 12));
    PlaceControl(this, new QLabel(u" Minutes "_qs), -1, QRect(339, 178, 40, 8));
    m_shrink = new QPushButton(u"S&hrink Tavora to Windows Taskbar"_qs);
    PlaceControl(this, m_shrink, IdShrink, QRect(204, 194, 201, 14));
    m_start = new QPushButton(LoadTavora4String(StartText));
    m_start->setDefault(true);
    PlaceControl(this, m_start, IdStart, QRect(204, 228, 70, 14));
    m_close = new QPushButton(u"Close"_qs);
    PlaceControl(this, m_close, IdClose, QRect(280, 228, 60, 14));
    auto* help = new QPushButton(u"&Help"_qs);
    PlaceControl(this, help, IdHelp, QRect(345, 228, 60, 14));
    connect(m_start, &QPushButton::clicked, this, &CDlgFolderWatch::accept);
    connect(m_close, &QPushButton::clicked, this, &CDlgFolderWatch::reject);
    connect(m_shrink, &QPushButton::clicked, this, &CDlgFolderWatch::OnShrinkToTray);
    connect(help, &QPushButton::clicked, this, [this] { CallHelpHook(HelpIdBase + GetTemplateId(), HelpContext); });
}

void CDlgFolderWatch::OnInitDialog() {
    CDialogBase::OnInitDialog();
    m_tray.SetNotificationWnd(this, TrayCallbackMessage);
    m_monitor.SetOwner(this);
    SetStatus(LoadTavora4String(MonitoringText));
    ShowLight(-1);
    m_settings.DatabaseId = m_engine.GetUniqueId();
    LoadSettings();
    const CWaitCursor wait;
    ShowSettings();
    FillCategoryTree();
    FillFolderTree();
    if (!FillTemplates())
        return EndWithCancel();
    if (m_settings.DuplicateCategory != 0)
        ShowCategoryName(m_settings.DuplicateCategory);
    m_start->setEnabled(HasCheckedFolder());
    CWidgetCmdUI::UpdateDialogControls(this, this, false);
}

void CDlgFolderWatch::LoadSettings() {
    m_settings.Load(SFolderWatchSettings::FilePath(m_engine), m_settings.DatabaseId);
}

void CDlgFolderWatch::ShowSettings() {
    m_detect->setChecked(m_settings.DetectDuplicates);
    m_keep->setChecked(m_settings.KeepResultSets);
    m_assignCategories->setChecked(!m_settings.Categories.empty());
    m_subFolders->setChecked(m_settings.IncludeSubFolders);
    m_method->button(m_settings.UseCRC ? 0 : 1)->setChecked(true);
    const int32_t action = m_settings.DuplicateAction;
    m_action->button(action == 1 || action == 2 ? action : 0)->setChecked(true);
    m_interval->setValue(int(std::min<uint32_t>(m_settings.Interval, IntervalHigh)));
    m_similarity->setValue(int(std::clamp<uint32_t>(m_settings.MinSimilarity, SimilarityLow, SimilarityHigh)));
}

void CDlgFolderWatch::FillCategoryTree() {
    std::vector<uint32_t> categories;
    if (m_engine.GetGroups(categories) != TQErr::Ok)
        return;
    m_categories->FillCategories(&m_engine, categories, false, false, true);
    m_categories->SetCheckedItems(m_settings.Categories, true);
}

void CDlgFolderWatch::FillFolderTree() {
    std::vector<uint32_t> roots;
    if (m_engine.GetRootFolders(roots) != TQErr::Ok)
        return;
    m_folders->FillFolders(&m_engine, roots, true);
    m_folders->SetCheckedItems(m_settings.Folders, true);
}

// Only templates whose results are originals with their matches can find duplicates.
bool CDlgFolderWatch::FillTemplates() {
    const CSelTemplateAccess access(m_engine);
    std::vector<CSelTemplateAccess::STemplateEntry> entries;
    bool listRead = false;
    if (const uint32_t code = access.ReadTemplatesByName(entries, listRead); code != TQErr::Ok) {
        access.ReportError(code, __LINE__, Source);
        return false;
    }
    const CImageStrip images(TemplateImages);
    for (const CSelTemplateAccess::STemplateEntry& entry : entries)
        if (entry.needsOriginals)
            m_templates->addItem(images.Icon(1), entry.name, entry.id);
    m_templates->setCurrentIndex(std::max(m_templates->findData(m_settings.SelectionTemplate), 0));
    return true;
}

void CDlgFolderWatch::ShowCategoryName(uint32_t category) {
    QString name;
    if (m_engine.GetFullGroupName(category, name) == TQErr::Ok)
        m_categoryName->setText(name);
}

bool CDlgFolderWatch::HasCheckedFolder() {
    std::vector<uint32_t> folders;
    m_folders->GetCheckedItems(folders);
    return !folders.empty();
}

// Reads the controls into the settings; false, with the message shown, when the
// assignment has no category to go to.
bool CDlgFolderWatch::Exchange(bool save) {
    if (!save) {
        ShowSettings();
        return true;
    }
    m_settings.DetectDuplicates = m_detect->isChecked();
    m_folders->GetCheckedItems(m_settings.Folders);
    // A switched-off category list gives new files no category.
    m_settings.Categories.clear();
    if (m_assignCategories->isChecked())
        m_categories->GetCheckedItems(m_settings.Categories);
    m_settings.IncludeSubFolders = m_subFolders->isChecked();
    m_settings.DuplicateAction = std::max(m_action->checkedId(), 0);
    m_settings.UseCRC = m_useCRC->isChecked();
    m_settings.SelectionTemplate = m_templates->currentData().toUInt();
    m_settings.MinSimilarity = uint32_t(m_similarity->value());
    m_settings.KeepResultSets = m_keep->isChecked();
    m_settings.Interval = uint32_t(m_interval->value());
    if (m_settings.DuplicateAction == SFolderWatchSettings::ActionAssign && m_settings.DuplicateCategory == 0) {
        TQMessageBox::Show(LoadTavora4String(NoCategoryMessage), MB_OK | MB_ICONERROR, NoCategoryMessage);
        m_categoryName->setFocus();
        return false;
    }
    return true;
}

void CDlgFolderWatch::OnChooseCategory() {
    const QRect button(m_chooseCategory->mapToGlobal(QPoint(0, 0)), m_chooseCategory->size());
    const QRect rect(button.right() - PopupSide + 1, button.bottom() + 1, PopupSide, PopupSide);
    uint32_t category = m_settings.DuplicateCategory;
    if (!PickCategory(rect, category))
        return;
    m_settings.DuplicateCategory = category;
    if (category != 0)
        ShowCategoryName(category);
}

bool CDlgFolderWatch::PickCategory(const QRect& rect, uint32_t& category) {
    CDlgGroupSel popup(rect, &m_engine, category, this, false);
    if (popup.exec() != IDOK)
        return false;
    category = popup.GetSelectedGroup();
    return true;
}

QWidget* CDlgFolderWatch::MainWindow() const {
    const CTavoraApp* app = TavoraApp();
    return app ? app->GetMainFrame() : nullptr;
}

void CDlgFolderWatch::OnFolderTreeChecked() {
    if (!m_bRunning)
        m_start->setEnabled(HasCheckedFolder());
}

bool CDlgFolderWatch::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (code != CN_UPDATE_COMMAND_UI)
        return CDialogBase::OnCmdMsg(id, code, ui);
    const bool idle = !m_bRunning;
    const bool duplicates = idle && m_detect->isChecked();
    switch (id) {
    case IdFolders: case IdAssignCategories: case IdSubFolders: case IdDetect: case IdKeep: case IdInterval:
    case IdIntervalSpin: case IdClose:
        ui->Enable(idle);
        return true;
    case IdCategories:
        ui->Enable(idle && m_assignCategories->isChecked());
        return true;
    case IdUseCRC: case IdUseTemplate: case IdBookmark: case IdAssign: case IdDelete:
        ui->Enable(duplicates);
        return true;
    case IdTemplates: case IdSimilarity: case IdSimilaritySpin:
        ui->Enable(duplicates && !m_useCRC->isChecked());
        return true;
    case IdCategoryName: case IdChooseCategory:
        ui->Enable(duplicates && m_assign->isChecked());
        return true;
    case IdShrink:
        ui->Enable(m_bRunning);
        return true;
    case OpenCommand:
        ui->Enable(true);
        return true;
    default:
        return CDialogBase::OnCmdMsg(id, code, ui);
    }
}

void CDlgFolderWatch::RunForDocument(CTavoraDoc& document) {
    CDlgFolderWatch dialog(document.m_WinEngine, &document, CTQGUIMessages::TQMainWindow());
    dialog.exec();
}

void CDlgFolderWatch::reject() {
    SetTrayIcon(0);
    if (m_bRunning || !Exchange(true))
        return;
    SaveSettings();
    done(IDCANCEL);
}

void CDlgFolderWatch::SaveSettings() {
    if (!m_settings.Save(SFolderWatchSettings::FilePath(m_engine)))
        LogError(TQErr::FileWrite, u"Writing the FolderWatch settings"_qs, __LINE__);
}

// The dialog may not end while it is being shown: the end waits for the dialog's loop.
void CDlgFolderWatch::EndWithCancel() {
    QTimer::singleShot(0, this, [this] { done(IDCANCEL); });
}

int64_t CDlgFolderWatch::Now() const { return m_clock(); }

QString CDlgFolderWatch::StatusText() const { return m_status->text(); }

void CDlgFolderWatch::SetStatus(const QString& text) { m_status->setText(text); }

void CDlgFolderWatch::Log(const QString& text, int line) const {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddInformal(text, 1, line, Source);
}

void CDlgFolderWatch::LogError(uint32_t code, const QString& text, int line) const {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(code, text, line, Source);
}

void CDlgFolderWatch::ReportError(uint32_t code, int line) {
    LogError(code, QString(), line);
    TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_OK | MB_ICONERROR, EngineMessageHelp);
}
