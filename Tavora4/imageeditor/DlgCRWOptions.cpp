/*
 * Moves a set of raw development settings between a parameter object, plain integer members and
 * the Qt controls. DoDataExchange picks the direction: at initialisation the parameters go into
 * the members and then the controls, on OK the controls go into the members and then the
 * parameters. Cancel goes straight to reject, so only OK writes to the parameter object. List
 * positions are themselves the values written, so the order of the texts given to each list is
 * part of the data format.
 */
#include "imageeditor/DlgCRWOptions.h"

#include "RAWParameters.h"
#include "DialogLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

namespace {

// Adding to an empty combo box makes its first item current, so a list never starts blank;
// ValuesToControls sets the real position later.
QComboBox* ListOf(const QStringList& items) {
    auto* list = new QComboBox;
    list->addItems(items);
    return list;
}

// Contrast, saturation and sharpness share these positions: 0 is "As shot", 2 is "Normal".
// Reordering or inserting a text changes the meaning of numbers already held in the parameters.
QStringList Levels() {
    return {QStringLiteral("As shot"), QStringLiteral("Low"), QStringLiteral("Normal"), QStringLiteral("High")};
}

// A list position as the combo box shows it; -1 (no selection) for one it does not hold.
int IndexIn(const QComboBox* list, int32_t value) { return value >= 0 && value < list->count() ? value : -1; }

// Narrows a flag to 0 or 1: a parameter of 5 loads as a ticked box and goes back as 1.
int32_t Checked(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }

} // namespace

