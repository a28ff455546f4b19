// The imaging layer's decoders: libjpeg, libpng, libtiff and OpenJPEG for
// their formats; Qt's readers for bmp, gif, pnm and ico, and for tga and wbmp
// the tga and wbmp plugins of Qt's image formats (the qt6-image-formats-plugins
// package); our own short readers for pcx, ras and pgx and our own record
// player for wmf and emf. Every decoder checks the
// declared size against the pixel cap before it allocates, and reports
// errors through its return value (the libraries' error handlers neither
// print nor end the program).
#include "platform/Picture.h"

#include "platform/File.h"
#include "platform/PictureReaders.h"
#include "platform/QtPictureDrawings.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>
#include <openjpeg.h>
#include <png.h>
#include <sys/stat.h>
#include <tiffio.h>
#include <unistd.h>


namespace {
// The flag DrawingCancelled polls, kept per thread so that decodes on different threads cannot
// cancel each other. Null means no scope is open on this thread and nothing there counts as
// cancelled.
thread_local const std::atomic<bool>* t_drawingCancelled = nullptr;
}  // namespace

// Saves the flag that was in force before installing its own, so scopes can nest: an inner scope
// hides the outer flag and hands it back when it ends. The pointer is borrowed, so the atomic must
// outlive the scope.
CDrawingCancelScope::CDrawingCancelScope(const std::atomic<bool>* cancelled) : m_previous(t_drawingCancelled) {
    t_drawingCancelled = cancelled;
}
// Puts back whatever was saved at construction. This works only when scopes end in reverse order
// and on the thread that opened them, as local variables do.
CDrawingCancelScope::~CDrawingCancelScope() { t_drawingCancelled = m_previous; }
// Relaxed order is enough because the flag carries no other data with it: a reader may see the
// change a little late, but needs nothing else that was written before it.
bool DrawingCancelled() { return t_drawingCancelled && t_drawingCancelled->load(std::memory_order_relaxed); }

namespace {

bool SizeAllowed(long long width, long long height) { return PictureSizeAllowed(width, height); }

// A pixel with straight alpha laid on white.
COLORREF OnWhite(unsigned r, unsigned g, unsigned b, unsigned a) {
    // Opaque pixels skip the arithmetic below, and the branch keeps 255 - a from wrapping round
    // for an unsigned a above 255.
    if (a >= 255) return RGB(r, g, b);
    // Weighted mean of the channel and white, with 127 added to round to nearest. Black at alpha
    // 128 gives (0 + 255 * 127 + 127) / 255 = 127; at alpha 0 any colour gives 255.
    auto mix = [a](unsigned c) { return static_cast<BYTE>((c * a + 255 * (255 - a) + 127) / 255); };
    return RGB(mix(r), mix(g), mix(b));
}

// ---- JPEG ------------------------------------------------------------------

struct SJpegError {
    // Must stay the first member: libjpeg hands back only a pointer to mgr, and JpegFail casts
    // that to the whole struct to reach jump.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return to it. This jumps to the setjmp in DecodeJpeg,
// so it may run only while that call is still on the stack.
void JpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<SJpegError*>(info->err)->jump, 1); }
void JpegQuiet(j_common_ptr, int) {}
void JpegNoOutput(j_common_ptr) {}

// The errors libjpeg raises for a kind of JPEG it does not decode (other
// precisions, coding processes or colour conversions), not for damage.
bool JpegKindNotRead(int code) {
    return code == JERR_BAD_PRECISION || code == JERR_SOF_UNSUPPORTED || code == JERR_ARITH_NOTIMPL ||
           code == JERR_NOT_COMPILED || code == JERR_NOTIMPL || code == JERR_CONVERSION_NOTIMPL ||
           code == JERR_CCIR601_NOTIMPL || code == JERR_FRACT_SAMPLE_NOTIMPL;
}

// Kept apart from DecodeJpeg's locals: nothing here lives across the longjmp.
// Four-channel pictures come as CMYK (libjpeg turns YCCK into it); Adobe's
// writers store them inverted (0 full ink), which their marker tells.
bool JpegRows(jpeg_decompress_struct& info, CPixelImage* out) {
    COLORREF* bits = out->Bits();
    const std::size_t channels = static_cast<std::size_t>(info.output_components);
    const bool inverted = info.saw_Adobe_marker;
    // Holds one line of samples, so the picture is never held a second time in libjpeg's layout.
    // Its size follows output_components, which the caller has checked to be 3 or 4.
    std::vector<JSAMPLE> row(static_cast<std::size_t>(info.output_width) * channels);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row.data()};
        const std::size_t y = info.output_scanline;
        // The row index was taken before this call because libjpeg advances output_scanline
        // itself. Anything but one line returned means no progress, and looping on would never
        // end.
        if (jpeg_read_scanlines(&info, rows, 1) != 1) return false;
        for (std::size_t x = 0; x < info.output_width; ++x) {
            const JSAMPLE* p = row.data() + x * channels;
            if (channels == 3) {
                bits[y * info.output_width + x] = RGB(p[0], p[1], p[2]);
                continue;
            }
            // What is left of white under each ink and under the black.
            auto light = [inverted](unsigned v) { return inverted ? v : 255 - v; };
            // The black ink dims all three colours. After light, 255 always means no ink: with
            // inverted storage a stored 255 stays 255, otherwise a stored 0 becomes 255. A clear
            // cyan (255) under a black light of 128 gives (255 * 128 + 127) / 255 = 128 for red.
            const unsigned k = light(p[3]);
            auto channel = [&](unsigned v) { return static_cast<BYTE>((light(v) * k + 127) / 255); };
            bits[y * info.output_width + x] = RGB(channel(p[0]), channel(p[1]), channel(p[2]));
        }
    }
    return true;
}

