/*
 * Finds the rename host by searching the widget's ancestors.
 */
#include "thumbs/ThumbRenameHost.h"

#include "thumbs/ThumbAncestor.h"

CThumbRenameHost* CThumbRenameHost::Find(const QWidget* widget) {
    return FindThumbAncestor<CThumbRenameHost>(widget);
}
