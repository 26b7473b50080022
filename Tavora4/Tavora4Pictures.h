#pragma once

#include <QSize>
#include <cstdint>

// The program's own pictures, registered with CTQResources as icons of their ids at the
// first call: 2646 the start-up picture, 753 the About box's picture.
void RegisterTavora4Pictures();

constexpr uint32_t IdSplashPicture = 2646;
constexpr uint32_t IdAboutPicture = 753;
constexpr QSize AboutPictureSize(450, 130);