// Runs libjpeg's fixed sequence of create, source, header, start, rows, finish and destroy.
// Failures arrive in two ways: errors raised inside libjpeg come back through the setjmp, while
// refusals made here return directly. Each path destroys the decompressor, and out holds a picture
// only after kRead.
PictureRead DecodeJpeg(const std::vector<BYTE>& data, CPixelImage* out) {
    jpeg_decompress_struct info {};
    SJpegError error {};
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = JpegFail;
    error.mgr.emit_message = JpegQuiet;
    error.mgr.output_message = JpegNoOutput;
    // Set before jpeg_create_decompress, since that call can already raise an error. info was
    // zeroed above, so destroying it is harmless even if nothing had been allocated yet.
    if (setjmp(error.jump)) {
        // The code is the only thing that tells a kind libjpeg cannot decode from a broken file,
        // so it is read before the clean-up.
        const int code = error.mgr.msg_code;
        jpeg_destroy_decompress(&info);
        *out = CPixelImage();
        return JpegKindNotRead(code) ? PictureRead::kKindNotRead : PictureRead::kDamaged;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    // The header alone gives the size, so an oversized picture is refused before
    // jpeg_start_decompress allocates its working buffers.
    if (const PictureRead size = CheckPictureSize(info.image_width, info.image_height); size != PictureRead::kRead) {
        jpeg_destroy_decompress(&info);
        return size;
    }
    // The output colour space has to be chosen between reading the header and starting. libjpeg
    // converts grey and YCbCr to RGB itself but does not turn inks into RGB, so those are taken as
    // CMYK and mixed in JpegRows.
    const bool fourInks = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = fourInks ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    *out = CPixelImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    // The channel count is tested first because JpegRows steps through each line by it and reads
    // p[3] whenever it is not 3.
    const bool whole = info.output_components == (fourInks ? 4 : 3) && JpegRows(info, out);
    // Finishing is valid only once every line has been read; stopping early would make libjpeg
    // raise an error. Destroying is right in both cases.
    if (whole) jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (!whole) *out = CPixelImage();
    return whole ? PictureRead::kRead : PictureRead::kDamaged;
}

// ---- PNG -------------------------------------------------------------------

bool DecodePng(const std::vector<BYTE>& data, CPixelImage* out) {
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) return false;
    if (!SizeAllowed(image.width, image.height)) {
        png_image_free(&image);
        return false;
    }
    // Asking for RGBA makes libpng expand palettes, grey and 16-bit samples, so the loop below
    // handles one layout only. The alpha is straight, as OnWhite expects.
    image.format = PNG_FORMAT_RGBA;
    // 16-bit levels without a gAMA or sRGB chunk are read as sRGB, as other
    // viewers read them; taken as linear light, a grey 40 would become 110.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    *out = CPixelImage(static_cast<int>(image.width), static_cast<int>(image.height));
    COLORREF* bits = out->Bits();
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    for (std::size_t i = 0; i < count; ++i)
        bits[i] = OnWhite(rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2], rgba[i * 4 + 3]);
    return true;
}

// ---- TIFF ------------------------------------------------------------------

struct SMemoryStream {
    const std::vector<BYTE>* data;
    std::size_t at = 0;
};

// Gives what is left when less than size remains, and 0 at the end, which libtiff takes as a short
// read.
tmsize_t TiffRead(thandle_t h, void* buffer, tmsize_t size) {
    auto* s = static_cast<SMemoryStream*>(h);
    if (size <= 0 || s->at >= s->data->size()) return 0;
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(size), s->data->size() - s->at);
    std::memcpy(buffer, s->data->data() + s->at, n);
    s->at += n;
    return static_cast<tmsize_t>(n);
}
tmsize_t TiffWrite(thandle_t, void*, tmsize_t) { return 0; }
toff_t TiffSeek(thandle_t h, toff_t offset, int whence) {
    auto* s = static_cast<SMemoryStream*>(h);
    unsigned long long base = whence == SEEK_CUR ? s->at : whence == SEEK_END ? s->data->size() : 0;
    // The sum is unsigned and may wrap on purpose: libtiff passes a backward step as a huge
    // offset, so position 100 plus -20 wraps round to 80. A step to before the start wraps to a
    // huge value and is refused below, while the exact end is allowed.
    const unsigned long long target = base + offset;
    if (target > s->data->size()) return static_cast<toff_t>(-1);
    s->at = static_cast<std::size_t>(target);
    return target;
}
int TiffClose(thandle_t) { return 0; }
toff_t TiffSize(thandle_t h) { return static_cast<SMemoryStream*>(h)->data->size(); }
// Returning 0 says the data cannot be mapped, so libtiff goes through TiffRead and TiffSeek
// instead.
int TiffMap(thandle_t, void**, toff_t*) { return 0; }
void TiffUnmap(thandle_t, void*, toff_t) {}