CDlgCRWOptions::CDlgCRWOptions(CRAWParameters* parameters, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_ok(new QPushButton(QStringLiteral("OK"))),
      m_cancel(new QPushButton(QStringLiteral("Cancel"))),
      m_linearCheck(new QCheckBox(QStringLiteral("&Linear (Disables all processing) "))),
      m_autoLevelsCheck(new QCheckBox(QStringLiteral("&Auto levels"))),
      m_suppressCheck(new QCheckBox(QStringLiteral("&Suppress false colors"))), m_contrastList(ListOf(Levels())),
      m_noiseList(ListOf({QStringLiteral("Off"), QStringLiteral("Light"), QStringLiteral("Medium"),
                          QStringLiteral("High"), QStringLiteral("Extra High")})),
      m_saturationList(ListOf(Levels())), m_sharpnessList(ListOf(Levels())),
      m_whiteBalanceList(ListOf({QStringLiteral("As shot"), QStringLiteral("Automatic"), QStringLiteral("Daylight"),
                                 QStringLiteral("Cloudy"), QStringLiteral("Tungsten"),
                                 QStringLiteral("Fluorescent"), QStringLiteral("Flash")})),
      m_parameters(parameters) {
    setWindowTitle(QStringLiteral("Canon CRW"));
    CreateControls();
}

CDlgCRWOptions::~CDlgCRWOptions() = default;

void CDlgCRWOptions::CreateControls() {
    using namespace DialogLayout;
    SizeDialog(this, 206, 170);
    struct SRow {
        const char* label;
        QComboBox* list;
        int32_t id;
    } rows[] = {
        {"&White balance:", m_whiteBalanceList, IdWhiteBalance},
        {"&Contrast:", m_contrastList, IdContrast},
        {"S&aturation:", m_saturationList, IdSaturation},
        {"S&harpness:", m_sharpnessList, IdSharpness},
        {"&Noise removal:", m_noiseList, IdNoiseRemoval},
    };
    // The five rows sit 18 units apart at 7, 25, 43, 61 and 79. The loop leaves y at 97, and the
    // check boxes below depend on that: they land at 97, 110 and 123. Another row would push them
    // down towards the buttons fixed at 149.
    int y = 7;
    for (const SRow& row : rows) {
        auto* label = new QLabel(QString::fromLatin1(row.label));
        // The buddy makes the label's underlined letter move the focus to its list.
        label->setBuddy(row.list);
        PlaceControl(this, label, -1, QRect(7, y + 2, 70, 8));
        PlaceControl(this, row.list, row.id, QRect(80, y, 119, 60));
        y += 18;
    }
    PlaceControl(this, m_autoLevelsCheck, IdAutoLevels, QRect(7, y, 192, 10));
    PlaceControl(this, m_suppressCheck, IdSuppressFalseColor, QRect(7, y + 13, 192, 10));
    PlaceControl(this, m_linearCheck, IdLinear, QRect(7, y + 26, 192, 10));
    m_ok->setDefault(true);
    PlaceControl(this, m_ok, IdOk, QRect(91, 149, 50, 14));
    PlaceControl(this, m_cancel, IdCancel, QRect(149, 149, 50, 14));
    connect(m_ok, &QPushButton::clicked, this, &CDlgCRWOptions::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CDlgCRWOptions::OnInitDialog() {
    CDialogBase::OnInitDialog();
    // The controls exist since the constructor, so loading only has to fill them.
    DoDataExchange(false);
}

// The members are the middle stage in both directions, so the two calls of each branch cannot be
// swapped: the second one reads what the first one wrote.
void CDlgCRWOptions::DoDataExchange(bool save) {
    if (save) {
        ControlsToValues();
        ValuesToParameters();
    } else {
        ParametersToValues();
        ValuesToControls();
    }
}

void CDlgCRWOptions::ParametersToValues() {
    // With null parameters the members keep their zeros, so the dialog opens with the boxes clear
    // and each list at its first entry.
    if (!m_parameters)
        return;
    m_linear = m_parameters->Linear;
    m_autoLevels = m_parameters->AutoLevels;
    m_suppressFalseColor = m_parameters->SuppressFalseColor;
    m_contrast = m_parameters->Contrast;
    m_saturation = m_parameters->Saturation;
    m_sharpness = m_parameters->Sharpness;
    m_whiteBalance = m_parameters->WhiteBalance;
    m_noiseRemoval = m_parameters->NoiseRemoval;
}

void CDlgCRWOptions::ValuesToControls() {
    m_autoLevelsCheck->setChecked(m_autoLevels != 0);
    m_linearCheck->setChecked(m_linear != 0);
    m_suppressCheck->setChecked(m_suppressFalseColor != 0);
    // A position the list does not hold leaves it without a selection: 4 selects "Extra High" in
    // the five-entry noise list, but gives -1 in this four-entry one.
    m_contrastList->setCurrentIndex(IndexIn(m_contrastList, m_contrast));
    m_noiseList->setCurrentIndex(IndexIn(m_noiseList, m_noiseRemoval));
    m_saturationList->setCurrentIndex(IndexIn(m_saturationList, m_saturation));
    m_sharpnessList->setCurrentIndex(IndexIn(m_sharpnessList, m_sharpness));
    m_whiteBalanceList->setCurrentIndex(IndexIn(m_whiteBalanceList, m_whiteBalance));
}

void CDlgCRWOptions::ControlsToValues() {
    m_autoLevels = Checked(m_autoLevelsCheck);
    m_linear = Checked(m_linearCheck);
    m_suppressFalseColor = Checked(m_suppressCheck);
    m_contrast = m_contrastList->currentIndex();
    m_noiseRemoval = m_noiseList->currentIndex();
    m_saturation = m_saturationList->currentIndex();
    m_sharpness = m_sharpnessList->currentIndex();
    m_whiteBalance = m_whiteBalanceList->currentIndex();
}

// In the record's order; the field after linear is cleared.
void CDlgCRWOptions::ValuesToParameters() {
    if (!m_parameters)
        return;
    m_parameters->Linear = m_linear;
    m_parameters->Reserved = 0;
    m_parameters->AutoLevels = m_autoLevels;
    m_parameters->SuppressFalseColor = m_suppressFalseColor;
    m_parameters->Contrast = m_contrast;
    m_parameters->Saturation = m_saturation;
    m_parameters->Sharpness = m_sharpness;
    m_parameters->WhiteBalance = m_whiteBalance;
    m_parameters->NoiseRemoval = m_noiseRemoval;
}

// The parameters are filled before the dialog closes and stored after it. StoreSettings still runs
// before a modal exec returns, because exec's event loop can end only once this handler is done.
void CDlgCRWOptions::accept() {
    DoDataExchange(true);
    QDialog::accept();
    if (m_parameters)
        m_parameters->StoreSettings();
}
