#pragma once

#include "TXMPIterator.h"
#include "TXMPMeta.h"

#include <string>

// The data model over standard strings, the form every caller uses.
using SXMPMeta = TXMPMeta<std::string>;
using SXMPIterator = TXMPIterator<std::string>;
