#pragma once
// Marks the platform classes that a shared library built on them shows to its host programs, when
// everything else is compiled with hidden symbols. Harmless in static builds.
//
// Thread: a marker; no code.

#define PLATFORM_EXPORT __attribute__((visibility("default")))
