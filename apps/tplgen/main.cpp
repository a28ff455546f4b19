// vl-tplgen FOLDER: writes the template library the program ships, below the
// program folder FOLDER, for automatic pattern making: two block templates
// in "Autodesign/Blocks/" (a skirt block and a bodice block, sizes S, M and
// L, base M, every corner placed by the template's measurements, and the
// block's outline as a piece on those corners with a grain line, so that the
// piece placed is graded as the table's measures say), their
// previews in "img/" (a drawing of each block's outline in its base size),
// and the rule library of their measurements in "RuleLib/blocks.srl" (sizes
// XS to XL, in centimetres). The files are written field by field as the
// formats list them, the same writers the template and rule library tests
// use.
#include "sizes/SrlWriter.h"
#include "template/TksWriter.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool MakeFolder(const std::string& path) {
    struct stat st {};
    return ::mkdir(path.c_str(), 0755) == 0 || (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

bool WriteBytes(const std::string& path, const std::vector<BYTE>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// A measurement's share: value x numerator / denominator.
CTksFormula Share(int measure, double numerator, double denominator) {
    CTksFormula f;
    f.terms.push_back(CTksTerm{1, measure, -1, 1, numerator, denominator});
    return f;
}

CTksFormula Zero() { return CTksFormula{}; }

// A block: its file name, the template's and the piece's names, two measurements (the width's and
// the length's, each with S, M and L values in model units) and the share of
// the width measurement the block is wide.
struct CBlock {
    const char* file;
    const char* name;
    const char* pieceName;
    const char* widthName;
    std::vector<int> width;
    const char* lengthName;
    std::vector<int> length;
    double widthShare;  // the block is this part of the width measurement wide
};

// The block's template: the corner A at the origin, B across by the width's
// share, C and D down by the length; the four sides; and the piece whose
// outline runs along the four sides, so its corners are the formula points
// and it takes every size's measures. Its grain line runs down the middle of
// the base size, from a tenth to nine tenths of the length: inside the
// outline of every size the table is likely to hold.
std::vector<BYTE> BlockTemplate(const CBlock& block) {
    CTksFile tks;
    tks.texts[0] = "";
    tks.texts[1] = block.name;
    tks.texts[2] = "";
    tks.texts[3] = "";
    tks.texts[4] = std::string(block.file) + ".bmp";
    tks.measures = {{block.widthName, block.width}, {block.lengthName, block.length}};
    const int a = tks.FreePoint(0, 0);
    const int b = tks.OffsetPoint(a, Share(0, 1.0, block.widthShare), Zero());
    const int d = tks.OffsetPoint(a, Zero(), Share(1, 1.0, 1.0));
    const int c = tks.OffsetPoint(b, Zero(), Share(1, 1.0, 1.0));
    const int ab = tks.Line(a, b);
    const int bc = tks.Line(b, c);
    const int cd = tks.Line(c, d);
    const int da = tks.Line(d, a);
    CTksFile::CPieceHead head;
    head.text1 = block.pieceName;
    head.text2 = block.name;
    head.text3 = "";
    head.count = 1;
    head.material = "";
    head.shrinkX = head.shrinkY = 0.0;
    head.placeFlags = 0;
    head.foldMode = 0;
    head.maxTilt = 0.0;
    head.cutLoss = 0;
    tks.Piece(head, 2);
    tks.BorderItem({{ab, a, b}, {bc, b, c}, {cd, c, d}, {da, d, a}}, {});
    const int middle = static_cast<int>(block.width[1] / block.widthShare / 2);
    // The template's y axis points up: the block hangs below A.
    tks.GrainLineItem({middle, -block.length[1] / 10}, {middle, -block.length[1] * 9 / 10});
    return tks.Bytes();
}

// A 96 x 96 preview: the block's outline in its base size, scaled into the
// picture, dark blue on white (a 24-bit BMP, rows bottom up).
std::vector<BYTE> Preview(const CBlock& block) {
    const int w = 96, h = 96, margin = 8;
    const double bw = block.width[1] / block.widthShare, bh = block.length[1];
    const double scale = std::min((w - 2 * margin) / bw, (h - 2 * margin) / bh);
    const int x0 = margin, y0 = margin, x1 = margin + static_cast<int>(bw * scale),
              y1 = margin + static_cast<int>(bh * scale);
    std::vector<BYTE> pixels(static_cast<std::size_t>(w * h * 3), 255);
    const auto set = [&](int x, int y) {
        const std::size_t at = static_cast<std::size_t>(((h - 1 - y) * w + x) * 3);
        pixels[at] = 128;  // blue, green, red
        pixels[at + 1] = 32;
        pixels[at + 2] = 0;
    };
    for (int x = x0; x <= x1; ++x) set(x, y0), set(x, y1);
    for (int y = y0; y <= y1; ++y) set(x0, y), set(x1, y);
    std::vector<BYTE> out;
    const auto u32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(v >> (8 * i)));
    };
    const auto u16 = [&out](int v) {
        out.push_back(static_cast<BYTE>(v));
        out.push_back(static_cast<BYTE>(v >> 8));
    };
    out.push_back('B');
    out.push_back('M');
    u32(static_cast<std::uint32_t>(54 + pixels.size()));
    u32(0);
    u32(54);
    u32(40);
    u32(w);
    u32(h);
    u16(1);
    u16(24);
    u32(0);
    u32(static_cast<std::uint32_t>(pixels.size()));
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    out.insert(out.end(), pixels.begin(), pixels.end());  // 96 x 3 bytes a row: no padding
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vl-tplgen PROGRAM_FOLDER\n");
        return 2;
    }
    const std::string root = argv[1];
    const std::string library = root + "/Autodesign", blocks = library + "/Blocks", img = root + "/img",
                      rules = root + "/RuleLib";
    for (const std::string& folder : {library, blocks, img, rules})
        if (!MakeFolder(folder)) {
            std::fprintf(stderr, "vl-tplgen: cannot make %s\n", folder.c_str());
            return 1;
        }
    // Model units, 100 a millimetre: hip 88, 96, 104 cm, skirt length 56, 58,
    // 60 cm; chest 84, 92, 100 cm, back length 38, 39, 40 cm.
    const CBlock skirt{"skirt",        "Skirt block", "Skirt", "Hip", {88000, 96000, 104000},
                       "Skirt length", {56000, 58000, 60000}, 4.0};
    const CBlock bodice{"bodice",      "Bodice block", "Bodice", "Chest", {84000, 92000, 100000},
                        "Back length", {38000, 39000, 40000}, 4.0};
    bool written = true;
    for (const CBlock* block : {&skirt, &bodice}) {
        written = written && WriteBytes(blocks + "/" + block->file + ".TKS", BlockTemplate(*block));
        written = written && WriteBytes(img + "/" + block->file + ".bmp", Preview(*block));
    }
    CSrlFile srl;
    srl.sizes = {"XS", "S", "M", "L", "XL"};
    srl.rules = {"Hip", "Skirt length", "Chest", "Back length"};
    srl.values = {{"80", "54", "76", "37"},
                  {"88", "56", "84", "38"},
                  {"96", "58", "92", "39"},
                  {"104", "60", "100", "40"},
                  {"112", "62", "108", "41"}};
    written = written && WriteBytes(rules + "/blocks.srl", srl.Bytes());
    if (!written) {
        std::fprintf(stderr, "vl-tplgen: a file of the library could not be written below %s\n", root.c_str());
        return 1;
    }
    return 0;
}
