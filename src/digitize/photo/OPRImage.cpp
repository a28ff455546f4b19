/*
 * Keeps a picture in the row layout of a BMP file and offers reading, pixel access, conversion,
 * thinning and writing around it. LoadBytes decodes into a local image sized by Create and moves
 * it in only on success. Each call that may change pixels or table marks the colour copy stale;
 * Colours rebuilds it through GetPixel when StretchDraw or a caller next asks. The free functions
 * work on the same layout: CopyPicture and ExpandTo8Bits move pixels or indices, ClassifyPalette
 * judges a table, ThinCells works on plain masks, and EncodeBmp writes a file image from colours.
 */
#include "digitize/photo/OPRImage.h"

#include "platform/File.h"
#include "platform/Picture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace {

// Builds the value byte by byte, lowest first, so the result does not depend on the machine's byte
// order. The top byte is widened to unsigned before the shift, as shifting it as an int could
// reach the sign bit.
uint32_t U32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const BYTE* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
int32_t I32(const BYTE* p) { return static_cast<int32_t>(U32(p)); }

bool KnownBitCount(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// A dot before the last slash belongs to a folder name: "scans.bmp/page" has no extension and is
// refused.
bool EndsInBmp(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    std::string ext = path.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".bmp";
}

COLORREF FromQuad(const COPRRgbQuad& q) { return RGB(q.red, q.green, q.blue); }

}  // namespace

// Releases first, so refused arguments leave an empty image and not the former one; callers test
// IsEmpty afterwards.
void COPRImage::Create(int width, int height, int bits) {
    Release();
    if (width <= 0 || height <= 0 || !KnownBitCount(bits)) return;
    if (static_cast<long long>(width) * height > kMaxPicturePixels) return;
    // Rows are rounded up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // = 4 units, 16 bytes.
    const long long stride = ((static_cast<long long>(width) * bits + 31) / 32) * 4;
    m_nWidth = width;
    m_nHeight = height;
    m_nBitCount = bits;
    m_nStride = static_cast<int>(stride);
    // This is 0 for 1- and 4-bit pictures, where several pixels share a byte.
    m_nBytesPerPixel = bits / 8;
    m_nColours = bits <= 8 ? 1 << bits : 0;
    m_nImageSize = static_cast<int>(stride * height);
    m_bits.assign(static_cast<std::size_t>(m_nImageSize), 0);
    m_table.assign(static_cast<std::size_t>(m_nColours), COPRRgbQuad());
}

void COPRImage::Release() {
    m_bits.clear();
    m_bits.shrink_to_fit();
    m_table.clear();
    m_nWidth = m_nHeight = m_nBitCount = m_nStride = m_nBytesPerPixel = m_nColours = m_nImageSize = 0;
    Changed();
}

int COPRImage::Load(const std::string& path) {
    if (!EndsInBmp(path)) return 0;
    std::vector<BYTE> bytes;
    if (!ReadFileStart(path, static_cast<std::size_t>(kMaxPictureFileBytes), &bytes)) return 0;
    return LoadBytes(bytes.data(), bytes.size());
}

