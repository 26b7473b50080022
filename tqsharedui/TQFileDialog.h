#pragma once

#include <QCheckBox>
#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <functional>

// The program's open-file dialog with its "Open as read-only" box: Qt's own dialog (not the
// desktop's, which has no room for the box). One process-wide handler lets tests answer
// every dialog without showing it.
class TQFileDialog : public QFileDialog {
public:
    // Answers one dialog: sets what the user would choose and returns the button.
    using Handler = std::function<int(TQFileDialog& dialog)>;

    // filter in the program's string-table form: "Name (*.a)|*.a|Other|*.b||".
    TQFileDialog(QWidget* parent, const QString& title, const QString& folder,
                 const QString& filter, bool readOnlyBox);

    bool IsReadOnly() const { return m_readOnly.isChecked(); }
    void SetReadOnly(bool on) { m_readOnly.setChecked(on); }
    bool HasReadOnlyBox() const { return !m_readOnly.isHidden(); }
    // The chosen file, empty when none.
    QString GetPathName() const;

    // The handler's answer when one is installed, else the dialog's.
    int Run();
    // Asks for one existing folder, starting in start; the chosen folder without a
    // trailing separator, empty when the user cancelled.
    static QString ChooseFolder(QWidget* parent, const QString& title, const QString& start);

    // Installs the handler and returns the one it replaces.
    static Handler SetHandler(Handler handler);

    // The names of a string-table filter for Qt: each display name, whose pattern the
    // name shows in brackets; a name without brackets gets its pattern appended.
    static QStringList ConvertFilter(const QString& filter);

private:
    QCheckBox m_readOnly;
};