// Separated (CMYK) pictures of 8 or 16 bits a sample, in strips or in
// tiles, their inks in one plane or one plane each, any further samples
// (alpha) left out: libtiff's RGBA interface takes 8-bit ones in one plane
// only, and no tiles of them. 0 is no ink.
// A tile is read whole: one larger than this many bytes is not read.
constexpr tmsize_t kMaxTiffTileBytes = 64 << 20;
// Treats a strip picture as tiles one line high and as wide as the picture, so one loop serves
// both. The caller must have checked the picture size, that bits is 8 or 16 and that there are at
// least 4 samples.
PictureRead TiffInks(TIFF* tif, uint32_t width, uint32_t height, uint16_t bits, uint16_t samples, uint16_t planar,
                     CPixelImage* out) {
    const bool tiled = TIFFIsTiled(tif);
    uint32_t tileWidth = width, tileHeight = 1;
    if (tiled && (!TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth) || !TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileHeight) ||
                  tileWidth == 0 || tileHeight == 0))
        return PictureRead::kDamaged;
    const tmsize_t lineBytes = tiled ? TIFFTileRowSize(tif) : TIFFScanlineSize(tif);
    const tmsize_t blockBytes = tiled ? TIFFTileSize(tif) : lineBytes;
    const std::size_t sampleBytes = bits / 8;
    const std::size_t perPixel = planar == PLANARCONFIG_CONTIG ? samples : 1;
    // put trusts the block's layout, so libtiff's sizes must cover it: a line must hold tileWidth
    // pixels and the block tileHeight lines. An RGB-wide claim fails here: 100 pixels of 4 samples
    // at 16 bits need lines of at least 800 bytes.
    if (lineBytes <= 0 || static_cast<std::size_t>(lineBytes) < std::size_t{tileWidth} * perPixel * sampleBytes ||
        blockBytes < lineBytes || blockBytes / lineBytes < static_cast<tmsize_t>(tileHeight))
        return PictureRead::kDamaged;
    if (blockBytes > kMaxTiffTileBytes) return PictureRead::kKindNotRead;
    const double top = bits == 16 ? 65535.0 : 255.0;
    std::vector<BYTE> block(static_cast<std::size_t>(blockBytes));
    *out = CPixelImage(static_cast<int>(width), static_cast<int>(height));
    COLORREF* px = out->Bits();
    // Takes a light from 0 to 1 and rounds it to a level: no ink is 1.0 and gives 255, full ink is
    // 0 and gives 0.
    auto level = [](double v) { return static_cast<unsigned>(std::lround(255.0 * v)); };
    // Written into the picture as they come, no copy of the inks beside it
    // (at the size cap they would take more than a gigabyte): contiguous samples
    // line by line; separate planes the three colours' lights, then the black
    // darkening them. One line of a strip or a tile: count pixels from x on.
    const int passes = planar == PLANARCONFIG_CONTIG ? 1 : 4;
    auto put = [&](const BYTE* line, uint32_t y, uint32_t x0, uint32_t count, int ink) {
        auto sample = [&](std::size_t at) {
            if (bits != 16) return static_cast<unsigned>(line[at]);
            uint16_t v;
            // Copied rather than cast, since line is a byte pointer with no promise of alignment
            // for 16-bit access. libtiff has already put the samples in the machine's byte order.
            std::memcpy(&v, line + 2 * at, sizeof v);
            return static_cast<unsigned>(v);
        };
        auto light = [&](std::size_t at) { return 1.0 - sample(at) / top; };
        COLORREF* row = px + static_cast<std::size_t>(y) * width + x0;
        for (uint32_t x = 0; x < count; ++x) {
            if (passes == 1) {
                const std::size_t at = static_cast<std::size_t>(x) * samples;
                const double k = light(at + 3);
                row[x] = RGB(level(light(at) * k), level(light(at + 1) * k), level(light(at + 2) * k));
            } else if (ink < 3) {
                // Replaces just this ink's byte and keeps the ones written by earlier passes.
                // COLORREF holds red in the low byte, then green and blue, so cyan, magenta and
                // yellow (inks 0, 1 and 2) land on the colours they absorb.
                row[x] = (row[x] & ~(0xFFu << (8 * ink))) | (level(light(x)) << (8 * ink));
            } else {
                // The last pass scales the three finished lights by the black's light, so it must
                // come after them: a stored 200 under a black light of 0.5 becomes 100. Run
                // earlier, its result would be overwritten.
                const double k = light(x);
                auto dark = [&](int c) { return static_cast<unsigned>(std::lround(((row[x] >> (8 * c)) & 0xFFu) * k)); };
                row[x] = RGB(dark(0), dark(1), dark(2));
            }
        }
    };
    // The ink is the outer loop so that each plane is read from top to bottom. TIFFReadScanline
    // cannot jump about freely in compressed strips, so swapping the loops would break those
    // files.
    for (int ink = 0; ink < passes; ++ink)
        for (uint32_t y = 0; y < height; y += tileHeight)
            for (uint32_t x = 0; x < width; x += tileWidth) {
                const bool read = tiled ? TIFFReadTile(tif, block.data(), x, y, 0, static_cast<uint16_t>(ink)) >= 0
                                        : TIFFReadScanline(tif, block.data(), y, static_cast<uint16_t>(ink)) >= 0;
                if (!read) {
                    *out = CPixelImage();
                    return PictureRead::kDamaged;
                }
                // Tiles at the right and bottom edges are stored in full but reach past the
                // picture; only the part inside it is copied. With width 100 and tiles of 64, the
                // second tile gives 36 pixels a line.
                const uint32_t rows = std::min(tileHeight, height - y), count = std::min(tileWidth, width - x);
                for (uint32_t r = 0; r < rows; ++r)
                    put(block.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(lineBytes), y + r, x,
                        count, ink);
            }
    return PictureRead::kRead;
}

