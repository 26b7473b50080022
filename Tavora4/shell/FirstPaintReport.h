#pragma once

#include <QObject>

class QWidget;

// Tells a waiting benchmark when the main window was first painted: one byte on the file
// descriptor that the variable "TAVORA4_FIRST_PAINT_FD" names (only the benchmark sets it).
class CFirstPaintReport : public QObject {
public:
    static constexpr char VariableName[] = "TAVORA4_FIRST_PAINT_FD";

    // Watches window when the variable names a descriptor; does nothing otherwise.
    static void Watch(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CFirstPaintReport(int fd) : m_fd(fd) {}

    int m_fd;
};
