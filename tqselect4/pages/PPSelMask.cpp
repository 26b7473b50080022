/*
 * Lets the user paint segments over a picture and carries them to and from a record. While the
 * page is open the display holds the current segments; Load copies them in from the record and
 * Store collects them again. The picture is drawn by ShowOriginal, which only Reset and Load call
 * here, so SetOriginalImage has to come before one of them to have a visible effect. A sized copy
 * of the picture is kept with a key, which spares repeated decoding.
 */
#include "pages/PPSelMask.h"

#include "DataExchange.h"
#include "DialogBase.h"
#include "DialogLayout.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "TQWnd.h"
#include "WaitCursor.h"
#include "builder/SelPageTable.h"
#include "builder/SelectStrings.h"

#include <QFileInfo>

namespace {

constexpr int kGridSize = 20;

[[maybe_unused]] const CSelPageTable::SFixedMaker g_previous =
    CSelPageTable::SetMaker(QString::fromUtf16(SSelMask::Key), {&CPPSelMask::Make, &CSelPageTable::KeepNone});

} // namespace

CPPSelMask::CPPSelMask(QWidget* parent)
    : CPPSelBase(TemplateId, parent), m_interactiveBox(QStringLiteral("&Interactive Mode ")),
      m_explanation(QStringLiteral("Define the area of interest by coloring the parts of the image that should be "
                                   "considered during the match. Hatched segments are treated as 'don't care' "
                                   "and have no influence on the match result.")),
      m_reset(QStringLiteral("&Reset")),
      m_mouseHelp(QStringLiteral("Use the left mouse button to include and the right mouse button to exclude "
                                 "segments.")) {
    PlaceControls();
    // The button clears the painted segments only. The interactive box and the record stay as they
    // are until Store, unlike with the page's Reset.
    connect(&m_reset, &QPushButton::clicked, this, [this] { m_display.ClearSegments(); });
    connect(&m_brush, &QPushButton::clicked, this, [this] { m_display.SetBrushRadius(m_brush.GetMode()); });
    OnInitDialog();
}

CPPSelMask::~CPPSelMask() = default;

void CPPSelMask::PlaceControls() {
    resize(CDialogBase::MapDialogRect(QRect(0, 0, 252, 232), font()).size());
    const auto place = [this](QWidget& control, int32_t id, QRect units) {
        DialogLayout::PlaceControl(this, &control, id, units);
    };
    place(m_interactiveBox, InteractiveId, {7, 7, 238, 10});
    place(m_explanation, -1, {7, 20, 238, 26});
    place(m_displayPlace, DisplayId, {7, 50, 180, 150});
    place(m_reset, ResetId, {193, 50, 52, 14});
    place(m_brush, BrushId, {193, 68, 22, 14});
    place(m_mouseHelp, -1, {7, 206, 238, 18});
    for (QLabel* text : {&m_explanation, &m_mouseHelp})
        text->setWordWrap(true);
    // This label only reserves the area in dialog units. OnInitDialog copies its geometry to the
    // real display, so PlaceControls has to run first.
    m_displayPlace.hide();
    m_displayPlace.setEnabled(false);
}

std::unique_ptr<CPPSelBase> CPPSelMask::Make(QWidget* parent) {
    return std::make_unique<CPPSelMask>(parent);
}

QString CPPSelMask::GetTitle() const {
    return SelectStrings::Load(TemplateId);
}

QString CPPSelMask::GetKey() const {
    return QString::fromUtf16(SSelMask::Key);
}

void CPPSelMask::OnInitDialog() {
    CPPSelBase::OnInitDialog();
    // The display is a member as well as a child widget. Members are destroyed before the base
    // class, and a dying QWidget leaves its parent's child list, so it is not deleted twice.
    m_display.setParent(this);
    m_display.setGeometry(m_displayPlace.geometry());
    m_display.setWindowTitle(QStringLiteral("Display"));
    CTQWnd::SetDlgCtrlID(&m_display, DisplayId);
    m_display.show();
    m_display.SetGrid(kGridSize, kGridSize);
    m_brush.SetMode(1);
    // The radius is handed over explicitly because the constructor's handler does so only on a
    // click.
    m_display.SetBrushRadius(m_brush.GetMode());
}

// An empty path or a missing engine counts as not on line, and the order of the tests keeps the
// engine from being used before it is checked.
bool CPPSelMask::OriginalOnline() const {
    const CTQWinEngine* engine = GetEngine();
    return !m_original.isEmpty() && engine &&
           engine->FileSys().IsFileOnline(CTQURI(m_original, false)) == TQErr::Ok;
}

void CPPSelMask::ShowOriginal() {
    if (!OriginalOnline()) {
        m_display.ClearImage();
        return;
    }
    const QFileInfo info(m_original);
    // Path, window size, modification time and byte count must all match for the kept picture to
    // be reused, so a file overwritten under the same name is decoded again. An empty key never
    // matches, as its byte count is -1.
    const SPictureKey key{m_original, m_display.size(), info.lastModified(), info.size()};
    if (key == m_pictureKey && m_picture.IsAllocated()) {
        m_display.SetImage(m_picture);
        return;
    }
    // Key and picture are dropped together before decoding, so a failed load cannot leave the old
    // picture behind under a valid key.
    m_pictureKey = {};
    m_picture.Free();
    CTQImgBitmap loaded;
    try {
        const CWaitCursor wait;
        // Counted before the load, so failed attempts are included; a reuse of the kept picture is
        // not.
        ++m_decodes;
        if (loaded.Load(m_original, 24) != LBase::Success) {
            m_display.ClearImage();
            return;
        }
        m_display.SetImage(loaded);
    } catch (...) {
        // A picture that cannot be read is not shown; the grid works without it.
        m_display.ClearImage();
        return;
    }
    // Only a picture at the window's size is kept: an unsized one is sized at the first
    // layout.
    if (m_display.HasImage() && m_display.Picture().GetWidth() == key.window.width() &&
        m_display.Picture().GetHeight() == key.window.height()) {
        m_picture = m_display.Picture();
        m_pictureKey = key;
    }
}

uint32_t CPPSelMask::Reset() {
    const uint32_t code = CPPSelBase::Reset();
    m_record.Reset();
    m_display.ClearSegments();
    ShowOriginal();
    m_interactive = 0;
    UpdateData(false);
    return code;
}

void CPPSelMask::Load(CTQMemFile& file) {
    LoadRecord(file, m_record, u"PPSelMask"_qs);
    // Only mode 1 is interactive; any other stored value shows as manual and is written back as 0.
    m_interactive = m_record.Mode == 1 ? 1 : 0;
    m_display.SetSegments(m_record);
    ShowOriginal();
    UpdateData(false);
}

void CPPSelMask::Store(CTQMemFile& file) {
    UpdateData(true);
    CPPSelBase::Store(file);
    // One choice: a page no longer interactive stores manual 0 over a loaded 1.
    m_record.Mode = m_interactive != 0 ? 1 : 0;
    // The record's segments may be out of date until this call, so it must come before the record
    // is written.
    m_display.GetSegments(m_record);
    m_record.Store(&file, false);
}

void CPPSelMask::DoDataExchange(CDataExchange& dx) {
    DDX_Check(dx, m_interactiveBox, m_interactive);
    // The segments choose the parts of the originals a match compares.
    if (dx.m_bSaveAndValidate) {
        SetNeedsOriginals(true);
        SetInterActive(m_interactiveBox.isChecked());
    }
}
