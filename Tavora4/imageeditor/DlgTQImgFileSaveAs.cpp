/*
 * Asks for a file name and save format and hands both back as a path and an SSaveFormatChoice. The
 * constructor turns the save formats into name filters and preselects the one in the choice. A
 * picked filter then goes through OnTypeChange, which changes the extension and the choice, while
 * OnOptions edits the same choice in a second dialog. Filter indexes count from 1: filter n
 * belongs to entry n - 1 of both m_filters and the formats, so the two lists must keep the same
 * order.
 */
#include "imageeditor/DlgTQImgFileSaveAs.h"

#include "TQWnd.h"
#include "shell/DlgFileSaveOptions.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

CDlgTQImgFileSaveAs::CDlgTQImgFileSaveAs(const SSaveFormatChoice* choice, const QString& initialName,
                                         QWidget* parent)
    : QFileDialog(parent) {
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::ReadOnly, false);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    if (choice)
        m_choice = *choice;
    for (const STQSaveFormat& format : m_formats.GetFormats())
        m_filters << QStringLiteral("%1 (*%2)").arg(format.Name, format.Extension);
    setNameFilters(m_filters);
    const QFileInfo initial(initialName);
    // A bare name has the path ".", which would not name a folder to start in; the dialog then
    // keeps its own.
    if (!initial.path().isEmpty() && initial.path() != u"."_qs)
        setDirectory(initial.path());
    QString name = initial.fileName();
    const auto& formats = m_formats.GetFormats();
    m_filterIndex = 1;
    for (const STQSaveFormat& format : formats) {
        if (format.Code == m_choice.Format) {
            // Only the last extension is replaced: "photo.old.jpg" with a format extension of
            // ".png" becomes "photo.old.png".
            name = initial.completeBaseName() + format.Extension;
            break;
        }
        ++m_filterIndex;
    }
    if (m_filterIndex <= int(formats.size()))
        selectNameFilter(m_filters[m_filterIndex - 1]);
    selectFile(name);
    // The button has to exist before its enabled state is set here and by OnTypeChange.
    AddOptionsButton();
    if (m_filterIndex >= 1 && m_filterIndex <= int(formats.size()))
        m_options->setEnabled(formats[size_t(m_filterIndex - 1)].Flags & STQSaveFormat::FlagQuality);
    connect(this, &QFileDialog::filterSelected, this, [this](const QString& filter) {
        // An unknown filter gives -1 + 1 = 0, which OnTypeChange ignores.
        OnTypeChange(int(m_filters.indexOf(filter)) + 1);
    });
}

CDlgTQImgFileSaveAs::~CDlgTQImgFileSaveAs() = default;

void CDlgTQImgFileSaveAs::AddOptionsButton() {
    m_options = new QPushButton(tr("&Options..."), this);
    CTQWnd::SetDlgCtrlID(m_options, IdOptions);
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_options, grid->rowCount(), grid->columnCount() - 1);
    connect(m_options, &QPushButton::clicked, this, &CDlgTQImgFileSaveAs::OnOptions);
}

int CDlgTQImgFileSaveAs::CurrentFilterIndex() const {
    return int(m_filters.indexOf(selectedNameFilter())) + 1;
}

QString CDlgTQImgFileSaveAs::FileNameText() const {
    // This is the object name Qt gives the name box of its widget dialog. If it is not found, the
    // name reads as empty and SetFileNameText does nothing.
    const auto* box = findChild<QLineEdit*>(u"fileNameEdit"_qs);
    return box ? box->text() : QString();
}

void CDlgTQImgFileSaveAs::SetFileNameText(const QString& text) {
    if (auto* box = findChild<QLineEdit*>(u"fileNameEdit"_qs))
        box->setText(text);
}

void CDlgTQImgFileSaveAs::OnTypeChange(int n) {
    const auto& formats = m_formats.GetFormats();
    if (n < 1 || n > int(formats.size()))
        return;
    const STQSaveFormat& format = formats[size_t(n - 1)];
    SetFileNameText(QFileInfo(FileNameText()).completeBaseName() + format.Extension);
    m_choice.Format = format.Code;
    m_choice.ExtraFlags = format.Flags;
    m_options->setEnabled(format.Flags & STQSaveFormat::FlagQuality);
}

void CDlgTQImgFileSaveAs::OnOptions() {
    const int n = CurrentFilterIndex();
    if (n < 1 || n > int(m_formats.GetFormats().size()))
        return;
    CDlgFileSaveOptions options;
    // The options dialog works on m_choice through the pointer, so the result of exec is not
    // needed.
    options.SetSaveOptions(&m_choice);
    options.exec();
}

QString CDlgTQImgFileSaveAs::GetPathName() const {
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.front();
}

// The dialog works on its own copy of the choice, so after Cancel both path and choice are as the
// caller passed them.
bool CDlgTQImgFileSaveAs::Choose(const QString& initialName, QString& path, SSaveFormatChoice& choice) {
    CDlgTQImgFileSaveAs dialog(&choice, initialName);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    path = dialog.GetPathName();
    choice = dialog.GetChoice();
    return true;
}
