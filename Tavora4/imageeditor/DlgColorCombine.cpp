/*
 * Lets the user pick an open image for each channel of a colour model and copies the picked
 * bitmaps into an array of planes. Initialisation labels the rows, lists the open images and
 * preselects those whose titles begin with a channel name; OK turns each selection back into a
 * bitmap. Each list item carries an index into m_documents, so that vector must keep its order
 * from the filling of the lists until OK.
 */
#include "imageeditor/DlgColorCombine.h"

#include "DialogLayout.h"
#include "QDLLogfile.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "imageeditor/TQImgDoc.h"
#include "imageeditor/TQImgOpenImages.h"
#include "res/Tavora4Strings.h"
#include "shell/TavoraApp.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

CDlgColorCombine::CDlgColorCombine(int model, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_model(model), m_ok(new QPushButton(QStringLiteral("OK"))),
      m_cancel(new QPushButton(QStringLiteral("Cancel"))) {
    using namespace DialogLayout;
    setWindowTitle(QStringLiteral("Color Combine"));
    SizeDialog(this, 186, 104);
    // Four rows are built for every model, at y 7, 25, 43 and 61; OnInitDialog hides the last one
    // unless the model is CMYK.
    for (size_t i = 0; i < 4; ++i) {
        m_labels[i] = new QLabel;
        m_combos[i] = new QComboBox;
        m_labels[i]->setBuddy(m_combos[i]);
        const int y = 7 + int(i) * 18;
        PlaceControl(this, m_labels[i], LabelIds[i], QRect(7, y + 2, 50, 8));
        PlaceControl(this, m_combos[i], ComboIds[i], QRect(60, y, 119, 80));
    }
    m_ok->setDefault(true);
    PlaceControl(this, m_ok, IdOk, QRect(71, 83, 50, 14));
    PlaceControl(this, m_cancel, IdCancel, QRect(129, 83, 50, 14));
    connect(m_ok, &QPushButton::clicked, this, &CDlgColorCombine::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CDlgColorCombine::~CDlgColorCombine() = default;

// The names come from one string with parts separated by '|', of which at most four are kept, each
// cut at its first '%': "Red%1" would give "Red". A model outside the table leaves the names
// empty, which gives blank labels and no proposals.
void CDlgColorCombine::LoadNames() {
    m_names.clear();
    if (m_model < 0 || m_model >= int(NameStrings.size()))
        return;
    for (const QString& part : LoadTavora4String(NameStrings[size_t(m_model)]).split(u'|').mid(0, 4))
        m_names.push_back(part.left(part.indexOf(u'%') < 0 ? part.size() : part.indexOf(u'%')));
}

void CDlgColorCombine::OnInitDialog() {
    CDialogBase::OnInitDialog();
    LoadNames();
    for (size_t i = 0; i < 4; ++i)
        m_labels[i]->setText(i < size_t(m_names.size()) ? m_names[qsizetype(i)] : QString());
    const bool fourth = m_model == ModelCMYK;
    m_labels[3]->setVisible(fourth);
    m_labels[3]->setEnabled(fourth);
    m_combos[3]->setVisible(fourth);
    m_combos[3]->setEnabled(fourth);
    // A null result ends the dialog here, whereas an empty list lets it open with nothing
    // selected.
    const auto images = CTQImgOpenImages::List();
    if (!images) {
        done(IDCANCEL);
        return;
    }
    // QPointer turns null when its document is destroyed, so a document closed while the dialog is
    // open leaves no dangling pointer.
    for (const CTQImgOpenImages::SEntry& entry : *images)
        m_documents.emplace_back(entry.document);
    for (int i = 0; i < UsedChannels(); ++i) {
        // The item data is the position in m_documents. The two match because both are filled from
        // the same list, and the vector is empty before this.
        for (size_t d = 0; d < images->size(); ++d)
            m_combos[size_t(i)]->addItem((*images)[d].title, int(d));
        m_combos[size_t(i)]->setCurrentIndex(m_combos[size_t(i)]->count() > 0 ? 0 : -1);
    }
    Propose();
}

// Selects the first title that begins with the channel's name, matching case: for "Red" and the
// titles "Photo", "Red Photo", item 1 is chosen. Without a match the list stays at item 0. The
// loop is also bounded by the number of names, which can be smaller than the number of channels.
void CDlgColorCombine::Propose() {
    for (int i = 0; i < UsedChannels() && i < m_names.size(); ++i) {
        QComboBox& combo = *m_combos[size_t(i)];
        for (int item = 0; item < combo.count(); ++item)
            if (combo.itemText(item).startsWith(m_names[i], Qt::CaseSensitive)) {
                combo.setCurrentIndex(item);
                break;
            }
    }
}

void CDlgColorCombine::accept() {
    try {
        LBitmap::Planes chosen;
        for (int i = 0; i < UsedChannels(); ++i) {
            const QComboBox& combo = *m_combos[size_t(i)];
            // No selection has to be mapped to -1 explicitly, since the empty item data would
            // convert to 0 and pass for the first document.
            const int entry = combo.currentIndex() < 0 ? -1 : combo.currentData().toInt();
            const LBitmap* bitmap = CTQImgOpenImages::BitmapOf(m_documents, entry);
            if (!bitmap) {
                if (CQDLLogfile* log = CTavoraApp::GetLogFile())
                    log->AddError(u"Invalid Selection", __LINE__, u"DlgColorCombine");
                done(IDCANCEL);
                return;
            }
            chosen[size_t(i)] = *bitmap;
        }
        // The planes are handed over only when every used channel has a bitmap; a failure on a
        // later channel leaves m_channels as it was.
        m_channels = std::move(chosen);
    } catch (const std::exception& e) {
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(e, __LINE__, u"DlgColorCombine");
        TQMessageBox::ShowException(e);
        done(IDCANCEL);
        return;
    } catch (...) {
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(TQErr::Unknown, __LINE__, u"DlgColorCombine");
        done(IDCANCEL);
        return;
    }
    CDialogBase::accept();
}
