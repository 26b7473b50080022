#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

// Runs what opens a modal dialog while the answer handles that dialog from its event loop;
// true when a modal dialog was there to answer.
inline bool AnswerModalDialog(const std::function<void()>& run, const std::function<void(QDialog&)>& answer) {
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        shown = dialog != nullptr;
        if (dialog)
            answer(*dialog);
    });
    run();
    return shown;
}
