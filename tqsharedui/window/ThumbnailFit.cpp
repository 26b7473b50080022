/*
 * Gives the scale that fits a bitmap into a box, shrinking in 1% steps and never enlarging.
 */
#include "ThumbnailFit.h"

double ThumbnailFitFactor(int bw, int bh, int w, int h) {
    if (bh <= h && bw <= w)
        return 1.0;
    if (w <= 2 || h <= 2)
        return 0.0;
    double s = bh <= bw ? 2.0 * (w - 2) / bh : 2.0 * (h - 2) / bw;
    while (bh * s > h - 2 && s > 0.0)
        s *= 0.99;
    while (bw * s > w - 2 && s > 0.0)
        s *= 0.99;
    return s;
}
