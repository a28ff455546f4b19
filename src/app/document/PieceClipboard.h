// The piece clipboard's block: the clipboard carries only the path of a
// scratch file ("Clipboard.dat" below the data root) that holds the copied
// pieces as a style of their own. The block is 261 bytes: the path in the
// file-system encoding, a terminating zero and zero fill. Another program may
// put anything under the type, so a block is read as hostile input.
#pragma once

#include <cstddef>
#include <string>

inline constexpr const char* kPieceClipMime = "VLCAD_V80_PTN";
inline constexpr const char* kPieceClipFileName = "Clipboard.dat";
inline constexpr std::size_t kPieceClipBlockSize = 261;

// The scratch file of this user's copies.
std::string PieceClipScratchPath();
// The block naming the path; empty when the path does not fit (over 260 bytes).
std::string MakePieceClipBlock(const std::string& path);
// The path of a block: false unless a zero ends a non-empty path within the
// block's first 261 bytes and the path names a file called "Clipboard.dat".
bool ParsePieceClipBlock(const std::string& block, std::string* path);
// True when the path is a regular file (a link is followed): no FIFO, device
// or folder is ever opened for a paste.
bool IsPieceClipFile(const std::string& path);
