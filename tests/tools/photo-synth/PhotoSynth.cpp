// Writes a synthetic scan or photograph of paper patterns with known
// outlines (tests/digitize/SyntheticPhoto.h) and prints those outlines in
// millimetres, for demonstrations and by-hand checks of photo digitizing.
//
//   photo-synth SCENE OUT [--dpi N] [--sheet WIDTH HEIGHT]
//
// --sheet cuts a scan's sheet to WIDTH x HEIGHT mm (a picture that shows
// whole at zoom 1 for demonstrations).
// Scenes: s1 colour scan of two filled pieces (PNG), s2 the same blurred,
// noisy and unevenly lit (JPEG 85), s3 the pieces drawn in 0.5 mm lines
// (grey TIFF), s4 s3 as a 1-bit BMP, s5 a structure drawing of six lines
// (grey PNG), s6 blank paper, c1 a photograph of a 1000 x 750 mm locating
// frame of 4 x 4 divisions with two pieces (JPEG), c6 the frame alone.
#include "digitize/BmpWriter.h"
#include "digitize/SyntheticPhoto.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: photo-synth s1|s2|s3|s4|s5|s6|c1|c6 OUT [--dpi N] [--sheet WIDTH HEIGHT]\n");
    return 2;
}

bool WriteOneBitBmp(const std::string& path, const CPixelImage& grey) {
    CBmpFields f;
    f.width = grey.GetWidth();
    f.height = grey.GetHeight();
    f.bitCount = 1;
    f.table = {0x00000000u, 0x00FFFFFFu};
    const int stride = BmpStride(f.width, 1);
    f.pixels.assign(static_cast<std::size_t>(stride) * f.height, 0);
    for (int y = 0; y < f.height; ++y) {
        uint8_t* row = &f.pixels[static_cast<std::size_t>(f.height - 1 - y) * stride];  // bottom-up
        for (int x = 0; x < f.width; ++x)
            if (GetRValue(grey.GetPixel(x, y)) >= 128) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    const std::vector<uint8_t> bytes = WriteBmp(f);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Six lines: straight, curved and closed.
synth::Scene StructureDrawing() {
    synth::Scene s;
    s.lines.push_back({{{30, 30}, {180, 30}}, false});
    s.lines.push_back({{{30, 60}, {30, 250}}, false});
    s.lines.push_back({{{60, 80}, {170, 200}}, false});
    synth::Poly curve = {{40, 270}};
    synth::AppendCurve(curve, {40, 270}, {110, 210}, {180, 270});
    s.lines.push_back({curve, false});
    s.lines.push_back({synth::Offset(synth::Rectangle(40, 30), 120, 60), true});
    s.lines.push_back({synth::Circle({80, 160}, 25, 48), true});
    return s;
}

void PrintOutlines(const synth::Scene& s) {
    for (const synth::Piece& p : s.pieces) {
        std::printf("piece");
        for (const synth::Pt& q : p.outline) std::printf(" %.2f,%.2f", q.x, q.y);
        std::printf("\n");
    }
    for (const synth::Line& l : s.lines) {
        std::printf(l.closed ? "closed-line" : "line");
        for (const synth::Pt& q : l.points) std::printf(" %.2f,%.2f", q.x, q.y);
        std::printf("\n");
    }
    for (const synth::Mark& m : s.marks) std::printf("mark %.2f,%.2f\n", m.centre.x, m.centre.y);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string scene = argv[1], out = argv[2];
    int dpi = 300;
    double sheetW = 0, sheetH = 0;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dpi") == 0 && i + 1 < argc)
            dpi = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--sheet") == 0 && i + 2 < argc) {
            sheetW = std::atof(argv[++i]);
            sheetH = std::atof(argv[++i]);
        } else
            return Usage();
    }
    if (dpi <= 0 || dpi > 1200 || sheetW < 0 || sheetH < 0 || sheetW > 2000 || sheetH > 2000) return Usage();
    synth::Scene s;
    if (scene == "s1" || scene == "s2" || scene == "s3" || scene == "s4") {
        s = synth::ScanTwoPieces();
        if (scene == "s2") s.blur = 1.5, s.noise = 4, s.lightFall = 0.2;
        if (scene == "s3" || scene == "s4")
            for (synth::Piece& p : s.pieces) p.filled = false;
    } else if (scene == "s5") {
        s = StructureDrawing();
    } else if (scene == "s6") {
        // blank paper
    } else if (scene == "c1" || scene == "c6") {
        s = synth::CameraFrame(4, 4, scene == "c1");
    } else {
        return Usage();
    }
    if (s.corners.empty()) {
        s.dpi = dpi;
        if (sheetW > 0 && sheetH > 0) s.sheetWidth = sheetW, s.sheetHeight = sheetH;
    }
    const CPixelImage pixels = synth::Render(s);
    bool ok = false;
    if (scene == "s1" || scene == "s6")
        ok = SavePicture(out, pixels, nullptr, PICTURE_PNG, 0);
    else if (scene == "s2" || scene == "c1" || scene == "c6")
        ok = SavePicture(out, pixels, nullptr, PICTURE_JPEG, 85);
    else {
        const CPixelImage grey = synth::ToGrey(pixels);
        const std::vector<COLORREF> palette = synth::GreyPalette();
        if (scene == "s3") ok = SavePicture(out, grey, &palette, PICTURE_TIFF, 0);
        if (scene == "s4") ok = WriteOneBitBmp(out, grey);
        if (scene == "s5") ok = SavePicture(out, grey, &palette, PICTURE_PNG, 0);
    }
    if (!ok) {
        std::fprintf(stderr, "photo-synth: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("picture %dx%d\n", pixels.GetWidth(), pixels.GetHeight());
    PrintOutlines(s);
    return 0;
}
