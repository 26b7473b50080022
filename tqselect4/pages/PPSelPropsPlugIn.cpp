/*
 * Shows a match plug-in's texts and version and lets the user configure it, keeping its settings
 * in m_settings. Make binds the page to a position in the engine's plug-in list, and the methods
 * look the plug-in up there anew through PlugIn. Load and Store handle the common part first and
 * the settings after it, while OnConfigure hands the same settings to the plug-in. A page without
 * a plug-in falls back to the base title and key, and its button stays hidden.
 */
#include "pages/PPSelPropsPlugIn.h"

#include "DataExchange.h"
#include "DialogBase.h"
#include "DialogLayout.h"
#include "TQException.h"
#include "TQFormat.h"
#include "TQMatchPlugIn.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "builder/SelPageTable.h"
#include "builder/SelectLog.h"

namespace {

constexpr auto kSource = u"PPSelPropsPlugIn";
constexpr uint32_t kPlugInType2 = 2;

// Installs the maker during static initialisation; the constant holds what the call returned.
[[maybe_unused]] const CSelPageTable::PlugInMaker g_previous = CSelPageTable::SetPlugInMaker(&CPPSelPropsPlugIn::Make);

} // namespace

CPPSelPropsPlugIn::CPPSelPropsPlugIn(QWidget* parent)
    : CPPSelBase(TemplateId, parent), m_configure(QStringLiteral("Configure ...")),
      m_version(QStringLiteral("Version %d.%d")) {
    PlaceControls();
    // With the page as context object, Qt drops the connection when the page is destroyed.
    connect(&m_configure, &QPushButton::clicked, this, [this] { OnConfigure(); });
}

CPPSelPropsPlugIn::~CPPSelPropsPlugIn() = default;

std::unique_ptr<CPPSelBase> CPPSelPropsPlugIn::Make(QWidget* parent, CTQWinEngine& engine, size_t position) {
    auto page = std::make_unique<CPPSelPropsPlugIn>(parent);
    // Has to happen before OnInitDialog, whose Reset reads the texts from the plug-in.
    page->SetPlugIn(&engine.GetMatchPlugIns(), position);
    return page;
}

void CPPSelPropsPlugIn::PlaceControls() {
    // The rectangles are in dialog units, scaled by the page's font. The widest controls end at 7
    // + 238 = 245, leaving a margin of 7 in the width of 252.
    resize(CDialogBase::MapDialogRect(QRect(0, 0, 252, 150), font()).size());
    const auto place = [this](QWidget& control, int32_t id, QRect units) {
        DialogLayout::PlaceControl(this, &control, id, units);
    };
    place(m_company, CompanyId, {7, 7, 170, 18});
    place(m_configure, ConfigureId, {182, 7, 63, 14});
    place(m_version, VersionId, {182, 24, 63, 8});
    place(m_line, -1, {7, 35, 238, 1});
    place(m_infoText1, InfoText1Id, {7, 40, 238, 18});
    place(m_infoText2, InfoText2Id, {7, 62, 238, 81});
    m_line.setFrameShape(QFrame::HLine);
    m_line.setFrameShadow(QFrame::Sunken);
    m_version.setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The texts come from an outside module: shown as they are, never interpreted.
    for (QLabel* text : {&m_company, &m_version, &m_infoText1, &m_infoText2}) {
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setAlignment(text->alignment() | Qt::AlignTop);
    }
}

// The list is borrowed, not owned, so it has to outlive the page's use of it.
void CPPSelPropsPlugIn::SetPlugIn(PlugIns* plugIns, size_t position) {
    m_plugIns = plugIns;
    m_position = position;
}

// Null when no list was set or the position is past its end, which is why callers test the result.
CTQMatchPlugIn* CPPSelPropsPlugIn::PlugIn() const {
    return m_plugIns && m_position < m_plugIns->size() ? (*m_plugIns)[m_position].get() : nullptr;
}

