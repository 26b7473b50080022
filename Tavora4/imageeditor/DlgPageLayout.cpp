/*
 * Edits page layout settings beside a sketch of the page. A change in a control goes through
 * OnChanged, which copies all the controls into m_settings, updates the enabled states and
 * repaints the sketch at once or after a short delay. The sketch holds the address of m_settings,
 * so the settings must be current before it paints. OnInitDialog has to run before changes count,
 * since m_ready is set at its end. DoModal either runs the normal event loop or passes the dialog
 * to an installed runner.
 */
#include "imageeditor/DlgPageLayout.h"

#include "DialogLayout.h"
#include "TQMessageBox.h"
#include "TQWnd.h"
#include "shell/TavoraApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QSpinBox>
#include <utility>

namespace {

// A function-local static is built on first use, so SetRunner works even when called during
// another file's static initialisation. It starts empty, which means a normal modal run.
CDlgPageLayout::Runner& CurrentRunner() {
    static CDlgPageLayout::Runner runner;
    return runner;
}

QDoubleSpinBox* MarginSpin() {
    auto* spin = new QDoubleSpinBox;
    spin->setRange(0, SPageLayout::MaxMargin);
    spin->setDecimals(2);
    spin->setAccelerated(true);
    return spin;
}

} // namespace

// Returns the runner that was installed before, so a caller can put it back afterwards; an empty
// one brings back the normal modal run.
CDlgPageLayout::Runner CDlgPageLayout::SetRunner(Runner runner) {
    return std::exchange(CurrentRunner(), std::move(runner));
}

