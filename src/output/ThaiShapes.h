// The Thai characters of the Thai code page and the shapes of "thai.fnt"
// they are drawn with: read by the plot output and by the font generator,
// which makes the shapes. Header only: the generator links nothing.
#pragma once

#include <cstdint>
#include <iterator>

// The Thai characters of the code page: code, shape number of the Thai font
// and class (1 and 2 are marks over or under the character before and do not
// advance). Searched in this order; the first entry of a code wins.
struct CThaiChar {
    unsigned char code;
    std::uint16_t shape;
    unsigned char kind;
};
inline constexpr CThaiChar kThaiChars[] = {
    {0xA1, 100, 0}, {0xA2, 45, 0},  {0xA4, 56, 0},  {0xA6, 83, 0},  {0xA7, 39, 0},  {0xA8, 48, 0},  {0xA9, 67, 0},
    {0xAA, 61, 0},  {0xAB, 58, 0},  {0xAC, 71, 0},  {0xAD, 80, 0},  {0xAF, 69, 0},  {0xAE, 68, 0},  {0xB0, 123, 0},
    {0xB1, 82, 0},  {0xB2, 60, 0},  {0xB3, 73, 0},  {0xB4, 102, 0}, {0xB5, 57, 0},  {0xB6, 53, 0},  {0xB7, 109, 0},
    {0xB8, 84, 0},  {0xB9, 111, 0}, {0xBA, 91, 0},  {0xBB, 120, 0}, {0xBC, 122, 0}, {0xBD, 47, 0},  {0xBE, 114, 0},
    {0xBF, 97, 0},  {0xC0, 52, 0},  {0xC1, 44, 0},  {0xC2, 112, 0}, {0xC3, 105, 0}, {0xC5, 93, 0},  {0xC7, 59, 0},
    {0xC8, 76, 0},  {0xC9, 75, 0},  {0xCA, 108, 0}, {0xCB, 115, 0}, {0xCC, 62, 0},  {0xCD, 118, 0}, {0xCE, 86, 0},
    {0xA3, 0, 0},   {0xA5, 0, 0},   {0xD0, 116, 4}, {0xD2, 107, 4}, {0xD4, 98, 1},  {0xD5, 117, 1}, {0xD6, 55, 1},
    {0xD7, 110, 1}, {0xD8, 54, 2},  {0xD9, 94, 2},  {0xE0, 103, 3}, {0xE1, 99, 3},  {0xE2, 70, 3},  {0xD3, 101, 4},
    {0xE4, 119, 3}, {0xE3, 46, 3},  {0xD1, 121, 1}, {0xE8, 106, 1}, {0xE9, 104, 1}, {0xEA, 85, 1},  {0xEB, 74, 1},
    {0xE7, 72, 1},  {0xEC, 78, 1},  {0xE6, 113, 4}, {0xCF, 79, 4},
};
static_assert(std::size(kThaiChars) == 67);
