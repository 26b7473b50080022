// A thumbnail window's in-place rename of one file.
#include "document/TavoraDoc.h"

#include "document/FileProcessor.h"

namespace {

// The processor's operation code of a single-file rename.
constexpr uint32_t RenameOperation = CFileProcessor::FP_DELETE;

} // namespace

uint32_t CTavoraDoc::RenameFile(uint32_t file, const QString& newName, QWidget* window) {
    CFileProcessor processor(RenameOperation, &m_WinEngine, window, this);
    return processor.RenameFile(file, newName, false);
}
