#pragma once
// Marks what of the shared code a shared library built on it (Brelux) shows to its host programs,
// when everything else is compiled with hidden symbols. Harmless in static builds.

#define COMMON_EXPORT __attribute__((visibility("default")))
