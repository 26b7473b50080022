/*
 * Finds a pane's frame host through the shared ancestor search.
 */
#include "thumbs/ThumbFrameHost.h"

#include "thumbs/ThumbAncestor.h"

CThumbFrameHost* CThumbFrameHost::Find(const QWidget* widget) {
    return FindThumbAncestor<CThumbFrameHost>(widget);
}
