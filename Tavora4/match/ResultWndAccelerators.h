#pragma once

// Registers the result window's keyboard table once.
void RegisterResultWndAccelerators();
