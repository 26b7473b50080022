/*
 * Opens Qt's file dialog for one existing file, with an optional read-only box, or for a folder.
 * Both uses can go through Run, where an installed handler answers in place of the dialog.
 */
#include "TQFileDialog.h"

#include <QGridLayout>

namespace {

TQFileDialog::Handler& CurrentHandler() {
    // Built on first use, so a handler can be set even during static initialisation.
    static TQFileDialog::Handler handler;
    return handler;
}

} // namespace

TQFileDialog::TQFileDialog(QWidget* parent, const QString& title, const QString& folder,
                           const QString& filter, bool readOnlyBox)
    : QFileDialog(parent, title, folder), m_readOnly(tr("Open as &read-only")) {
    // A native dialog would have no Qt layout to take the read-only box.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setNameFilters(ConvertFilter(filter));
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(&m_readOnly, grid->rowCount(), 0, 1, -1);
    m_readOnly.setVisible(readOnlyBox);
}

QString TQFileDialog::GetPathName() const {
    return selectedFiles().value(0);
}

int TQFileDialog::Run() {
    if (const Handler& handler = CurrentHandler())
        return handler(*this);
    return exec();
}

QString TQFileDialog::ChooseFolder(QWidget* parent, const QString& title, const QString& start) {
    TQFileDialog dialog(parent, title, start, QString(), false);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.Run() != QDialog::Accepted)
        return QString();
    QString folder = dialog.GetPathName();
    // Trailing slashes go, but a lone "/" stays, as it is the root.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

TQFileDialog::Handler TQFileDialog::SetHandler(Handler handler) {
    return std::exchange(CurrentHandler(), std::move(handler));
}

QStringList TQFileDialog::ConvertFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList names;
    // Names and patterns alternate: "Images|*.png;*.jpg||" gives "Images (*.png *.jpg)", and the
    // empty name after it ends the list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& name = parts[i];
        if (name.isEmpty() || parts[i + 1].isEmpty())
            break;
        const QString patterns = QString(parts[i + 1]).replace(u';', u' ');
        // A name that already has a bracket is passed on unchanged, so Qt takes the patterns from
        // the name itself.
        names << (name.contains(u'(') ? name : name + QStringLiteral(" (") + patterns + u')');
    }
    return names;
}
