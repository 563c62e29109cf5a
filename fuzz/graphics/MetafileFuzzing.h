// One fuzzing step for the metafile players, shared by the fuzz targets and
// the smoke run in the test suite: the input is loaded and drawn; an input
// that does not start with a header of its kind gets a minimal one in
// front, so that mutations reach the record players instead of stopping at
// the header check.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zelfuzz {

enum class MetafileKind { Wmf, Emf };

// Text drawing needs a GUI application; this makes an offscreen one once.
void EnsureGuiApplication();

void PlayMetafileInput(const uint8_t* data, size_t size, MetafileKind kind);

} // namespace zelfuzz