// Sorts the file by its tags before any pixels are decoded: size first, then the codec, then inks
// that TiffInks reads itself, and libtiff's RGBA interface for the rest. Each branch leaves its
// outcome in read, so the handle is closed and a failed picture cleared in one place.
PictureRead DecodeTiff(const std::vector<BYTE>& data, CPixelImage* out) {
    // libtiff's handlers are the whole process's: silenced once, not by
    // every decode on whichever thread.
    static std::once_flag quiet;
    std::call_once(quiet, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
    SMemoryStream stream{&data};
    // The m in the mode turns off memory mapping. stream is a local that libtiff only points to,
    // so tif must be closed before this function returns.
    TIFF* tif = TIFFClientOpen("picture", "rm", &stream, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize, TiffMap,
                               TiffUnmap);
    if (!tif) return PictureRead::kDamaged;
    uint32_t width = 0, height = 0;
    // These values stand when a plain TIFFGetField finds no tag; the Defaulted calls fill in the
    // TIFF standard's own defaults instead.
    uint16_t photometric = 0, bits = 1, samples = 1, planar = PLANARCONFIG_CONTIG, inkSet = INKSET_CMYK,
             compression = COMPRESSION_NONE;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &inkSet);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    PictureRead read = CheckPictureSize(width, height);
    char why[1024] = {};
    if (read != PictureRead::kRead) {
        // refused by its size
    } else if (!TIFFIsCODECConfigured(compression)) {
        read = PictureRead::kKindNotRead;
    } else if (photometric == PHOTOMETRIC_SEPARATED && inkSet == INKSET_CMYK && samples >= 4 &&
               (bits == 8 || bits == 16)) {
        read = TiffInks(tif, width, height, bits, samples, planar, out);
    } else if (!TIFFRGBAImageOK(tif, why)) {
        read = PictureRead::kKindNotRead;
    } else {
        // One packed 32-bit pixel each, allocated only after the size check. The product is made
        // in size_t so that it cannot overflow 32 bits.
        std::vector<uint32_t> raster(static_cast<std::size_t>(width) * height);
        read = PictureRead::kDamaged;
        // The top-left orientation makes row 0 the top line, as CPixelImage is filled here;
        // libtiff's plain call would deliver the rows bottom up. The last argument 0 asks it to
        // carry on past errors where it can.
        if (TIFFReadRGBAImageOriented(tif, width, height, raster.data(), ORIENTATION_TOPLEFT, 0)) {
            *out = CPixelImage(static_cast<int>(width), static_cast<int>(height));
            COLORREF* px = out->Bits();
            for (std::size_t i = 0; i < raster.size(); ++i) {
                const uint32_t p = raster[i];
                px[i] = OnWhite(TIFFGetR(p), TIFFGetG(p), TIFFGetB(p), TIFFGetA(p));
            }
            read = PictureRead::kRead;
        }
    }
    TIFFClose(tif);
    if (read != PictureRead::kRead) *out = CPixelImage();
    return read;
}

// ---- JPEG 2000 -------------------------------------------------------------

OPJ_SIZE_T OpjRead(void* buffer, OPJ_SIZE_T size, void* user) {
    auto* s = static_cast<SMemoryStream*>(user);
    // OpenJPEG marks the end of the stream by -1 cast to its unsigned size; a 0 would not be taken
    // as the end.
    if (s->at >= s->data->size()) return static_cast<OPJ_SIZE_T>(-1);
    const std::size_t n = std::min<std::size_t>(size, s->data->size() - s->at);
    std::memcpy(buffer, s->data->data() + s->at, n);
    s->at += n;
    return n;
}
OPJ_OFF_T OpjSkip(OPJ_OFF_T count, void* user) {
    auto* s = static_cast<SMemoryStream*>(user);
    // The count is tested for being negative before the cast, which would otherwise turn it into a
    // huge number. A skip past the end fails as a whole and leaves the position where it was.
    if (count < 0 || static_cast<unsigned long long>(count) > s->data->size() - s->at) return -1;
    s->at += static_cast<std::size_t>(count);
    return count;
}
OPJ_BOOL OpjSeek(OPJ_OFF_T offset, void* user) {
    auto* s = static_cast<SMemoryStream*>(user);
    if (offset < 0 || static_cast<unsigned long long>(offset) > s->data->size()) return OPJ_FALSE;
    s->at = static_cast<std::size_t>(offset);
    return OPJ_TRUE;
}
void OpjQuiet(const char*, void*) {}

int OpjSample(const opj_image_comp_t& comp, std::size_t at) {
    // Brings a sample of any depth to 0 to 255. Signed samples are first moved up by half their
    // range, so -128 at 8 bits becomes 0. Deeper ones lose their low bits: 4095 at 12 bits becomes
    // 4095 >> 4 = 255. The shift needs prec between 1 and 31, which DecodeJpeg2000 checks.
    int v = comp.data[at];
    if (comp.sgnd) v += 1 << (comp.prec - 1);
    if (comp.prec > 8) v >>= comp.prec - 8;
    else if (comp.prec < 8) v <<= 8 - comp.prec;
    return std::clamp(v, 0, 255);
}

bool DecodeJpeg2000(const std::vector<BYTE>& data, CPixelImage* out) {
    static const BYTE kJp2Signature[] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' '};
    // A file in the JP2 container starts with this signature box; without it the data is taken as
    // a bare codestream, which needs the other codec.
    const bool jp2 = data.size() >= 8 && std::memcmp(data.data(), kJp2Signature, 8) == 0;
    opj_codec_t* codec = opj_create_decompress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    if (!codec) return false;
    opj_set_error_handler(codec, OpjQuiet, nullptr);
    opj_set_warning_handler(codec, OpjQuiet, nullptr);
    opj_set_info_handler(codec, OpjQuiet, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    SMemoryStream source{&data};
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
    // The null is the function that would free the user data: source lives on this stack and must
    // not be freed by the stream.
    opj_stream_set_user_data(stream, &source, nullptr);
    opj_stream_set_user_data_length(stream, data.size());
    opj_stream_set_read_function(stream, OpjRead);
    opj_stream_set_skip_function(stream, OpjSkip);
    opj_stream_set_seek_function(stream, OpjSeek);
    opj_image_t* image = nullptr;
    bool read = false;
    // The order of the chain matters: the header supplies the extent, the extent is checked, and
    // only then does opj_decode allocate the samples. Any failure skips to the common clean-up
    // below with read still false.
    if (opj_setup_decoder(codec, &parameters) && opj_read_header(stream, codec, &image) && image &&
        SizeAllowed(static_cast<long long>(image->x1) - image->x0, static_cast<long long>(image->y1) - image->y0) &&
        opj_decode(codec, stream, image) && opj_end_decompress(codec, stream) && image->numcomps >= 1) {
        const opj_image_comp_t* comps = image->comps;
        const OPJ_UINT32 w = comps[0].w, h = comps[0].h;
        bool same = SizeAllowed(w, h);
        // The loop below uses one index for all components, so those it may read must share the
        // first one's size and have data. A picture with subsampled colour therefore fails here
        // instead of being read out of bounds.
        for (OPJ_UINT32 c = 0; same && c < image->numcomps && c < 4; ++c)
            same = comps[c].w == w && comps[c].h == h && comps[c].data && comps[c].prec >= 1 && comps[c].prec <= 31;
        if (same) {
            *out = CPixelImage(static_cast<int>(w), static_cast<int>(h));
            COLORREF* bits = out->Bits();
            const bool colour = image->numcomps >= 3;
            const std::size_t count = static_cast<std::size_t>(w) * h;
            for (std::size_t i = 0; i < count; ++i) {
                const int r = OpjSample(comps[0], i);
                const int g = colour ? OpjSample(comps[1], i) : r;
                const int b = colour ? OpjSample(comps[2], i) : r;
                // Two components are grey with alpha and four are colour with alpha, the last
                // being the alpha; with any other number the picture is opaque.
                const int a = image->numcomps == 4 || image->numcomps == 2
                                  ? OpjSample(comps[image->numcomps - 1], i)
                                  : 255;
                bits[i] = OnWhite(static_cast<unsigned>(r), static_cast<unsigned>(g), static_cast<unsigned>(b),
                                  static_cast<unsigned>(a));
            }
            read = true;
        }
    }
    if (image) opj_image_destroy(image);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    return read;
}

