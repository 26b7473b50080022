// Leaks inside outside codec libraries, reported to LeakSanitizer as known; every
// other leak still fails the tests.
//  - libx265 (behind libheif's HEIC encoder, which only the tests' fixtures use) keeps
//    a few small allocations of its own to the end of the process.
//  - libdav1d, as libheif 1.15 drives it, loses some 40 bytes on a damaged AVIF
//    stream; the mutation test meets that, the decoder cannot free them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libx265.so\n"
           "leak:libdav1d.so\n";
}
