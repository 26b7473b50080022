#pragma once

#include "thumbs/MoveCopyFolderDialog.h"

// Chooses the target folder of a move or copy in the program's folder dialog, while the
// database's own target dialog is not part of the program; whether the folder joins the
// database is the user's standing option "add the target folder to the database".
class CMoveCopyFolderChooser : public IMoveCopyFolderDialog {
public:
    CMoveCopyFolderChooser(int mode, QWidget* parent) : m_mode(mode), m_parent(parent) {}

    bool DoModal() override;
    QString GetFolder() const override { return m_folder; }
    bool GetAddToDatabase() const override;

private:
    int m_mode;
    QWidget* m_parent;
    QString m_folder;
};