// ---- bmp, gif, pnm, ico, tga, wbmp through Qt --------------------------------

// Qt's tga plugin reads plain true-colour pictures of the 2.0 layout only:
// ones that end in the 2.0 footer. So every kind is turned into that form
// first: run-length coding expanded, colour-mapped pixels looked up in their
// map, grey spread to three channels (its alpha kept), and a footer added to
// version 1 files. A file too short for its declared pixels is refused here,
// since the plugin would show what it read of it.
PictureRead TgaForQt(const std::vector<BYTE>& data, std::vector<BYTE>* out) {
    static const char kSignature[] = "TRUEVISION-XFILE.";  // with its NUL: 18 bytes
    constexpr std::size_t kHeader = 18, kFooter = 26;
    if (data.size() < kHeader) return PictureRead::kDamaged;
    auto u16 = [&data](std::size_t at) { return static_cast<std::size_t>(data[at] | (data[at + 1] << 8)); };
    const bool footer = data.size() >= kHeader + kFooter &&
                        std::memcmp(data.data() + data.size() - 18, kSignature, sizeof kSignature) == 0;
    const std::size_t end = footer ? data.size() - kFooter : data.size();
    // Bit 3 of the type marks run-length coding, so types 9, 10 and 11 are the coded forms of 1, 2
    // and 3. Clearing it lets the checks below deal with three kinds only.
    const unsigned type = data[2] & ~8u, depth = data[16], mapDepth = data[7];
    const bool coded = data[2] & 8u;
    const std::size_t width = u16(12), height = u16(14), mapFirst = u16(3), mapCount = u16(5);
    // Rounded up to whole bytes, so a 15-bit entry takes 2 bytes. The map is counted whenever one
    // is declared, since even a true-colour file can carry one that has to be stepped over.
    const std::size_t mapEntry = (mapDepth + 7) / 8;
    const std::size_t mapBytes = data[1] ? mapCount * mapEntry : 0;
    const bool known = data[2] <= 11 && ((type == 1 && data[1] == 1 && (depth == 8 || depth == 16) &&
                                          (mapDepth == 15 || mapDepth == 16 || mapDepth == 24 || mapDepth == 32)) ||
                                         (type == 2 && (depth == 15 || depth == 16 || depth == 24 || depth == 32)) ||
                                         (type == 3 && (depth == 8 || depth == 16)));
    if (!known) return PictureRead::kDamaged;
    if (const PictureRead size = CheckPictureSize(static_cast<long long>(width), static_cast<long long>(height));
        size != PictureRead::kRead)
        return size;
    const std::size_t start = kHeader + data[0] + mapBytes;
    // This also proves that the whole colour map lies inside the data, which the lookup further
    // down relies on.
    if (start > end) return PictureRead::kDamaged;
    const std::size_t pixelBytes = (depth + 7) / 8, count = width * height;

    // The pixels as stored, uncoded.
    std::vector<BYTE> pixels;
    if (!coded) {
        // Divides the space instead of multiplying the count, so nothing can overflow. Bytes
        // beyond the declared pixels are ignored.
        if ((end - start) / pixelBytes < count) return PictureRead::kDamaged;
        pixels.assign(data.data() + start, data.data() + start + count * pixelBytes);
    } else {
        // Packets: a header byte, then one pixel repeated (high bit set) or that many pixels, 1 to 128.
        pixels.reserve(std::min(count * pixelBytes, (end - start) * 64));
        std::size_t at = start, made = 0;
        while (made < count) {
            if (at >= end) return PictureRead::kDamaged;
            const bool run = data[at] & 0x80;
            // The low seven bits hold the count less one: 0x83 repeats one pixel 4 times, 0x02 is
            // followed by 3 separate pixels. A packet that goes past the last pixel is cut to what
            // is missing, which also makes sure the loop ends.
            const std::size_t n = std::min<std::size_t>((data[at++] & 0x7Fu) + 1, count - made);
            const std::size_t given = run ? pixelBytes : n * pixelBytes;
            if (end - at < given) return PictureRead::kDamaged;
            const BYTE* p = data.data() + at;
            // In a run p stays on the single stored pixel; otherwise it moves on by one pixel each
            // time.
            for (std::size_t i = 0; i < n; ++i, p += run ? 0 : pixelBytes)
                pixels.insert(pixels.end(), p, p + pixelBytes);
            at += given;
            made += n;
        }
    }

    // True colour: blue, green, red (and alpha) a pixel.
    const BYTE* map = data.data() + kHeader + data[0];
    const bool alpha = (type == 1 && mapDepth == 32) || (type == 3 && depth == 16) || (type == 2 && depth == 32);
    // True colour keeps its depth. Grey and mapped pixels become 24 bits, or 32 when they bring
    // alpha, such as 16-bit grey with one byte of level and one of alpha.
    const unsigned outDepth = type == 2 ? depth : alpha ? 32 : 24;
    // The old header is copied for its origin, width and height. The ID field and the map are not
    // carried over, so their lengths are zeroed; otherwise the reader would skip pixels in their
    // place.
    out->assign(data.data(), data.data() + kHeader);
    (*out)[0] = 0, (*out)[1] = 0, (*out)[2] = 2;
    std::fill(out->begin() + 3, out->begin() + 8, BYTE{0});
    (*out)[16] = static_cast<BYTE>(outDepth);
    (*out)[17] = static_cast<BYTE>((data[17] & 0x30) | (alpha ? 8 : 0));
    if (type == 2) {
        out->insert(out->end(), pixels.begin(), pixels.end());
    } else {
        out->reserve(kHeader + count * (outDepth / 8) + kFooter);
        for (std::size_t i = 0; i < count; ++i) {
            const BYTE* p = pixels.data() + i * pixelBytes;
            // Blue, green, red and alpha, starting as opaque black. That is what stays for an
            // index outside the map, and the 255 also stays as alpha when a map entry has only
            // three bytes.
            BYTE c[4] = {0, 0, 0, 255};
            if (type == 3) {
                c[0] = c[1] = c[2] = p[0];
                if (depth == 16) c[3] = p[1];
            } else {
                // An index before the map's first entry or past its last is black.
                const std::size_t index = depth == 16 ? (p[0] | (p[1] << 8)) : p[0];
                if (index >= mapFirst && index - mapFirst < mapCount) {
                    // The map's first entry stands for index mapFirst: with mapFirst 10, index 12
                    // reads entry 2.
                    const BYTE* e = map + (index - mapFirst) * mapEntry;
                    if (mapEntry >= 3) {
                        std::copy(e, e + mapEntry, c);
                    } else {
                        // Five bits each of blue, green and red.
                        const unsigned v = e[0] | (e[1] << 8);
                        // Scales five bits to the full range, rounding down: 31 gives 255 and 16
                        // gives 131.
                        c[0] = static_cast<BYTE>((v & 31) * 255 / 31);
                        c[1] = static_cast<BYTE>(((v >> 5) & 31) * 255 / 31);
                        c[2] = static_cast<BYTE>(((v >> 10) & 31) * 255 / 31);
                    }
                }
            }
            out->insert(out->end(), c, c + outDepth / 8);
        }
    }
    // The first 8 bytes of the footer are the offsets of two optional areas; zero says there are
    // none. Together with the 18 bytes of the signature they make up kFooter.
    const BYTE tail[8] = {};
    out->insert(out->end(), tail, tail + 8);
    out->insert(out->end(), kSignature, kSignature + sizeof kSignature);
    return PictureRead::kRead;
}

