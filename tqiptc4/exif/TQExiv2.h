#pragma once

// Exiv2 0.27 hands its images out as std::auto_ptr; the deprecation warnings that
// brings are Exiv2's, not ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop
