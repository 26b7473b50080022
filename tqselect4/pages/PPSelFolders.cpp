/*
 * Lets the user pick files by folder: the active one, or those checked in a tree that is read from
 * the engine on demand. Until the tree is filled, the folder list in m_record is the valid one;
 * afterwards the checks in the tree are, and m_treeFilled tells which applies. Load, Store and
 * FillTree each depend on that flag. Mode and check boxes pass through the data exchange as on the
 * other pages.
 */
#include "pages/PPSelFolders.h"

#include "DataExchange.h"
#include "TQCmdUI.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "TQWnd.h"
#include "WaitCursor.h"
#include "builder/SelPageTable.h"
#include "builder/SelectLog.h"
#include "builder/SelectStrings.h"
#include "pages/CheckTreeAnswer.h"

#include <QVBoxLayout>

namespace {

constexpr QStringView kSource = u"PPSelFolders";

// The values match the order in which the constructor adds the buttons to m_modeGroup.
enum EMode { ModeActive = 0, ModeListed = 1 };

[[maybe_unused]] const CSelPageTable::SFixedMaker g_previous =
    CSelPageTable::SetMaker(QString::fromUtf16(SSelFolders::Key), {&CPPSelFolders::Make, &CSelPageTable::KeepNone});

} // namespace

CPPSelFolders::CPPSelFolders(QWidget* parent)
    : CPPSelBase(TemplateId, parent), m_interactiveBox(QStringLiteral("&Interactive Mode "), this),
      m_activeFolder(QStringLiteral("Files in the active folder "), this),
      m_selectedFolders(QStringLiteral("Files in selected folder(s)"), this), m_tree(this),
      m_subFolders(QStringLiteral("&Include sub-folders (recursive) "), this) {
    const std::pair<QWidget*, uint32_t> ids[] = {{&m_interactiveBox, InteractiveId},
                                                 {&m_activeFolder, ActiveFolderId},
                                                 {&m_selectedFolders, SelectedFoldersId},
                                                 {&m_tree, TreeId},
                                                 {&m_subFolders, SubFoldersId}};
    // The exchange finds the check boxes by id, and OnCmdMsg knows the tree by its id, so the ids
    // must be set before OnInitDialog runs.
    for (const auto& [widget, id] : ids)
        CTQWnd::SetDlgCtrlID(widget, id);
    m_modeGroup.addButton(&m_activeFolder);
    m_modeGroup.addButton(&m_selectedFolders);
    m_tree.setHeaderHidden(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&m_interactiveBox);
    layout->addWidget(&m_activeFolder);
    layout->addWidget(&m_selectedFolders);
    layout->addWidget(&m_tree, 1);
    layout->addWidget(&m_subFolders);

    // The clicked signal comes from the user and not from setChecked, so a load that selects this
    // button does not read the folders from the engine.
    connect(&m_selectedFolders, &QAbstractButton::clicked, this, [this] { FillTree(); });
    OnInitDialog();
}

CPPSelFolders::~CPPSelFolders() = default;

std::unique_ptr<CPPSelBase> CPPSelFolders::Make(QWidget* parent) {
    return std::make_unique<CPPSelFolders>(parent);
}

QString CPPSelFolders::GetTitle() const {
    return SelectStrings::Load(TemplateId);
}

QString CPPSelFolders::GetKey() const {
    return QString::fromUtf16(SSelFolders::Key);
}

void CPPSelFolders::OnInitDialog() {
    CPPSelBase::OnInitDialog();
    Reset();
}

uint32_t CPPSelFolders::Reset() {
    const uint32_t code = CPPSelBase::Reset();
    m_record.Reset();
    m_mode = m_record.Mode;
    // Makes the next FillTree read the folders again and apply the list of the record, whatever
    // the tree shows now.
    m_treeFilled = false;
    m_includeSubFolders = m_record.IncludeSubFolders ? 1 : 0;
    UpdateData(false);
    return code;
}

void CPPSelFolders::Load(CTQMemFile& file) {
    LoadRecord(file, m_record, kSource.toString());
    // A filled tree takes the new checks at once. Otherwise the list waits in m_record until
    // FillTree applies it.
    if (m_treeFilled)
        m_tree.SetCheckedItems(m_record.Folders, false);
    // A mode other than 1 counts as the active folder, so a stored 7 is shown as 0.
    m_mode = m_record.Mode == ModeListed ? ModeListed : ModeActive;
    m_includeSubFolders = m_record.IncludeSubFolders ? 1 : 0;
    m_interactive = IsInterActive() ? 1 : 0;
    UpdateData(false);
}

void CPPSelFolders::Store(CTQMemFile& file) {
    UpdateData(true);
    CPPSelBase::Store(file);
    m_record.Operator = 0;
    if (m_mode == ModeListed) {
        m_record.Mode = ModeListed;
        // An unfilled tree has no checks to offer, and reading it would lose the list. A page
        // loaded with three folders and stored without being shown therefore writes those three
        // again.
        if (m_treeFilled)
            m_tree.GetCheckedItems(m_record.Folders);
    } else {
        m_record.Mode = ModeActive;
        // The active folder needs no list, so the loaded one is dropped here and is not available
        // to a later fill.
        m_record.Folders.clear();
    }
    m_record.IncludeSubFolders = m_includeSubFolders == 1;
    m_record.Store(&file, false);
}

// Fills the tree before the base shows the page; FillTree returns at once when the active folder
// is chosen.
void CPPSelFolders::OnShowPage() {
    FillTree();
    CPPSelBase::OnShowPage();
}

void CPPSelFolders::DoDataExchange(CDataExchange& dx) {
    DDX_Check(dx, SubFoldersId, m_includeSubFolders);
    DDX_Radio(dx, m_modeGroup, m_mode);
    DDX_Check(dx, InteractiveId, m_interactive);
    if (dx.m_bSaveAndValidate && IsActive())
        SetInterActive(m_interactive == 1);
}

bool CPPSelFolders::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    // The tree follows the mode alone, also on an inactive page.
    if (code == CN_UPDATE_COMMAND_UI && ui && id == TreeId) {
        ui->Enable(!m_activeFolder.isChecked());
        return true;
    }
    return CPPSelBase::OnCmdMsg(id, code, ui);
}

bool CPPSelFolders::event(QEvent* event) {
    // Every check change in the tree stands as the user made it.
    return CheckTreeAnswer::LetChangeStand(event) || CPPSelBase::event(event);
}

// Does its work once per reset, and only while the folder list is the chosen mode.
void CPPSelFolders::FillTree() {
    if (m_treeFilled || !m_selectedFolders.isChecked())
        return;
    const CWaitCursor wait;
    CTQWinEngine* const engine = GetEngine();
    std::vector<uint32_t> roots;
    // A missing engine takes the same path as a failed query: it is logged and the tree gets no
    // folders.
    const uint32_t code = engine ? engine->GetRootFolders(roots) : TQErr::Error;
    if (code == TQErr::Ok) {
        if (const uint32_t filled = m_tree.FillFolders(engine, roots, false); filled != TQErr::Ok)
            SelectLog::Error(engine, filled, u"CPPSelFolders", kSource, __LINE__);
    } else {
        SelectLog::Error(engine, code, u"CPPSelFolders", kSource, __LINE__);
    }
    // Must precede the flag below: from then on Store takes the list from the tree, which has to
    // carry the record's checks by that time.
    m_tree.SetCheckedItems(m_record.Folders, true);
    // Also after an error: the page stays usable with what the tree got.
    m_treeFilled = true;
}