// Each refusal returns before this image is touched, so a failed load keeps the former picture.
int COPRImage::LoadBytes(const BYTE* data, std::size_t size) {
    // File header (14 bytes) and at least the 40-byte information header.
    if (size < 54 || data[0] != 'B' || data[1] != 'M') return 0;
    const uint32_t pixelOffset = U32(data + 10);
    const uint32_t headerSize = U32(data + 14);
    if (headerSize != 40 && headerSize != 108 && headerSize != 124) return 0;
    const int32_t width = I32(data + 18);
    const int32_t rawHeight = I32(data + 22);
    const int bits = U16(data + 28);
    const uint32_t compression = U32(data + 30);
    if (compression != 0 || !KnownBitCount(bits)) return 0;
    // INT32_MIN is refused because its negation below does not fit in 32 bits.
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) return 0;
    const bool topDown = rawHeight < 0;
    const int32_t height = topDown ? -rawHeight : rawHeight;
    if (static_cast<long long>(width) * height > kMaxPicturePixels) return 0;

    COPRImage loaded;
    loaded.Create(width, height, bits);
    if (loaded.IsEmpty()) return 0;
    // The colour table follows the information header; entries the file
    // lacks stay black.
    const std::size_t tableStart = 14 + static_cast<std::size_t>(headerSize);
    // The table has 2^bits entries whatever count the header gives. With a 40-byte header it
    // starts at byte 54.
    for (int k = 0; k < loaded.m_nColours; ++k) {
        const std::size_t at = tableStart + 4 * static_cast<std::size_t>(k);
        if (at + 4 > size) break;
        loaded.m_table[static_cast<std::size_t>(k)] = {data[at], data[at + 1], data[at + 2], data[at + 3]};
    }
    // Only the pixel bytes present are taken; the rest stay 0.
    const std::size_t stride = static_cast<std::size_t>(loaded.m_nStride);
    for (int32_t row = 0; row < height; ++row) {
        // The offset comes from the file and can be near the 32-bit limit, so the position is
        // computed in 64 bits. The test below must come before size - at, which would wrap round
        // for a position past the end.
        const uint64_t at = static_cast<uint64_t>(pixelOffset) + static_cast<uint64_t>(row) * stride;
        if (at >= size) break;
        const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(stride, size - at));
        // Top-down files are turned over while reading, so the other methods know one row order.
        // With 10 rows, file row 0 goes to stored row 9, where y = 0 is looked up.
        const int32_t storedRow = topDown ? height - 1 - row : row;
        std::memcpy(loaded.m_bits.data() + static_cast<std::size_t>(storedRow) * stride, data + at, n);
    }
    *this = std::move(loaded);
    Changed();
    return 1;
}

// The colour copy is marked stale when the address is taken, not when it is written through. Ask
// for the address again after a call to Colours, or later writes will not show. The coordinates
// are not checked; for 1- and 4-bit pictures the result is the start of the row whatever x is.
BYTE* COPRImage::PixelAddress(int x, int y) {
    Changed();
    return m_bits.data() + static_cast<std::size_t>(m_nHeight - y - 1) * static_cast<std::size_t>(m_nStride) +
           static_cast<std::size_t>(x) * static_cast<std::size_t>(m_nBytesPerPixel);
}

// Reading through a const image leaves the colour copy valid, so prefer this form where nothing is
// written.
const BYTE* COPRImage::PixelAddress(int x, int y) const {
    return m_bits.data() + static_cast<std::size_t>(m_nHeight - y - 1) * static_cast<std::size_t>(m_nStride) +
           static_cast<std::size_t>(x) * static_cast<std::size_t>(m_nBytesPerPixel);
}

COLORREF COPRImage::GetPixel(int x, int y) const {
    const BYTE* row = m_bits.data() + static_cast<std::size_t>(m_nHeight - y - 1) * static_cast<std::size_t>(m_nStride);
    int index = 0;
    switch (m_nBitCount) {
    // The leftmost pixel is in the highest bit: x = 10 is in byte 1, shifted down by 5.
    case 1: index = (row[x / 8] >> (7 - x % 8)) & 1; break;
    // Of the two pixels in a byte, the even x has the high half.
    case 4: index = x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F; break;
    case 8: index = row[x]; break;
    case 16: {
        const int v = row[2 * x] | (row[2 * x + 1] << 8);
        // Copies the top bits into the low ones, so the full range is reached: 31 becomes 255, 16
        // becomes 132 and 0 stays 0.
        auto widen = [](int c) { return (c << 3) | (c >> 2); };
        return RGB(widen((v >> 10) & 31), widen((v >> 5) & 31), widen(v & 31));
    }
    default: {
        const BYTE* p = row + static_cast<std::size_t>(x) * static_cast<std::size_t>(m_nBytesPerPixel);
        return RGB(p[2], p[1], p[0]);
    }
    }
    // The index fits without a test, because the table has an entry for each value the bit count
    // allows.
    return FromQuad(m_table[static_cast<std::size_t>(index)]);
}

