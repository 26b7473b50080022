#include "pages/PPSelFileFormat.h"

#include "DataExchange.h"
#include "DialogBase.h"
#include "DialogLayout.h"
#include "TQCmdUI.h"
#include "TQImgEngine.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"
#include "builder/SelPageTable.h"
#include "builder/SelectStrings.h"

#include <vector>

namespace {

enum EFormatMode { SameFormat = 0, SelectedFormats = 1 };
enum EColorMode { SameColor = 0, Differentiate = 1, IgnoreColor = 2 };

// The bit vector's growth when a ticked id lies beyond it.
constexpr uint32_t kFormatsReserve = 32;

[[maybe_unused]] const CSelPageTable::SFixedMaker g_previous =
    CSelPageTable::SetMaker(QString::fromUtf16(SSelFileFormat::Key), {&CPPSelFileFormat::Make, &CSelPageTable::KeepNone});

uint32_t IdOf(const QListWidgetItem& item) {
    return item.data(Qt::UserRole).toUInt();
}

} // namespace

CPPSelFileFormat::CPPSelFileFormat(QWidget* parent)
    : CPPSelBase(TemplateId, parent),
      m_prompt(QStringLiteral("Select the file formats you want to include in your selection:")),
      m_sameFormat(QStringLiteral("Same format as &original image")),
      m_selectedFormats(QStringLiteral("&Selected formats")), m_selectAll(QStringLiteral("Select &All")),
      m_selectNone(QStringLiteral("Select &None")), m_colorBox(QStringLiteral(" Color &Format (Grayscale / Color): ")),
      m_sameColor(QStringLiteral("Same as original image")),
      m_differentiate(QStringLiteral("Differentiate between color and grayscale")),
      m_ignoreColor(QStringLiteral("Don't differentiate between color and grayscale")) {
    PlaceControls();
    m_formatGroup.addButton(&m_sameFormat);
    m_formatGroup.addButton(&m_selectedFormats);
    m_colorGroup.addButton(&m_sameColor);
    m_colorGroup.addButton(&m_differentiate);
    m_colorGroup.addButton(&m_ignoreColor);
    connect(&m_selectAll, &QPushButton::clicked, this, [this] { TickAll(true); });
    connect(&m_selectNone, &QPushButton::clicked, this, [this] { TickAll(false); });
    OnInitDialog();
}

CPPSelFileFormat::~CPPSelFileFormat() = default;

void CPPSelFileFormat::PlaceControls() {
    resize(CDialogBase::MapDialogRect(QRect(0, 0, 252, 200), font()).size());
    const auto place = [this](QWidget& control, int32_t id, QRect units) {
        DialogLayout::PlaceControl(this, &control, id, units);
    };
    // The frame first, so that its buttons lie above it.
    place(m_colorBox, -1, {7, 140, 238, 54});
    place(m_prompt, -1, {7, 7, 238, 8});
    place(m_sameFormat, SameFormatId, {7, 20, 238, 10});
    place(m_selectedFormats, SelectedFormatsId, {7, 33, 238, 10});
    place(m_list, ListId, {19, 46, 160, 88});
    place(m_selectAll, SelectAllId, {185, 46, 60, 14});
    place(m_selectNone, SelectNoneId, {185, 64, 60, 14});
    place(m_sameColor, SameColorId, {14, 152, 226, 10});
    place(m_differentiate, DifferentiateId, {14, 165, 226, 10});
    place(m_ignoreColor, IgnoreColorId, {14, 178, 226, 10});
    m_list.setSelectionMode(QAbstractItemView::SingleSelection);
    m_list.setUniformItemSizes(true);
}

std::unique_ptr<CPPSelBase> CPPSelFileFormat::Make(QWidget* parent) {
    return std::make_unique<CPPSelFileFormat>(parent);
}

QString CPPSelFileFormat::GetTitle() const {
    return SelectStrings::Load(TemplateId);
}

QString CPPSelFileFormat::GetKey() const {
    return QString::fromUtf16(SSelFileFormat::Key);
}

