#include "ImgFuzzEntry.h"

// IMG_FUZZ_PARSER names one parser of our own; without it the loader sees the bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
#ifdef IMG_FUZZ_PARSER
    ImgFuzzParser(IMG_FUZZ_PARSER, data, size);
#else
    ImgFuzzOne(data, size);
#endif
    return 0;
}
