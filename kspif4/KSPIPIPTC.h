#pragma once

#include "KSPIPMetaBlock.h"
#include "PolyImagePro.h"

// The IPTC-IIM data of an image or file as a block of the image library.
class KSPIPIPTC : public KSPIPMetaBlock<&cNewIPTC, &cDestroyIPTC> {
public:
    using KSPIPMetaBlock::KSPIPMetaBlock;
};
