#pragma once

#include <cstdint>

// The program's own pictures, registered with CTQResources as icons of their ids at the
// first call: 2646 the start-up picture.
void RegisterTavora4Pictures();

constexpr uint32_t IdSplashPicture = 2646;
