// The smallest Qt program with a main window, the benchmark's yardstick for the start-up.
#include "shell/FirstPaintReport.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.resize(800, 600);
    CFirstPaintReport::Watch(&window);
    window.show();
    return QApplication::exec();
}
