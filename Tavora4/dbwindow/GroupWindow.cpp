#include "dbwindow/GroupWindow.h"

uint32_t CGroupWindow::GetSelectedCategory() {
    return 0;
}

bool CGroupWindow::SelectCategory(uint32_t) {
    return false;
}
