#pragma once

// The program's accelerator tables that its windows load into their frames, registered
// with CTQResources at the first call: the thumbnail control's and the HTML panels' edit
// table. Later calls do nothing.
void RegisterTavora4Accelerators();
