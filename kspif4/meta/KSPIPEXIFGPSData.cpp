/*
 * Puts a GPS record back to its default-constructed state.
 */
#include "KSPIPEXIFGPSData.h"

void KSPIPEXIFGPSData::Reset() {
    *this = KSPIPEXIFGPSData{};
}
