#include "TQXPSupport.h"

#include "TQPaintManager.h"

#include <QCompleter>
#include <QFileSystemModel>
#include <QLineEdit>
#include <memory>

bool CTQXPSupport::AnimateWindow(QWidget* window, uint32_t time, uint32_t flags) {
    return CTQPaintManager::Instance().AnimateWindow(window, time, flags);
}

void CTQXPSupport::SetAutoComplete(QLineEdit* edit, uint32_t flags) {
    if (!edit || !(flags & AutoCompleteFileSystem))
        return;
    // Both belong to the edit from here on, as Qt's parents own their children.
    auto completer = std::make_unique<QCompleter>(edit);
    auto model = std::make_unique<QFileSystemModel>(completer.get());
    model->setRootPath(QString());
    completer->setModel(model.release());
    edit->setCompleter(completer.release());
}
