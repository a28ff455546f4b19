// Picture files written for tests: Qt's writers for png, jpeg, bmp and pnm,
// libtiff for tiff, libjpeg for CMYK jpegs, and damaged or oversized pngs
// made by hand.
#pragma once

#include <QColor>
#include <QImage>

#include <cstdio>
#include <cstdlib>

// jpeglib.h wants stdio's FILE first.
#include <jpeglib.h>
#include <tiffio.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A picture of w x h: the left half red, the right half blue.
inline QImage TwoColourImage(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, x < w / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return image;
}

inline void WriteTiff(const std::string& path, const QImage& image) {
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(image.width()));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(image.height()));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 1);
    std::vector<unsigned char> row(static_cast<std::size_t>(image.width()) * 3);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            row[x * 3] = static_cast<unsigned char>(qRed(p));
            row[x * 3 + 1] = static_cast<unsigned char>(qGreen(p));
            row[x * 3 + 2] = static_cast<unsigned char>(qBlue(p));
        }
        TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0);
    }
    TIFFClose(tif);
}

inline std::vector<char> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A png whose header declares w x h (with a right checksum) and no pixels.
inline void WriteDeclaredPng(const std::string& path, uint32_t w, uint32_t h) {
    std::vector<unsigned char> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13};
    std::vector<unsigned char> chunk = {'I', 'H', 'D', 'R'};
    for (uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) chunk.push_back(static_cast<unsigned char>(v >> s));
    for (unsigned char c : {8, 2, 0, 0, 0}) chunk.push_back(c);
    const uLong crc = crc32(0, chunk.data(), static_cast<uInt>(chunk.size()));
    b.insert(b.end(), chunk.begin(), chunk.end());
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(crc >> s));
    WriteBytes(path, std::vector<char>(b.begin(), b.end()));
}

// Four-ink pictures: each pixel's cyan, magenta, yellow and black, 0 no ink.
using Inks = std::array<unsigned, 4>;
using InkPicture = std::vector<std::vector<Inks>>;  // rows of pixels

// A CMYK jpeg as libjpeg writes it: with Adobe's marker the inks go inverted
// (Adobe's writers' way, 255 no ink), without it as they are; YCCK codes them
// as luma and chroma plus black (always with the marker).
inline std::vector<char> CmykJpegBytes(const InkPicture& picture, bool adobe, bool ycck) {
    jpeg_compress_struct c{};
    jpeg_error_mgr error{};
    c.err = jpeg_std_error(&error);
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = static_cast<JDIMENSION>(picture.front().size());
    c.image_height = static_cast<JDIMENSION>(picture.size());
    c.input_components = 4;
    c.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&c);
    if (ycck) jpeg_set_colorspace(&c, JCS_YCCK);
    c.write_Adobe_marker = adobe || ycck;
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    const bool inverted = adobe || ycck;
    std::vector<JSAMPLE> row(picture.front().size() * 4);
    for (const std::vector<Inks>& line : picture) {
        for (std::size_t x = 0; x < line.size(); ++x)
            for (int k = 0; k < 4; ++k)
                row[x * 4 + k] = static_cast<JSAMPLE>(inverted ? 255 - line[x][k] : line[x][k]);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<char> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

// The pixels of a shown picture window darker than mid grey: the strokes
// of a reason written on the window's light ground.
inline int DarkPixels(const QImage& image) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

// A CMYK tiff of 8 or 16 bits in 16 x 16 tiles, zip coded, its samples in
// one plane or one plane an ink (tiles past the picture's edges padded).
inline void WriteTiledCmykTiff(const std::string& path, const InkPicture& picture, int bits, bool planes) {
    constexpr uint32_t kTile = 16;
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    const auto width = static_cast<uint32_t>(picture.front().size()), height = static_cast<uint32_t>(picture.size());
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
    TIFFSetField(tif, TIFFTAG_INKSET, INKSET_CMYK);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, planes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, kTile);
    TIFFSetField(tif, TIFFTAG_TILELENGTH, kTile);
    const std::size_t perPixel = planes ? 1 : 4, sampleBytes = bits / 8;
    std::vector<unsigned char> tile(kTile * kTile * perPixel * sampleBytes);
    for (int ink = 0; ink < (planes ? 4 : 1); ++ink)
        for (uint32_t ty = 0; ty < height; ty += kTile)
            for (uint32_t tx = 0; tx < width; tx += kTile) {
                std::fill(tile.begin(), tile.end(), 0);
                for (uint32_t y = ty; y < std::min(height, ty + kTile); ++y)
                    for (uint32_t x = tx; x < std::min(width, tx + kTile); ++x)
                        for (int k = planes ? ink : 0; k < (planes ? ink + 1 : 4); ++k) {
                            const std::size_t at = ((y - ty) * kTile + (x - tx)) * perPixel + (planes ? 0 : k);
                            const unsigned v = picture[y][x][k];
                            if (bits == 8) tile[at] = static_cast<unsigned char>(v);
                            else {
                                const uint16_t wide = static_cast<uint16_t>(v * 257);
                                std::memcpy(&tile[at * 2], &wide, 2);
                            }
                        }
                TIFFWriteTile(tif, tile.data(), tx, ty, 0, static_cast<uint16_t>(ink));
            }
    TIFFClose(tif);
}

// A 16-bit CMYK tiff (inks scaled from 0-255), its samples in one plane or one plane an ink.
inline void WriteCmyk16Tiff(const std::string& path, const InkPicture& picture, bool planes) {
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    const auto width = static_cast<uint32_t>(picture.front().size());
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(picture.size()));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
    TIFFSetField(tif, TIFFTAG_INKSET, INKSET_CMYK);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, planes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2);
    std::vector<uint16_t> row(width * 4);
    for (int ink = 0; ink < (planes ? 4 : 1); ++ink)
        for (std::size_t y = 0; y < picture.size(); ++y) {
            for (uint32_t x = 0; x < width; ++x)
                for (int k = 0; k < 4; ++k)
                    if (!planes) row[x * 4 + k] = static_cast<uint16_t>(picture[y][x][k] * 257);
                    else if (k == ink) row[x] = static_cast<uint16_t>(picture[y][x][k] * 257);
            TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), static_cast<uint16_t>(ink));
        }
    TIFFClose(tif);
}
