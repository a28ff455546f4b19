// The photo data file (".opr") kept beside a scanned drawing: int32 little
// endian throughout, a point x then y.
//   "VLOR", version (written 100, not checked), 0, device (1 camera, 0 scanner)
//   camera:  AB mm, BC mm, AB divisions, BC divisions, n, n points
//   scanner: dpi
//   type (1 pattern drawing, 0 structure drawing)
//   structure: m lines, per line k and k x (point, fixed, kind); p, p points
// The reader takes the bytes as hostile: every count is bounded by the bytes
// left, a short read refuses the whole file, and nothing is applied unless
// the whole file read.
#pragma once

#include "digitize/photo/OPRData.h"

#include <cstddef>
#include <string>
#include <vector>

struct COprContents {
    int version = 100;
    int device = 0;  // 1 camera, 0 scanner, anything else read and left alone
    int distAB = 0, distBC = 0, divisionsAB = 0, divisionsBC = 0;
    CPointList markCentres;
    int dpi = 0;
    int type = 1;  // 1 pattern drawing, 0 structure drawing, others read nothing more
    COPRVertexListArray lines;
    CPointList points;
};

enum class EOprRead { kRead, kNotOpr, kDamaged };

// Missing, empty or without the magic: kNotOpr; cut short or counting more
// than it holds: kDamaged.
EOprRead ReadOpr(const BYTE* data, std::size_t size, COprContents* out);
std::vector<BYTE> WriteOpr(const COprContents& contents);
// The data file's name: the picture path with its last component's extension
// replaced by ".opr", or ".opr" appended when that component has none.
std::string OprFileName(const std::string& picturePath);