void CPPSelFileFormat::FillFormats(QListWidget& list) {
    const std::vector<CTQImgEngine::SFileDescriptor> descriptors = CTQImgEngine::GetFileDescriptors();
    if (descriptors.empty())
        return;
    // One insertion of blank rows for the whole list: an item added alone makes the view
    // restart its timers and the selection move its indexes each time.
    const int first = list.count();
    QAbstractItemModel& model = *list.model();
    model.insertRows(first, int(descriptors.size()));
    // Each row takes its flags, empty box, text and id from one item outside the list: its
    // changes tell no model, and a row given its values shares them instead of growing its
    // own list role by role. Flags and box are the same for every row.
    QListWidgetItem values;
    values.setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    values.setCheckState(Qt::Unchecked);
    for (size_t i = 0; i < descriptors.size(); ++i) {
        values.setText(descriptors[i].Description);
        values.setData(Qt::UserRole, descriptors[i].Id);
        *list.item(first + int(i)) = values;
    }
    // The rows' values came silently; one change tells the view of all.
    emit model.dataChanged(model.index(first, 0), model.index(list.count() - 1, 0));
}

void CPPSelFileFormat::OnInitDialog() {
    CPPSelBase::OnInitDialog();
    // The master initialises a page it made once more; the engine's types stay the same.
    if (m_list.count() == 0)
        FillFormats(m_list);
    Reset();
}

void CPPSelFileFormat::TickFormats(const CBitVector& formats) {
    for (int i = 0; i < m_list.count(); ++i) {
        QListWidgetItem& item = *m_list.item(i);
        item.setCheckState(formats.Test(IdOf(item)) ? Qt::Checked : Qt::Unchecked);
    }
}

void CPPSelFileFormat::TickAll(bool ticked) {
    for (int i = 0; i < m_list.count(); ++i)
        m_list.item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

uint32_t CPPSelFileFormat::Reset() {
    const uint32_t code = CPPSelBase::Reset();
    m_record.Reset();
    m_formatMode = m_record.Mode;
    m_colorMode = m_record.ColorFormatRule;
    TickAll(false);
    UpdateData(false);
    return code;
}

void CPPSelFileFormat::Load(CTQMemFile& file) {
    LoadRecord(file, m_record, u"PPSelFileFormat"_qs);
    m_formatMode = m_record.Mode;
    m_colorMode = m_record.ColorFormatRule;
    TickFormats(m_record.Formats);
    UpdateData(false);
}

void CPPSelFileFormat::Store(CTQMemFile& file) {
    UpdateData(true);
    CPPSelBase::Store(file);
    m_record.Mode = m_formatMode;
    m_record.ColorFormatRule = m_colorMode;
    // Only listed types are written back: an id the engine no longer reads is dropped.
    m_record.Formats.Clear();
    for (int i = 0; i < m_list.count(); ++i)
        if (const QListWidgetItem& item = *m_list.item(i); item.checkState() == Qt::Checked)
            m_record.Formats.Set(IdOf(item), kFormatsReserve);
    m_record.Store(&file, false);
}

void CPPSelFileFormat::DoDataExchange(CDataExchange& dx) {
    DDX_Radio(dx, m_formatGroup, m_formatMode);
    DDX_Radio(dx, m_colorGroup, m_colorMode);
    // Only ticked formats compared without regard to colour leave the originals out.
    if (dx.m_bSaveAndValidate)
        SetNeedsOriginals(!(m_formatMode == SelectedFormats && m_colorMode == IgnoreColor));
}

bool CPPSelFileFormat::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (code != CN_UPDATE_COMMAND_UI || !ui)
        return CPPSelBase::OnCmdMsg(id, code, ui);
    switch (id) {
    case ListId:
    case SelectAllId:
    case SelectNoneId:
        ui->Enable(IsActive() && !m_sameFormat.isChecked());
        return true;
    default:
        return CPPSelBase::OnCmdMsg(id, code, ui);
    }
}
