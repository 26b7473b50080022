#pragma once

#include <QDialog>
#include <cstdint>

class QRadioButton;

// "Run Folder Selection": whether a selection started on a folder covers that folder only
// (0) or its sub-folders too (1). Opens on the recursive choice.
class CDlgFolderMatchAsk : public QDialog {
public:
    static constexpr uint32_t TemplateId = 2510;
    enum : int32_t { IdOk = 1, IdCancel = 2 };
    enum : int32_t { OnlyThisFolder = 0, Recursive = 1 };

    explicit CDlgFolderMatchAsk(QWidget* parent = nullptr);
    ~CDlgFolderMatchAsk() override;

    // The choice into the buttons.
    void showEvent(QShowEvent* event) override;
    // The buttons into the choice.
    void accept() override;

    int32_t m_nRadio = Recursive;

private:
    QRadioButton* m_onlyFolder;
    QRadioButton* m_recursive;
};