void COPRImage::SetPixel(int x, int y, COLORREF colour) {
    Changed();
    BYTE* row = m_bits.data() + static_cast<std::size_t>(m_nHeight - y - 1) * static_cast<std::size_t>(m_nStride);
    switch (m_nBitCount) {
    case 1:
    case 4: return;  // no caller writes two- or sixteen-colour pictures
    // The blue part is stored as the table index, with no colour search: RGB(0, 0, 7) writes index
    // 7. On a grey ramp a grey colour thus lands on its own entry.
    case 8: row[x] = static_cast<BYTE>(GetBValue(colour)); return;
    case 16: {
        // Drops the low three bits of each part. A colour read by GetPixel comes back unchanged:
        // 132 goes to 16, which widens to 132 again.
        const int v = ((GetRValue(colour) >> 3) << 10) | ((GetGValue(colour) >> 3) << 5) | (GetBValue(colour) >> 3);
        row[2 * x] = static_cast<BYTE>(v);
        row[2 * x + 1] = static_cast<BYTE>(v >> 8);
        return;
    }
    default: {
        BYTE* p = row + static_cast<std::size_t>(x) * static_cast<std::size_t>(m_nBytesPerPixel);
        p[0] = static_cast<BYTE>(GetBValue(colour));
        p[1] = static_cast<BYTE>(GetGValue(colour));
        p[2] = static_cast<BYTE>(GetRValue(colour));
        if (m_nBitCount == 32) p[3] = 0;
    }
    }
}

// Fills all count entries of out, with zero entries for positions outside the table, so a caller
// may ask for 256 from a smaller one.
void COPRImage::GetColorTable(int first, int count, COPRRgbQuad* out) const {
    for (int k = 0; k < count; ++k) {
        const int at = first + k;
        out[k] = at >= 0 && at < m_nColours ? m_table[static_cast<std::size_t>(at)] : COPRRgbQuad();
    }
}

// Positions outside the table are skipped, so the table keeps its size.
void COPRImage::SetColorTable(int first, int count, const COPRRgbQuad* in) {
    Changed();
    for (int k = 0; k < count; ++k) {
        const int at = first + k;
        if (at >= 0 && at < m_nColours) m_table[static_cast<std::size_t>(at)] = in[k];
    }
}

// The reference points at the kept copy, which a later call refills after a change. This const
// method writes mutable members, so threads sharing an image must not make that first call
// together.
const CPixelImage& COPRImage::Colours() const {
    if (!m_coloursValid) {
        m_colours = CPixelImage(m_nWidth, m_nHeight);
        COLORREF* out = m_colours.Bits();
        for (int y = 0; y < m_nHeight; ++y)
            for (int x = 0; x < m_nWidth; ++x) *out++ = GetPixel(x, y);
        m_coloursValid = true;
    }
    return m_colours;
}

