/*
 * Asks for a time zone and keeps it in the profile as a bias in minutes, or as LocalBias for this
 * computer's zone. The constructor loads the kept bias, OnInitDialog selects its entry, and OK
 * stores the chosen entry's item data; Cancel writes nothing.
 */
#include "editors/exif/DlgEXIFTZ.h"

#include "DialogLayout.h"
#include "TQProfile.h"
#include "editors/exif/EXIFClock.h"

#include <QTimeZone>
#include <cstdlib>

namespace tqeditors {

namespace {

const QString& Section() {
    static const QString section = QStringLiteral("Settings\\IPTCEdit");
    return section;
}

const QString& BiasEntry() {
    static const QString entry = QStringLiteral("EXIFTZBIAS");
    return entry;
}

} // namespace

// LocalBias is the default when the profile has no entry. The list is filled later, so a bias set
// before the dialog runs is still honoured.
CDlgEXIFTZ::CDlgEXIFTZ(QWidget* parent)
    : CDialogBase(TemplateId, parent), m_nBias(CTQProfile::GetInt(Section(), BiasEntry(), LocalBias)) {
    setWindowTitle(QStringLiteral("EXIF Date/Time Import"));
    BuildControls();
}

void CDlgEXIFTZ::BuildControls() {
    DialogLayout::SizeDialog(this, 220, 84);
    m_prompt.setText(QStringLiteral("&Time zone in which the images were taken:"));
    m_prompt.setBuddy(&m_list);
    DialogLayout::PlaceControl(this, &m_prompt, -1, QRect(7, 7, 206, 8));
    m_list.setMaxVisibleItems(20);
    DialogLayout::PlaceControl(this, &m_list, IdZone, QRect(7, 18, 206, 12));
    m_localLabel.setText(QStringLiteral("Local time zone:"));
    DialogLayout::PlaceControl(this, &m_localLabel, -1, QRect(7, 38, 70, 8));
    DialogLayout::PlaceControl(this, &m_localZone, IdLocalZone, QRect(80, 38, 133, 8));
    m_ok.setText(QStringLiteral("OK"));
    m_ok.setDefault(true);
    DialogLayout::PlaceControl(this, &m_ok, IdOK, QRect(109, 63, 50, 14));
    m_cancel.setText(QStringLiteral("Cancel"));
    DialogLayout::PlaceControl(this, &m_cancel, IdCancel, QRect(163, 63, 50, 14));
    connect(&m_ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(&m_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void CDlgEXIFTZ::OnInitDialog() {
    CDialogBase::OnInitDialog();
    FillList();
    m_localZone.setText(LocalZoneText(CEXIFClock::CurrentDateTime()));
}

void CDlgEXIFTZ::FillList() {
    m_list.clear();
    m_list.addItem(QStringLiteral("<Local>"), LocalBias);
    int selected = 0;
    for (int hours = MaxHours; hours >= -MaxHours; --hours) {
        m_list.addItem(QString::asprintf("GMT%+02d:00", hours), hours * 60);
        // The division drops minutes, so 330 selects GMT+5:00. A bias beyond 23 hours matches no
        // entry and leaves <Local> selected.
        if (m_nBias != LocalBias && hours == m_nBias / 60)
            selected = m_list.count() - 1;
    }
    m_list.setCurrentIndex(selected);
}

// The offset in force at the instant: summer time counts only while it is on.
QString CDlgEXIFTZ::LocalZoneText(const QDateTime& at) {
    // The sign is the reverse of the list's: GMT+5:30 gives -330 here, while the list holds 300
    // for GMT+5:00. Negating again below gives 5, and 330 % 60 gives 30.
    const int bias = -QTimeZone::systemTimeZone().offsetFromUtc(at) / 60;
    return QString::asprintf("GMT%+02d:%02d", -bias / 60, std::abs(bias) % 60);
}

void CDlgEXIFTZ::accept() {
    // The item data already holds the bias, including LocalBias for the first entry, so nothing is
    // parsed from the text.
    if (const int chosen = m_list.currentIndex(); chosen >= 0)
        m_nBias = m_list.itemData(chosen).toInt();
    CTQProfile::WriteInt(Section(), BiasEntry(), m_nBias);
    CDialogBase::accept();
}

} // namespace tqeditors