bool CPPSelPropsPlugIn::NeedsOriginalsByType() const {
    const CTQMatchPlugIn* plugIn = PlugIn();
    return plugIn && uint32_t(plugIn->InfoType()) == kPlugInType2;
}

QString CPPSelPropsPlugIn::GetTitle() const {
    const CTQMatchPlugIn* plugIn = PlugIn();
    return plugIn ? plugIn->DisplayName() : CPPSelBase::GetTitle();
}

QString CPPSelPropsPlugIn::GetKey() const {
    const CTQMatchPlugIn* plugIn = PlugIn();
    return plugIn ? plugIn->GetUnqiueID() : CPPSelBase::GetKey();
}

void CPPSelPropsPlugIn::OnInitDialog() {
    CPPSelBase::OnInitDialog();
    Reset();
}

uint32_t CPPSelPropsPlugIn::Reset() {
    const uint32_t code = CPPSelBase::Reset();
    const CTQMatchPlugIn* plugIn = PlugIn();
    m_configurable = plugIn && (plugIn->InfoFlags() & tagTQMPIInfoHeader::FlagNoConfigure) == 0;
    if (plugIn) {
        m_company.setText(plugIn->CompanyInfo());
        m_infoText1.setText(plugIn->InfoText1());
        // The major number is in the high byte and the minor in the low one: 0x0102 gives 1 and 2.
        const uint16_t version = plugIn->InfoVersion();
        m_version.setText(TQFormat(m_version.text(), int32_t(version >> 8), int32_t(version & 0xFF)));
        m_infoText2.setText(plugIn->InfoText2());
    }
    // Hidden when the plug-in forbids configuring, otherwise visible but disabled until
    // EnableControls(true).
    m_configure.setVisible(m_configurable);
    m_configure.setEnabled(false);
    UpdateData(false);
    return code;
}

void CPPSelPropsPlugIn::Load(CTQMemFile& file) {
    CPPSelBase::Load(file);
    // Settings that cannot be read fail the whole load, unlike the property pages, which keep a
    // damaged record's readable part.
    if (!m_settings.Load(file))
        throw CTQException(TQErr::FileRead, 0, QString::fromUtf16(kSource), __LINE__);
    UpdateData(false);
}

void CPPSelPropsPlugIn::Store(CTQMemFile& file) {
    // A page switched on without being shown was never validated: its type decides here
    // whether the run hands it the originals.
    SetNeedsOriginals(NeedsOriginalsByType());
    // Comes after the flag is set, so that the common part is stored with it.
    CPPSelBase::Store(file);
    m_settings.Store(file);
}

// Both conditions count: enabling the page does not enable the button of a plug-in that takes no
// configuration.
void CPPSelPropsPlugIn::EnableControls(bool enable) {
    m_configure.setEnabled(m_configurable && enable);
}

// Acts in the saving direction only; the labels are filled by Reset and take no part in the
// exchange.
void CPPSelPropsPlugIn::DoDataExchange(CDataExchange& dx) {
    if (dx.m_bSaveAndValidate)
        SetNeedsOriginals(NeedsOriginalsByType());
}

void CPPSelPropsPlugIn::OnConfigure() {
    CTQMatchPlugIn* plugIn = PlugIn();
    if (!plugIn)
        return;
    // The host guards its calls; what still escapes is logged, the exception itself too
    // when it is one the log can describe.
    const auto logged = [this] {
        SelectLog::Error(GetEngine(), u"A Plug-In module raised an exception!", kSource, __LINE__);
    };
    try {
        plugIn->Configure(static_cast<QWidget*>(this), m_settings);
    } catch (const CTQException&) {
        logged();
        // Called inside the handler, while the exception is still the current one.
        SelectLog::CurrentException(GetEngine(), kSource, __LINE__);
    } catch (const std::exception&) {
        logged();
        SelectLog::CurrentException(GetEngine(), kSource, __LINE__);
    } catch (...) {
        // Something thrown that is neither type carries no known description, so the general
        // message is all that is logged.
        logged();
    }
}
