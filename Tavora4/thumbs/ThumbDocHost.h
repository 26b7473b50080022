#pragma once

#include <cstdint>
#include <vector>

// What a thumbnail window asks of its database document: the category assignment dialog
// follows the selection. Both calls do nothing while that dialog is not open.
class CThumbDocHost {
public:
    virtual ~CThumbDocHost() = default;

    virtual void UpdateCategoryAssignment(const std::vector<uint32_t>& files, bool show) = 0;
    // Immediate: a click in the dialog assigns at once; deferred: on its OK.
    virtual void SetCategoryAssignmentImmediate(bool immediate) = 0;
    // The document keeps a cached copy of the file for when its disk is away.
    virtual bool HasOfflineImage(uint32_t /*file*/) const { return false; }
};
