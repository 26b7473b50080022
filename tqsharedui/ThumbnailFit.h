#pragma once

// The shrink factor that fits a bw x bh picture into a w x h control within a pixel of each
// edge: a first guess from the longer side, then 1 % less at a time until both sides fit;
// 1 when the picture already fits (small pictures are never enlarged). Controls of 2
// pixels or less have no room: the caller draws no picture there, and the search stops
// rather than shrink for ever.
double ThumbnailFitFactor(int bw, int bh, int w, int h);