// Returns 1 even when there is nothing to draw, so the result does not tell whether anything was
// painted.
int COPRImage::StretchDraw(CDC& dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh) const {
    if (IsEmpty() || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return 1;
    dc.StretchBlt(x, y, w, h, Colours(), sx, sy, sw, sh, SRCCOPY);
    return 1;
}

void GetImageInfo(const COPRImage& image, COPRImageInfo& info) {
    if (image.IsEmpty()) return;
    info.width = image.GetWidth();
    info.height = image.GetHeight();
    info.bitCount = image.GetBitCount();
    info.stride = image.GetStride();
    info.bytesPerPixel = image.GetBitCount() / 8;
    info.colours = image.GetColourCount();
    info.imageSize = image.GetImageSize();
}

void CopyPicture(COPRImage& dest, const COPRImage& src, int sx, int sy) {
    // Create empties the destination first, which would destroy the source when both are the same
    // image; hence the copy.
    if (&dest == &src) {
        const COPRImage copy = src;
        CopyPicture(dest, copy, sx, sy);
        return;
    }
    dest.Create(src.GetWidth(), src.GetHeight(), src.GetBitCount());
    if (dest.IsEmpty()) return;
    if (src.GetColourCount() > 0) {
        std::vector<COPRRgbQuad> table(static_cast<std::size_t>(src.GetColourCount()));
        src.GetColorTable(0, src.GetColourCount(), table.data());
        dest.SetColorTable(0, src.GetColourCount(), table.data());
    }
    // Equal size and bit count give equal strides, so the whole buffer can be taken at once,
    // padding included.
    if (sx == 0 && sy == 0) {
        dest.Bits() = src.Bits();
        return;
    }
    // A shifted copy leaves the part outside the source as it is (0).
    const int w = src.GetWidth(), h = src.GetHeight();
    // With a width of 10 and sx = 3, columns 0 to 6 receive source columns 3 to 9, and columns 7
    // to 9 stay 0.
    for (int y = 0; y < h; ++y) {
        if (y + sy < 0 || y + sy >= h) continue;
        for (int x = 0; x < w; ++x) {
            if (x + sx < 0 || x + sx >= w) continue;
            if (src.GetBitCount() >= 8) {
                const int n = src.GetBitCount() / 8;
                std::memcpy(dest.PixelAddress(x, y), src.PixelAddress(x + sx, y + sy), static_cast<std::size_t>(n));
            } else {
                // Index pictures: through the index of the source pixel.
                const BYTE* srow = src.PixelAddress(0, y + sy);
                BYTE* drow = dest.PixelAddress(0, y);
                const int bits = src.GetBitCount(), fx = x + sx;
                const int index = bits == 1 ? (srow[fx / 8] >> (7 - fx % 8)) & 1
                                            : (fx % 2 == 0 ? srow[fx / 2] >> 4 : srow[fx / 2] & 0x0F);
                // Neighbouring pixels share the byte, so only the bits of this one are replaced.
                // For x = 10 the mask is 0x20 in byte 1.
                if (bits == 1) {
                    const int mask = 0x80 >> (x % 8);
                    drow[x / 8] = static_cast<BYTE>(index ? drow[x / 8] | mask : drow[x / 8] & ~mask);
                } else {
                    drow[x / 2] = static_cast<BYTE>(x % 2 == 0 ? (drow[x / 2] & 0x0F) | (index << 4)
                                                              : (drow[x / 2] & 0xF0) | index);
                }
            }
        }
    }
}

// Expects 256 entries. It counts rises in red, starting over at an entry whose three parts differ,
// and separately counts the black entries.
int ClassifyPalette(const COPRRgbQuad* e) {
    int ramp = 0, black = 0;
    for (int k = 0; k < 256; ++k) {
        if (e[k].red != e[k].green || e[k].green != e[k].blue) ramp = 0;
        if (k > 0 && e[k].red > e[k - 1].red) ++ramp;
        if (e[k].red + e[k].green + e[k].blue == 0) ++black;
    }
    // 255 rises over 256 entries leave red no choice but to equal its index, from 0 to 255.
    if (ramp == 255) return OPR_KIND_GREY;
    // Fits a small table padded with black: black, white and 254 black fillers give 255 black
    // entries, so one colour is left. Sixteen colours including one black leave 15 in the same
    // way.
    if (256 - black == 1) return OPR_KIND_TWO_COLOUR;
    if (256 - black == 15) return OPR_KIND_SIXTEEN_COLOUR;
    return OPR_KIND_PALETTE;
}

// The bit count settles the kind except at 8 bits, where the table has to be examined. An empty
// picture counts as two-colour.
int ClassifyPicture(const COPRImage& image) {
    if (image.IsEmpty()) return OPR_KIND_TWO_COLOUR;
    switch (image.GetBitCount()) {
    case 1: return OPR_KIND_TWO_COLOUR;
    case 4: return OPR_KIND_SIXTEEN_COLOUR;
    case 8: {
        COPRRgbQuad table[256];
        image.GetColorTable(0, 256, table);
        return ClassifyPalette(table);
    }
    default: return OPR_KIND_TRUE_COLOUR;
    }
}

// Builds the result in a separate image, so src is fully read before dest is replaced, even if
// they are the same. Table entries past the source's own are black, which ClassifyPalette relies
// on to recognise the former depth.
void ExpandTo8Bits(COPRImage& dest, COPRImage& src) {
    if (src.IsEmpty() || src.GetBitCount() > 4) return;
    COPRImage wide;
    wide.Create(src.GetWidth(), src.GetHeight(), 8);
    if (wide.IsEmpty()) return;
    std::vector<COPRRgbQuad> table(256);
    src.GetColorTable(0, src.GetColourCount(), table.data());
    wide.SetColorTable(0, 256, table.data());
    const int w = src.GetWidth(), bits = src.GetBitCount();
    for (int y = 0; y < src.GetHeight(); ++y) {
        const BYTE* in = src.PixelAddress(0, y);
        BYTE* out = wide.PixelAddress(0, y);
        for (int x = 0; x < w; ++x)
            out[x] = static_cast<BYTE>(bits == 1 ? (in[x / 8] >> (7 - x % 8)) & 1
                                                 : (x % 2 == 0 ? in[x / 2] >> 4 : in[x / 2] & 0x0F));
    }
    CopyPicture(dest, wide, 0, 0);
}

// Expects the eight neighbours in ring order in p[1] to p[8], with p[9] equal to p[1]; odd places
// are the side neighbours. It counts empty sides followed by a set cell within two steps. One set
// neighbour gives 1; two set on opposite sides, p[1] and p[5], give 2, meaning that the middle
// cell joins them.
int ConnectivityNumber(const int p[10]) {
    int n = 0;
    for (int i = 1; i <= 7; i += 2)
        if (p[i] == 0 && (p[i + 1] != 0 || p[i + 2] != 0)) ++n;
    return n;
}

namespace {

// Peels the shapes one layer per pass until a pass removes nothing. The work copy marks a cell
// removed in pass t with -t, so later cells of that pass still see it as set, while cells from
// earlier passes count as empty. Without this, the scan order would eat a shape from its upper
// left within one pass.
template <class Cell>
void ThinCells(Cell** mask, int width, int height) {
    if (width < 3 || height < 3) return;
    std::vector<int> work(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    auto W = [&](int i, int j) -> int& { return work[static_cast<std::size_t>(i) * width + j]; };
    for (int i = 0; i < height; ++i)
        for (int j = 0; j < width; ++j) W(i, j) = mask[i][j];
    bool changed = true;
    for (int t = 1; changed; ++t) {
        changed = false;
        for (int i = 1; i < height - 1; ++i) {
            for (int j = 1; j < width - 1; ++j) {
                if (W(i, j) != 1) continue;
                const int raw[9] = {0,           W(i, j + 1),     W(i - 1, j + 1), W(i - 1, j), W(i - 1, j - 1),
                                    W(i, j - 1), W(i + 1, j - 1), W(i + 1, j),     W(i + 1, j + 1)};
                int p[10];
                int d = 0;
                p[0] = 0;
                for (int k = 1; k <= 8; ++k) {
                    if (raw[k] == -t) {
                        p[k] = 1;
                        ++d;
                    } else {
                        p[k] = raw[k] < 0 ? 0 : raw[k];
                    }
                }
                // A cell with all four sides set is inside the shape and waits until a side is
                // open.
                if (p[1] + p[3] + p[5] + p[7] == 4) continue;
                p[9] = p[1];
                int b = 0;
                for (int k = 1; k <= 8; ++k)
                    if (p[k] == 1) ++b;
                // One set neighbour or none means a line end or a lone cell, which is kept so that
                // lines do not shorten. If all set neighbours went in this pass, the cell stays as
                // the last remainder of its shape.
                if (!(b > 1 && b != d)) continue;
                if (ConnectivityNumber(p) != 1) continue;
                // The cells above and to the left may have gone earlier in this pass, so the cell
                // must also be removable with them taken as empty. In a bar two cells high the
                // upper row goes; a cell below it then scores 2 and stays, which saves the line.
                if (W(i - 1, j) == -t) {
                    p[3] = 0;
                    if (ConnectivityNumber(p) != 1) continue;
                }
                if (W(i, j - 1) == -t) {
                    p[5] = 0;
                    if (ConnectivityNumber(p) != 1) continue;
                }
                mask[i][j] = 0;
                W(i, j) = -t;
                changed = true;
            }
        }
    }
}

}  // namespace

void ThinMask(int** mask, int width, int height) { ThinCells(mask, width, height); }
void ThinMask(unsigned char** mask, int width, int height) { ThinCells(mask, width, height); }

// With a table, 256 entries are laid out even if fewer are given, the rest staying black, so the
// pixels start at 54 + 1024 = 1078; without one they start at 54.
std::vector<BYTE> EncodeBmp(const CPixelImage& pixels, const std::vector<COPRRgbQuad>* table) {
    const int w = pixels.GetWidth(), h = pixels.GetHeight();
    const int bits = table ? 8 : 24;
    const std::size_t stride = ((static_cast<std::size_t>(w) * bits + 31) / 32) * 4;
    const std::size_t tableBytes = table ? 4 * 256 : 0;
    const std::size_t offset = 54 + tableBytes;
    const std::size_t size = offset + stride * static_cast<std::size_t>(h);
    std::vector<BYTE> out(size, 0);
    auto put32 = [&](std::size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k) out[at + k] = static_cast<BYTE>(v >> (8 * k));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, static_cast<uint32_t>(size));
    put32(10, static_cast<uint32_t>(offset));
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    // A positive height declares the rows bottom-up, matching the row order written below.
    put32(22, static_cast<uint32_t>(h));
    out[26] = 1;
    out[28] = static_cast<BYTE>(bits);
    put32(34, static_cast<uint32_t>(stride * static_cast<std::size_t>(h)));
    std::unordered_map<COLORREF, int> index;
    if (table) {
        for (std::size_t k = 0; k < table->size() && k < 256; ++k) {
            const COPRRgbQuad& q = (*table)[k];
            out[54 + 4 * k] = q.blue;
            out[54 + 4 * k + 1] = q.green;
            out[54 + 4 * k + 2] = q.red;
            // Of equal colours in the table the first keeps its place, since emplace does not
            // overwrite; pixels of that colour get the lowest index.
            index.emplace(RGB(q.red, q.green, q.blue), static_cast<int>(k));
        }
    }
    const std::vector<COLORREF>& px = pixels.Pixels();
    for (int y = 0; y < h; ++y) {
        BYTE* row = out.data() + offset + static_cast<std::size_t>(h - 1 - y) * stride;
        const COLORREF* in = px.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = 0; x < w; ++x) {
            if (table) {
                const auto it = index.find(in[x]);
                // A colour the table lacks is written as index 0, without a search for the nearest
                // one.
                row[x] = static_cast<BYTE>(it == index.end() ? 0 : it->second);
            } else {
                row[3 * x] = static_cast<BYTE>(GetBValue(in[x]));
                row[3 * x + 1] = static_cast<BYTE>(GetGValue(in[x]));
                row[3 * x + 2] = static_cast<BYTE>(GetRValue(in[x]));
            }
        }
    }
    return out;
}
