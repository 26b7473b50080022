#pragma once

// The copies of a sync list wait as files without a name in their target's folder where
// the file system can make them, so that no temporary name is made and renamed for each;
// elsewhere they wait under a temporary name beside their target. Tests take the second
// way on any file system: unsupported makes every listed copy wait under a temporary name.
namespace TQUnnamedCopies {

void SetUnsupported(bool unsupported);

} // namespace TQUnnamedCopies
