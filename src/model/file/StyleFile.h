// The design file (".gtz") as a whole: its magic, markers and reader result
// codes, the loading flag the design view watches, and the two entry points
// that read a file into a new style (or nothing) and write one to bytes.
// CGStyle::WriteCode and CGStyle::ReadCode do the field work.
#pragma once

#include "platform/ReadResult.h"
#include "platform/Types.h"

#include <memory>
#include <string>
#include <vector>

class CArchive;
class CGStyle;
class CGPattern;

// Multi-character constants: the first character is the most significant byte,
// so the file begins with the bytes E, G, L, V.
constexpr int kStyleFileMagic = 0x564C4745;      // 'VLGE', what the writer writes
constexpr int kStyleFileMagicAlt = 0x564C4754;   // 'VLGT', which the open command also hands us
constexpr int kStyleFileVersion = 112;
constexpr DWORD kMarkerAfterBaseSize = 0xA95491EA;
constexpr DWORD kMarkerAfterFont = 0xA8585AA5;
constexpr DWORD kMarkerAfterElements = 0xA55A5AA5;
constexpr DWORD kMarkerTrailing = 0xD395EBDC;
constexpr DWORD kMarkerEnd = 0xAA456E64;

// Every design element and piece primitive holds data for each size, so a
// file of many sizes and many elements grows in memory as their product while
// its length grows as their sum. A read is refused once sizes x (design
// elements + piece primitives) passes this limit: a real style has at most a
// few hundred sizes and some thousands of elements (400 x 5,000 is 2,000,000).
constexpr unsigned long long kMaxReadCells = 2000000;
// A short file is held to less: sizes x elements may not pass this many per
// byte of the file, so the memory a read builds grows at most linearly with
// the file's length, by about 2 KB a byte (docs/architecture.md gives the
// factor). Real styles stay below it: a design point stores 8 bytes per size,
// a piece's curves store their points and seam records, so 500 pieces in 30
// sizes come to about 1.
constexpr unsigned long long kReadCellsPerByte = 8;
// A piece curve (border, seam or stitch line) holds the largest caches of
// each size, about 390 bytes even with no control point: it is charged this
// many cells, every other element one. At one cell a curve a file of empty
// borders took 3 KB a byte.
constexpr int kReadCellsPerCurve = 2;

// The cells a read of this style charges: sizes x (design elements + piece
// elements + piece primitives, outline curves at kReadCellsPerCurve). Imports
// and saves hold a style to the reader's limits, so a file the program writes
// always opens again.
unsigned long long StyleReadCells(const CGStyle& style);
// What the read of a file of this style would be refused with: 0 when it
// reads, else the reader's text id IDS_READ_TOO_MANY_CELLS. (The limit per
// byte is not reached by what the writer writes: every element stores bytes
// for each size.)
UINT StyleReadLimitPassed(const CGStyle& style);
// The same limit for a style about to be built: sizes x cells.
bool ReadCellsFit(int sizes, unsigned long long cells);

// Reader result codes. -1, -5, -7 and -8 are the format's own; the others name
// the failures the format leaves open.
enum : int {
    kReadWrongMagic = -1,
    kReadBadElementKind = -2,   // a design element kind that cannot be read
    kReadBadPiece = -3,         // a piece record failed (its reader says why)
    kReadDamaged = -4,          // short file, impossible count or length
    kReadNoSizeMarker = -5,
    kReadNoElementMarker = -7,
    kReadNoFontMarker = -8,
    kReadNewerVersion = -9,     // written by a newer program (the reader says so)
};

// 1 while CGStyle::ReadCode runs; the design view neither paints nor takes
// input meanwhile. Cleared on every way out of the reader.
extern int g_StyleLoading;

// Sets g_StyleLoading for its lifetime, exceptions included.
class CStyleLoadingGuard {
public:
    CStyleLoadingGuard() { g_StyleLoading = 1; }
    ~CStyleLoadingGuard() { g_StyleLoading = 0; }
    CStyleLoadingGuard(const CStyleLoadingGuard&) = delete;
    CStyleLoadingGuard& operator=(const CStyleLoadingGuard&) = delete;
};

// Reads a design file into a new style. On failure the half-read style is
// destroyed, NULL is returned and *result holds the reader's code and text;
// on success its code is 1.
std::unique_ptr<CGStyle> ReadStyleFile(CArchive& ar, CReadResult* result);
std::unique_ptr<CGStyle> ReadStyleBytes(const std::vector<BYTE>& bytes, CReadResult* result);
// The whole file as bytes, as a save (trailing 1) or a backup (0) writes it;
// for a backup, partEnds (when given) gets where its parts end
// (CGStyle::WriteCode).
std::vector<BYTE> WriteStyleBytes(CGStyle& style, int trailing, std::vector<std::size_t>* partEnds = nullptr);
// The pieces whose records a save would refuse for a value past the design
// file's range (CheckStorableModelValue), in the style's order: each piece's
// records are written into memory as the save writes them.
std::vector<CGPattern*> PiecesPastSaveRange(CGStyle& style);
// A style of at least this many design elements and piece primitives is
// written on several threads (CGStyle::WriteCode), the same bytes as on one;
// a smaller one on the calling thread. Tests set it low to write their small
// styles that way too; 0 puts back the default.
void SetParallelWriteLeast(std::size_t least);

// One line about a style: version, sizes, design elements, pieces.
std::string DescribeStyle(const CGStyle& style);
// The path the round-trip program and the fuzz target share: read the bytes;
// on success write the style again into *out and describe it in *summary.
// Returns the reader's result code (1 for a style).
int RoundTripStyleBytes(const std::vector<BYTE>& in, std::vector<BYTE>* out, std::string* summary);
