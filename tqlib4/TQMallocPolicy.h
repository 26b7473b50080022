#pragma once

// Sets how the process's allocator gives memory back; called once at start, before the
// threads that allocate begin.
void TQSetMallocPolicy();
