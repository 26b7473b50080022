/*
 * Marks a run as finished or running through a waitable event.
 */
#include "KSAsyncResult.h"

void KSAsyncResult::SetComplete(bool complete) {
    if (complete)
        m_complete.Set();
    else
        m_complete.Reset();
}
