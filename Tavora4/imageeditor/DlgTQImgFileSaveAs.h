#pragma once

#include "foundation/TQSaveFormatChoice.h"
#include "foundation/TQSaveFormats.h"

#include <QFileDialog>
#include <QString>
#include <cstdint>

class QPushButton;

// The image editor's save dialog: the file types are the system's save formats, picking
// one puts its extension on the name and its code into the choice, and "&Options..." sets
// the quality of the formats that take one. Qt's own widget dialog, so that the button
// sits in its layout; it asks before a file is overwritten.
class CDlgTQImgFileSaveAs : public QFileDialog {
public:
    enum : uint32_t { IdOptions = 1061 };

    // choice null starts from format 103 at quality 60; initialName may hold a folder.
    CDlgTQImgFileSaveAs(const SSaveFormatChoice* choice, const QString& initialName,
                        QWidget* parent = nullptr);
    ~CDlgTQImgFileSaveAs() override;

    // The filter index of the preselected type, from 1; the count plus 1 when none.
    int GetFilterIndex() const { return m_filterIndex; }
    const SSaveFormatChoice& GetChoice() const { return m_choice; }
    QString GetPathName() const;
    QPushButton* OptionsButton() const { return m_options; }
    // The name the file-name box holds.
    QString FileNameText() const;
    const CTQSaveFormats& GetSaveFormats() const { return m_formats; }

    // The user picked the type with filter index n (from 1).
    void OnTypeChange(int n);
    void OnOptions();

    // Runs the dialog from the document's path or title; false on Cancel.
    static bool Choose(const QString& initialName, QString& path, SSaveFormatChoice& choice);

private:
    void AddOptionsButton();
    int CurrentFilterIndex() const;
    void SetFileNameText(const QString& text);

    CTQSaveFormats m_formats;
    SSaveFormatChoice m_choice;
    QStringList m_filters;
    int m_filterIndex = 0;
    QPushButton* m_options = nullptr;
};
