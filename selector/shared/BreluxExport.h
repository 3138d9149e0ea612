#pragma once
// Marks what the Brelux library shows to its host programs; everything else stays inside it.
//
// Thread: a marker; no code.

#define BRELUX_EXPORT __attribute__((visibility("default")))
