#pragma once

#include "dbwindow/DropHover.h"
#include "document/TQOleDropTarget.h"

#include <QModelIndex>
#include <chrono>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class CDBRepoTree;

// The folder tree's drop target: files dragged from a window of the same database are
// copied (Control) or moved onto the folder under the cursor. A folder takes the drop
// when one of the files lies elsewhere; that answer is kept per folder for the drag's
// life, as the whole payload may have to be walked for it. Hovering near the edges
// scrolls, hovering over a collapsed folder for half a second opens it.
class CDBTreeDropTarget : public CTQOleDropTarget {
public:
    using Clock = CDropHover::Clock;
    // The folders of files, as the engine's GetFileFolders answers.
    using FolderLookup = std::function<uint32_t(const std::vector<uint32_t>& files, std::vector<uint32_t>& folders)>;
    // The payload's files are looked up in steps of this many, so that the walk over
    // files all in the target costs one pass and a file from elsewhere ends it early.
    static constexpr size_t WalkStep = 4096;

    CDBTreeDropTarget();
    ~CDBTreeDropTarget() override;

    void SetTree(CDBRepoTree* tree) { m_pTree = tree; }
    CDBRepoTree* GetTree() const { return m_pTree; }
    // Files have moved: the kept answers may no longer hold.
    void ForgetAnswers() { m_answers.clear(); }
    // The hover's scrolling and opening at the point; the action the point would take.
    Qt::DropAction OnDragScroll(QWidget* window, Qt::KeyboardModifiers keys, const QPoint& point);

    // The clock of the hover's opening delay; an empty one brings back the steady clock.
    static void SetClock(Clock clock);
    // How a file's folder is found; an empty one brings back the bound engine's.
    static void SetFolderLookup(FolderLookup lookup);

protected:
    bool HandlesKind(int32_t kind) const override;
    Qt::DropAction OnDragEnter(QWidget* window, const QMimeData* data, Qt::KeyboardModifiers keys,
                               const QPoint& point) override;
    Qt::DropAction OnDragOver(QWidget* window, const QMimeData* data, Qt::KeyboardModifiers keys,
                              const QPoint& point) override;
    void OnDragLeave(QWidget* window) override;
    Qt::DropAction OnDrop(QWidget* window, const QMimeData* data, Qt::DropAction action,
                          const QPoint& point) override;
    QRect AnswerRect(const QPoint& point) const override;

private:
    // The catalog folder of the tree's item; 0 when it is none.
    static uint32_t FolderOf(const QModelIndex& index);
    // Whether the folder can be read and a file of the payload lies in another folder.
    bool TakesDrop(uint32_t folder);
    bool HasFileElsewhere(uint32_t folder);
    Qt::DropAction Hover(Qt::KeyboardModifiers keys, const QPoint& point);
    bool DropFiles(uint32_t folder, Qt::DropAction action);
    void Log(const QString& text, int line) const;
    void EndHover();

    CDBRepoTree* m_pTree = nullptr;
    std::unordered_map<uint32_t, bool> m_answers;
    QRect m_answerRect;
    CDropHover m_hover;
};
