#pragma once

// The display gamma (x 100) of the program's settings, 100 without them: what the
// thumbnail decoders take for the pictures they show.
unsigned DisplayGamma();