// Hands the bytes to Qt's reader and lays the result on white. A null format leaves Qt to detect
// it from the content.
PictureRead DecodeWithQt(const std::vector<BYTE>& data, const char* format, CPixelImage* out) {
    // fromRawData does not copy, so data must stay alive and unchanged as long as the buffer and
    // the reader use it; here both end with this function.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()),
                                               static_cast<qsizetype>(data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // A format of Qt's image plugins (tga, wbmp) whose plugin is not installed.
    if (format && !QImageReader::supportedImageFormats().contains(QByteArray(format)))
        return PictureRead::kKindNotRead;
    QImageReader reader(&buffer, format);
    // An icon file holds several sizes of one picture: the largest shows. Qt
    // reads the directory again for each entry asked about, so only the
    // first entries are (icons hold a handful).
    if (format && std::strcmp(format, "ico") == 0) {
        constexpr int kIconEntriesLooked = 64;
        int best = 0;
        long long bestPixels = -1;
        const int count = std::min(reader.imageCount(), kIconEntriesLooked);
        for (int i = 0; i < count && reader.jumpToImage(i); ++i) {
            const QSize s = reader.size();
            const long long pixels = static_cast<long long>(s.width()) * s.height();
            // The strict comparison keeps the first of several equally large entries. Sizes 16, 48
            // and 32 square give 256, 2304 and 1024 pixels, so the second is chosen.
            if (s.isValid() && pixels > bestPixels) best = i, bestPixels = pixels;
        }
        // The search left the reader on the last entry looked at, so it must go back to the best
        // one before size and read. This also fails for a file with no entries.
        if (!reader.jumpToImage(best)) return PictureRead::kDamaged;
    }
    const QSize size = reader.size();
    if (const PictureRead allowed = CheckPictureSize(size.width(), size.height()); allowed != PictureRead::kRead)
        return allowed;
    // Replaces Qt's own limit, given in megabytes, with room for the largest allowed picture at
    // four bytes a pixel. The division rounds down, hence the 1 added.
    reader.setAllocationLimit(static_cast<int>(kMaxPicturePixels * 4 / (1024 * 1024)) + 1);
    QImage image = reader.read();
    if (image.isNull() && reader.error() == QImageReader::UnsupportedFormatError) return PictureRead::kKindNotRead;
    // The size was checked from what the reader announced, so an image that came out different is
    // refused.
    if (image.isNull() || image.size() != size) return PictureRead::kDamaged;
    // ARGB32 has straight alpha and one QRgb a pixel, whatever format the reader delivered, which
    // the cast of the scan line and OnWhite both need.
    image = image.convertToFormat(QImage::Format_ARGB32);
    *out = CPixelImage(image.width(), image.height());
    COLORREF* bits = out->Bits();
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            bits[static_cast<std::size_t>(y) * image.width() + x] =
                OnWhite(qRed(p), qGreen(p), qBlue(p), qAlpha(p));
        }
    }
    return PictureRead::kRead;
}

// Looks at the leading bytes only, and starts checks the length first, so short or empty data is
// simply no match. No test here yields tga or wbmp: a caller must name those types itself.
int TypeFromContent(const std::vector<BYTE>& d) {
    auto starts = [&d](std::initializer_list<BYTE> bytes) {
        return d.size() >= bytes.size() && std::equal(bytes.begin(), bytes.end(), d.begin());
    };
    if (starts({0x89, 'P', 'N', 'G'})) return PICTURE_PNG;
    if (starts({0xFF, 0xD8, 0xFF})) return PICTURE_JPEG;
    if (starts({'I', 'I', 42, 0}) || starts({'M', 'M', 0, 42})) return PICTURE_TIFF;
    if (starts({0, 0, 0, 0x0C, 'j', 'P', ' ', ' '})) return PICTURE_JP2;
    if (starts({0xFF, 0x4F, 0xFF, 0x51})) return PICTURE_JPC;
    if (starts({'B', 'M'})) return PICTURE_BMP;
    if (starts({'G', 'I', 'F', '8'})) return PICTURE_GIF;
    if (d.size() >= 2 && d[0] == 'P' && d[1] >= '1' && d[1] <= '6') return PICTURE_PNM;
    // A single leading byte proves little, so the file must also be at least 128 bytes long and
    // have a plausible third byte.
    if (starts({0x0A}) && d.size() >= 128 && d[2] <= 1) return PICTURE_PCX;
    if (starts({0x59, 0xA6, 0x6A, 0x95})) return PICTURE_RAS;
    if (starts({'P', 'G', ' '}) || starts({'P', 'G', '\t'})) return PICTURE_PGX;
    if (starts({0, 0, 1, 0})) return PICTURE_ICO;
    if (IsEmfData(d.data(), d.size()) || starts({0xD7, 0xCD, 0xC6, 0x9A}) || starts({1, 0, 9, 0}) ||
        starts({2, 0, 9, 0}))
        return PICTURE_WMF;
    return PICTURE_NONE;
}

PictureRead Known(bool read) { return read ? PictureRead::kRead : PictureRead::kDamaged; }

// Picks the decoder by type. Only the metafile players receive skipped and work; for the other
// types both keep the values the caller set.
PictureRead Decode(const std::vector<BYTE>& data, int type, CPixelImage* out, int* skipped, long long* work) {
    switch (type) {
    case PICTURE_BMP: return DecodeWithQt(data, "bmp", out);
    case PICTURE_GIF: return DecodeWithQt(data, "gif", out);
    case PICTURE_PNM: return DecodeWithQt(data, nullptr, out);
    case PICTURE_ICO: return DecodeWithQt(data, "ico", out);
    case PICTURE_TGA: {
        std::vector<BYTE> tga;
        // The rewritten file lives in tga, which must last through the Qt call since DecodeWithQt
        // reads it in place. A refusal by TgaForQt is passed on as it is.
        const PictureRead layout = TgaForQt(data, &tga);
        return layout == PictureRead::kRead ? DecodeWithQt(tga, "tga", out) : layout;
    }
    case PICTURE_WBMP: return DecodeWithQt(data, "wbmp", out);
    case PICTURE_JPEG: return DecodeJpeg(data, out);
    case PICTURE_PNG: return Known(DecodePng(data, out));
    case PICTURE_TIFF: return DecodeTiff(data, out);
    case PICTURE_JP2:
    case PICTURE_JPC: return Known(DecodeJpeg2000(data, out));
    case PICTURE_PCX: return DecodePcx(data.data(), data.size(), out);
    case PICTURE_RAS: return DecodeSunRaster(data.data(), data.size(), out);
    case PICTURE_PGX: return DecodePgx(data.data(), data.size(), out);
    // One code serves both metafile kinds: the header tells them apart.
    case PICTURE_WMF:
        return IsEmfData(data.data(), data.size()) ? PlayEmf(data.data(), data.size(), out, skipped, work)
                                                   : PlayWmf(data.data(), data.size(), out, skipped, work);
    default: return PictureRead::kUnknownFormat;
    }
}

}  // namespace

// With no type or an empty path it leaves the object as default-constructed, with no message set
// here.
CPictureFile::CPictureFile(const std::string& path, int type) {
    if (type == PICTURE_NONE || path.empty()) return;
    std::vector<BYTE> data;
    // Asks for one byte more than the limit, so that a file over it can be told from one of
    // exactly that size without reading it all.
    if (!ReadFileStart(path, static_cast<std::size_t>(kMaxPictureFileBytes) + 1, &data)) {
        m_result.messageId = IDS_PICTURE_NOT_OPENED;
        return;
    }
    if (data.size() > static_cast<std::size_t>(kMaxPictureFileBytes)) {
        m_result.messageId = IDS_PICTURE_TOO_LARGE;
        m_result.args = {std::to_string(kMaxPicturePixels)};
        return;
    }
    DecodeBytes(data, type);
}

CPictureFile CPictureFile::FromBytes(const BYTE* data, std::size_t size, int type) {
    CPictureFile picture;
    if (type != PICTURE_NONE) picture.DecodeBytes(std::vector<BYTE>(data, data + size), type);
    return picture;
}

// Common end of both ways in. It settles the type, decodes into a local image and moves that into
// the object only on success, so a failed decode never leaves a partial picture in m_image.
void CPictureFile::DecodeBytes(const std::vector<BYTE>& data, int type) {
    // The resolved type replaces the request, because the message below depends on it as well as
    // the choice of decoder.
    if (type == PICTURE_BY_CONTENT) type = TypeFromContent(data);
    CPixelImage image;
    int skipped = 0;
    long long work = 0;
    const PictureRead read = Decode(data, type, &image, &skipped, &work);
    m_result = CReadResult();
    // Stored before the outcome is looked at, so the work done is known even for a drawing that
    // was given up.
    m_drawingWork = work;
    if (read == PictureRead::kRead && image.GetWidth() > 0 && image.GetHeight() > 0) {
        m_image = std::move(image);
        m_skipped = skipped;
        m_result.code = 1;
        return;
    }
    // A decoder that reports success with an empty image also arrives here and falls through to
    // the damaged message.
    m_result.messageId = read == PictureRead::kTooLarge        ? IDS_PICTURE_TOO_LARGE
                         : read == PictureRead::kUnknownFormat ? IDS_PICTURE_UNKNOWN_FORMAT
                         : read == PictureRead::kKindNotRead   ? IDS_PICTURE_KIND_NOT_READ
                         : read == PictureRead::kTooMuchDrawing ? IDS_PICTURE_TOO_MUCH_DRAWING
                                                               : IDS_PICTURE_DAMAGED;
    if (read == PictureRead::kTooLarge)
        m_result.args = {std::to_string(type == PICTURE_WMF ? kMaxDrawnPicturePixels : kMaxPicturePixels)};
    if (read == PictureRead::kTooMuchDrawing) m_result.args = {std::to_string(kMaxDrawingWork)};
}

namespace {

// True for an empty palette too, but SavePicture refuses one before it gets here.
bool GreyPalette(const std::vector<COLORREF>& palette) {
    for (COLORREF c : palette)
        if (GetRValue(c) != GetGValue(c) || GetGValue(c) != GetBValue(c)) return false;
    return true;
}

// Chooses the narrowest layout the palette allows: 8-bit grey, 8-bit indexed, or 24-bit colour
// when there is no palette. Rows are fetched with scanLine because QImage pads them to 4 bytes: 5
// RGB pixels fill 15 bytes of a 16-byte row.
QImage ToQImage(const CPixelImage& pixels, const std::vector<COLORREF>* palette) {
    const int w = pixels.GetWidth(), h = pixels.GetHeight();
    const std::vector<COLORREF>& px = pixels.Pixels();
    if (palette && GreyPalette(*palette)) {
        QImage image(w, h, QImage::Format_Grayscale8);
        for (int y = 0; y < h; ++y) {
            uchar* line = image.scanLine(y);
            // With a grey palette the pixel's own red level is written, not an index, so the
            // palette is not searched and its order does not matter.
            for (int x = 0; x < w; ++x) line[x] = static_cast<uchar>(GetRValue(px[static_cast<std::size_t>(y) * w + x]));
        }
        return image;
    }
    if (palette) {
        QImage image(w, h, QImage::Format_Indexed8);
        QList<QRgb> table;
        for (COLORREF c : *palette) table.push_back(qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        image.setColorTable(table);
        for (int y = 0; y < h; ++y) {
            uchar* line = image.scanLine(y);
            for (int x = 0; x < w; ++x) {
                const COLORREF c = px[static_cast<std::size_t>(y) * w + x];
                // A linear search for each pixel, at most 256 steps. Duplicate entries resolve to
                // the first, and a colour not in the palette becomes entry 0. The index fits a
                // byte because SavePicture limits the palette to 256.
                const auto at = std::find(palette->begin(), palette->end(), c);
                line[x] = static_cast<uchar>(at == palette->end() ? 0 : at - palette->begin());
            }
        }
        return image;
    }
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const COLORREF c = px[static_cast<std::size_t>(y) * w + x];
            line[3 * x] = static_cast<uchar>(GetRValue(c));
            line[3 * x + 1] = static_cast<uchar>(GetGValue(c));
            line[3 * x + 2] = static_cast<uchar>(GetBValue(c));
        }
    }
    return image;
}

// TIFF through libtiff (Qt has no writer here): 8-bit grey or 24-bit RGB
// strips into a memory copy of the file.
bool EncodeTiff(const QImage& source, std::vector<BYTE>* out) {
    const bool grey = source.format() == QImage::Format_Grayscale8;
    // An indexed image is turned into RGB here, since only the grey and RGB layouts are described
    // in the tags below.
    const QImage image = grey ? source : source.convertToFormat(QImage::Format_RGB888);
    char name[] = "/tmp/vl-tiff-XXXXXX";
    // mkstemp both picks an unused name and creates the file. Its descriptor is not needed,
    // because libtiff opens the file again by name.
    const int fd = mkstemp(name);
    if (fd < 0) return false;
    close(fd);
    TIFF* tif = TIFFOpen(name, "w");
    bool ok = tif != nullptr;
    if (ok) {
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(image.width()));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(image.height()));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, grey ? 1 : 3);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, grey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 16);
        for (int y = 0; ok && y < image.height(); ++y)
            ok = TIFFWriteScanline(tif, const_cast<uchar*>(image.constScanLine(y)), static_cast<uint32_t>(y), 0) >= 0;
        // Closing writes the last strip and the directory, so it has to happen before the file is
        // read back.
        TIFFClose(tif);
    }
    ok = ok && ReadFileStart(name, static_cast<std::size_t>(kMaxPictureFileBytes), out);
    // Reached whether or not the writing worked, so no temporary file stays behind.
    unlink(name);
    return ok;
}

}  // namespace

// Encodes the whole picture in memory before the target file is opened, so a failed encoding never
// touches path. Returns false for an empty picture, a palette of 0 or more than 256 colours, or a
// type other than TIFF, BMP, JPEG and PNG.
bool SavePicture(const std::string& path, const CPixelImage& pixels, const std::vector<COLORREF>* palette, int type,
                 int quality) {
    if (pixels.GetWidth() <= 0 || pixels.GetHeight() <= 0) return false;
    if (palette && (palette->empty() || palette->size() > 256)) return false;
    const QImage image = ToQImage(pixels, palette);
    std::vector<BYTE> bytes;
    if (type == PICTURE_TIFF) {
        if (!EncodeTiff(image, &bytes)) return false;
    } else {
        const char* format = type == PICTURE_BMP ? "bmp" : type == PICTURE_JPEG ? "jpeg" : type == PICTURE_PNG ? "png"
                                                                                                                : nullptr;
        if (!format) return false;
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        // Quality matters for JPEG only; -1 asks Qt for its default in the other formats.
        if (!image.save(&buffer, format, type == PICTURE_JPEG ? quality : -1)) return false;
        bytes.assign(data.begin(), data.end());
    }
    try {
        CAtomicSaveFile file(path);
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        // Reached only if Write did not throw; a failure in any of the three steps ends in the
        // handler and returns false.
        file.Commit();
    } catch (const CFileException&) {
        return false;
    }
    return true;
}
