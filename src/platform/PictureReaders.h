// Short readers of the raster formats no library on the system reads: PCX,
// Sun raster and PGX (the JPEG 2000 test format). Each checks the declared
// size against the pixel cap before it allocates, never reads past the bytes
// it is given, and leaves the output untouched unless the whole picture read.
#pragma once

#include "platform/Dc.h"
#include "platform/Picture.h"

#include <cstddef>

// PCX: run-length coded or plain, 1 bit in 1 to 4 planes, 2, 4 or 8 bits in
// one plane (the 256-colour palette at the end, grey without it), 8 bits in
// three or four planes (RGB, the fourth plane left out).
PictureRead DecodePcx(const BYTE* data, std::size_t size, CPixelImage* out);

// Sun raster: old, standard, run-length coded and RGB-order files of 1, 8, 24
// or 32 bits a pixel, with an RGB colour map or none (grey, or black on white).
PictureRead DecodeSunRaster(const BYTE* data, std::size_t size, CPixelImage* out);

// PGX: one grey component of 1 to 32 bits, signed or not, either byte order.
PictureRead DecodePgx(const BYTE* data, std::size_t size, CPixelImage* out);