CDlgPageLayout::CDlgPageLayout(const SPageLayout& settings, const LBitmap* bitmap, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_settings(settings), m_bitmap(bitmap),
      m_printer(TavoraApp() ? TavoraApp()->GetPrinter() : nullptr),
      m_fit(new QCheckBox(QStringLiteral("&Fit to page"))), m_center(new QCheckBox(QStringLiteral("Center on page"))),
      m_scale(new QSpinBox), m_marginLeft(MarginSpin()), m_marginTop(MarginSpin()), m_marginRight(MarginSpin()),
      m_marginBottom(MarginSpin()), m_units(new QComboBox), m_colors(new QComboBox),
      m_negative(new QCheckBox(QStringLiteral("&Negative"))), m_sketchPlace(new QLabel),
      m_printerButton(new QPushButton(QStringLiteral("&Printer..."))), m_ok(new QPushButton(QStringLiteral("OK"))),
      m_cancel(new QPushButton(QStringLiteral("Cancel"))), m_help(new QPushButton(QStringLiteral("Help"))),
      m_sketch(&m_settings), m_timer(this) {
    setWindowTitle(QStringLiteral("Page Layout"));
    m_timer.setObjectName(QStringLiteral("LayoutTimer892"));
    // Each start() restarts a running single-shot timer, so a burst of changes, such as a held
    // spin arrow, ends in one repaint, UpdateDelay after the last of them.
    m_timer.setSingleShot(true);
    m_timer.setInterval(UpdateDelay);
    // update has several overloads; qOverload<> picks the one without arguments.
    connect(&m_timer, &QTimer::timeout, &m_sketch, qOverload<>(&QWidget::update));
    CreateControls();
}

CDlgPageLayout::~CDlgPageLayout() { m_timer.stop(); }

void CDlgPageLayout::CreateControls() {
    using namespace DialogLayout;
    SizeDialog(this, 330, 190);
    auto* margins = new QGroupBox(QStringLiteral(" Margins and Positioning: "));
    PlaceControl(this, margins, -1, QRect(7, 7, 150, 128));
    PlaceControl(this, m_fit, IdFitToPage, QRect(14, 19, 120, 10));
    PlaceControl(this, m_center, IdCenter, QRect(14, 32, 120, 10));
    m_scale->setRange(SPageLayout::MinScale, SPageLayout::MaxScale);
    m_scale->setAccelerated(true);
    struct SRow {
        const char* label;
        QAbstractSpinBox* spin;
        int32_t id;
    } rows[] = {
        {"S&cale: ", m_scale, IdScale},
        {"&Left:", m_marginLeft, IdMarginLeft},
        {"&Top:", m_marginTop, IdMarginTop},
        {"Ri&ght:", m_marginRight, IdMarginRight},
        {"Botto&m: ", m_marginBottom, IdMarginBottom},
    };
    // Five rows, 15 units apart, start at 46, 61, 76, 91 and 106; y then stands at 121, where the
    // units box goes.
    int y = 46;
    for (const SRow& row : rows) {
        auto* label = new QLabel(QString::fromLatin1(row.label));
        label->setBuddy(row.spin);
        PlaceControl(this, label, -1, QRect(14, y + 2, 50, 8));
        PlaceControl(this, row.spin, row.id, QRect(66, y, 60, 12));
        y += 15;
    }
    // The order of these entries matters, as does that of the colour entries below: ReadControls
    // stores the bare index in Units and ColorMode.
    m_units->addItems({QStringLiteral("Millimeter"), QStringLiteral("Centimeter"), QStringLiteral("Inches")});
    PlaceControl(this, m_units, IdUnits, QRect(66, y, 84, 60));
    auto* colours = new QGroupBox(QStringLiteral("Colors: "));
    PlaceControl(this, colours, -1, QRect(7, 138, 150, 44));
    m_colors->addItems({QStringLiteral("Color Print"), QStringLiteral("Grayscale")});
    PlaceControl(this, m_colors, IdColors, QRect(14, 150, 100, 60));
    PlaceControl(this, m_negative, IdNegative, QRect(14, 166, 100, 10));
    // Hidden and disabled, this label only reserves the rectangle that OnInitDialog gives to the
    // sketch.
    PlaceControl(this, m_sketchPlace, IdSketchPlace, QRect(164, 7, 159, 154));
    m_sketchPlace->hide();
    m_sketchPlace->setEnabled(false);
    PlaceControl(this, m_printerButton, IdPrinter, QRect(164, 168, 50, 14));
    PlaceControl(this, m_ok, IdOk, QRect(217, 168, 34, 14));
    PlaceControl(this, m_cancel, IdCancel, QRect(254, 168, 34, 14));
    PlaceControl(this, m_help, IdHelp, QRect(291, 168, 32, 14));
    m_ok->setDefault(true);
    // The change signals are connected last, so those raised while the controls are being filled,
    // such as a combo box selecting its first entry, reach no handler.
    connect(m_ok, &QPushButton::clicked, this, &CDlgPageLayout::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [this] { CallHelpHook(HelpIdBase + GetTemplateId(), HelpContext); });
    connect(m_printerButton, &QPushButton::clicked, this, [this] { OnPrinter(); });
    // The two check boxes repaint at once, being single clicks that switch whole groups of
    // controls; the other controls go through the timer.
    connect(m_fit, &QCheckBox::toggled, this, [this] { OnChanged(true); });
    connect(m_center, &QCheckBox::toggled, this, [this] { OnChanged(true); });
    connect(m_negative, &QCheckBox::toggled, this, [this] { OnChanged(false); });
    connect(m_scale, &QSpinBox::valueChanged, this, [this] { OnChanged(false); });
    for (QDoubleSpinBox* spin : {m_marginLeft, m_marginTop, m_marginRight, m_marginBottom})
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this] { OnChanged(false); });
    connect(m_units, &QComboBox::currentIndexChanged, this, [this] { OnChanged(false); });
    connect(m_colors, &QComboBox::currentIndexChanged, this, [this] { OnChanged(false); });
}

void CDlgPageLayout::SetPrinter(QPrinter* printer) {
    m_printer = printer;
    m_sketch.SetPrinter(printer);
    m_sketch.update();
}

