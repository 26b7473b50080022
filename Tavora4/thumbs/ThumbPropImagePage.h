#pragma once

#include "TQPropColumnData.h"
#include "propui/STQPropEditorItem.h"

#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

class CQDLLogfile;
class QResizeEvent;
class CTQPropEditor;
class CTQTable;
class CTQWinEngine;

// Page 0 of the thumbnail property window: the image property set of the shown files as
// a property record editor. It shows the values of one file (the focused one, or the
// only one) and writes the user's edits to every shown file in one transaction.
class CThumbPropImagePage : public QWidget {
public:
    static constexpr uint32_t ControlId = 101;

    explicit CThumbPropImagePage(QWidget* parent = nullptr);
    ~CThumbPropImagePage() override;

    void AttachEngine(CTQWinEngine* engine);
    // Fills the editor for the files; throws CTQException when the image property set
    // cannot be read.
    void SetFiles(const std::vector<uint32_t>& files, uint32_t focused);
    // Writes the edits to every shown file (the list the page was last filled for; the
    // window holds it, a million files are not copied on every fill); the result code,
    // 10001 when all were written or there was nothing to write. A failure is shown once.
    uint32_t CommitProperties(const std::vector<uint32_t>& shown);
    bool IsModified() const;
    // The row being edited in place, -1 for none.
    int GetEditRow() const;
    // Takes the value being edited into the page.
    void EndEdit();
    void SelectRow(int row);
    CTQPropEditor& Editor() { return *m_editor; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<STQPropEditorItem> MakeItems(const CTQTable& set, const std::vector<STQPropColumnData>& cells) const;
    // The files' new cells written in one transaction: the files that could not be
    // written are added to failed, the first failing code to firstFailure.
    uint32_t WriteFiles(const std::vector<STQPropEditorItem>& items, const std::vector<uint32_t>& files,
                        std::vector<uint32_t>& failed, uint32_t& firstFailure);
    uint32_t WriteFile(uint32_t file, const std::vector<STQPropEditorItem>& items);
    void Report(uint32_t code, size_t notWritten) const;
    CQDLLogfile* Log() const;

    CTQWinEngine* m_engine = nullptr;
    std::unique_ptr<CTQPropEditor> m_editor;
};