void CDlgPageLayout::OnInitDialog() {
    CDialogBase::OnInitDialog();
    // Holds off OnChanged while the controls are filled. Otherwise a first setChecked that ticks
    // the fit box would run ReadControls and overwrite the stored scale and margins with the
    // spins' starting values.
    m_ready = false;
    // The sketch is a member and not a heap object, yet it may have this dialog as parent: members
    // are destroyed before the QWidget base, so the sketch has left the child list before the base
    // deletes its children.
    m_sketch.setParent(this);
    CTQWnd::SetDlgCtrlID(&m_sketch, CPageLayoutPreviewWnd::Id);
    m_sketch.setGeometry(m_sketchPlace->geometry());
    m_sketch.SetBitmap(m_bitmap);
    m_sketch.SetPrinter(m_printer);
    m_sketch.show();
    ValuesToControls();
    UpdateEnables();
    m_ready = true;
}

// A runner replaces exec, so the dialog is never shown by this method and OnInitDialog has to be
// called by hand. The runner's return value is passed on unchanged and so should be IDOK or
// IDCANCEL.
int CDlgPageLayout::DoModal() {
    const Runner& runner = CurrentRunner();
    if (runner) {
        OnInitDialog();
        return runner(*this);
    }
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CDlgPageLayout::ValuesToControls() {
    m_fit->setChecked(m_settings.FitToPage);
    m_center->setChecked(m_settings.Center);
    m_scale->setValue(m_settings.Scale);
    m_marginLeft->setValue(m_settings.MarginLeft);
    m_marginTop->setValue(m_settings.MarginTop);
    m_marginRight->setValue(m_settings.MarginRight);
    m_marginBottom->setValue(m_settings.MarginBottom);
    // A stored unit outside the list falls back to the first entry: with three entries, 3 or -1
    // selects Millimeter. Any colour mode other than Grayscale likewise selects the first colour
    // entry.
    m_units->setCurrentIndex(m_settings.Units >= 0 && m_settings.Units < m_units->count() ? m_settings.Units : 0);
    m_colors->setCurrentIndex(m_settings.ColorMode == SPageLayout::Grayscale ? 1 : 0);
    m_negative->setChecked(m_settings.Negative);
}

// Reads disabled controls too, so the scale survives while fit is ticked and the margins survive
// while center is ticked.
void CDlgPageLayout::ReadControls() {
    m_settings.FitToPage = m_fit->isChecked();
    m_settings.Center = m_center->isChecked();
    m_settings.Scale = m_scale->value();
    m_settings.MarginLeft = m_marginLeft->value();
    m_settings.MarginTop = m_marginTop->value();
    m_settings.MarginRight = m_marginRight->value();
    m_settings.MarginBottom = m_marginBottom->value();
    m_settings.Units = m_units->currentIndex();
    m_settings.ColorMode = m_colors->currentIndex();
    m_settings.Negative = m_negative->isChecked();
}

// Fitting to the page leaves no scale to choose, and centering leaves no margins, so their unit is
// disabled with them.
void CDlgPageLayout::UpdateEnables() {
    m_scale->setEnabled(!m_fit->isChecked());
    const bool margins = !m_center->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{m_marginLeft, m_marginTop, m_marginRight, m_marginBottom, m_units})
        control->setEnabled(margins);
}

void CDlgPageLayout::OnChanged(bool now) {
    if (!m_ready)
        return;
    // Must come before the repaint, because the sketch draws from m_settings and not from the
    // controls.
    ReadControls();
    UpdateEnables();
    if (now)
        m_sketch.update();
    else
        m_timer.start();
}

// The setup dialog works on the printer object itself, so there is nothing to copy back. The
// repaint is asked for whatever the outcome; after a cancel it just draws the same page again.
void CDlgPageLayout::OnPrinter() {
    if (!m_printer)
        return;
    QPageSetupDialog dialog(m_printer, this);
    dialog.exec();
    m_timer.start();
}

// Needed even though OnChanged keeps m_settings current: a fallback made while the controls were
// filled, such as an unknown unit shown as Millimeter, was not read back, and without this it
// would be lost if the user pressed OK straight away.
void CDlgPageLayout::accept() {
    // The spins hold their values to the accepted ranges, so what they show is valid.
    ReadControls();
    CDialogBase::accept();
}
