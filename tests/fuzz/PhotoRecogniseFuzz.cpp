// libFuzzer target over the recognition: the bytes give a picture of up to
// 96 x 96 pixels (1, 4, 8 or 24 bits, its palette, now and then of greys,
// and pixels, missing bytes 0), the ground colour, the picture type, the
// threads, and for a camera picture the frame's divisions (1-4 each way)
// and now and then the user's locating points (one too few at times); the
// chain of its depth and device runs on it. No crash, no hang; every vertex
// found lies in the picture, every outline has its polyline, and any thread
// count gives the one-thread result and the same progress positions, rising.
#include "digitize/photo/recognition/Recognition.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

struct CInput {
    const uint8_t* data;
    size_t size, at = 0;
    uint8_t Next() { return at < size ? data[at++] : 0; }
};

bool SameResult(const COPRRecognition& a, const COPRRecognition& b) {
    if (a.outlineVertices.GetSize() != b.outlineVertices.GetSize() || a.lineVertices.GetSize() != b.lineVertices.GetSize())
        return false;
    for (int i = 0; i < a.outlineVertices.GetSize(); ++i)
        if (ListToVector(a.outlineVertices[i]) != ListToVector(b.outlineVertices[i])) return false;
    for (int i = 0; i < a.lineVertices.GetSize(); ++i)
        if (ListToVector(a.lineVertices[i]) != ListToVector(b.lineVertices[i])) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CInput in{data, size};
    const int w = 1 + in.Next() % 96, h = 1 + in.Next() % 96;
    static const int kBits[4] = {1, 4, 8, 24};
    const int bits = kBits[in.Next() % 4];
    const uint8_t flags = in.Next();
    const COLORREF ground = RGB(in.Next(), in.Next(), in.Next());
    COPRImage picture;
    picture.Create(w, h, bits);
    if (bits <= 8) {
        const int colours = 1 << bits;
        std::vector<COPRRgbQuad> table(static_cast<std::size_t>(colours));
        for (COPRRgbQuad& q : table) {
            q.blue = in.Next();
            q.green = in.Next();
            q.red = in.Next();
            // Now and then a table of greys: such a picture of filled
            // regions goes through its colour form.
            if (bits == 8 && (flags & 0x80)) q.green = q.red = q.blue;
        }
        picture.SetColorTable(0, colours, table.data());
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (bits <= 8) {
                // A palette index, written into the bottom-up rows.
                const int index = in.Next() % (1 << bits);
                BYTE* row = picture.Bits().data() + static_cast<std::size_t>(h - 1 - y) * picture.GetStride();
                if (bits == 8) row[x] = static_cast<BYTE>(index);
                if (bits == 4) row[x / 2] |= static_cast<BYTE>(x % 2 == 0 ? index << 4 : index);
                if (bits == 1) row[x / 8] |= static_cast<BYTE>(index << (7 - x % 8));
            } else {
                picture.SetPixel(x, y, RGB(in.Next(), in.Next(), in.Next()));
            }
        }
    COPRFrameSettings frame;
    const bool camera = (flags & 4) != 0;
    if (camera) {
        frame.nAB = 1 + in.Next() % 4;
        frame.nBC = 1 + in.Next() % 4;
        frame.distAB = 1 + in.Next() * 4;
        frame.distBC = 1 + in.Next() * 4;
        frame.useLocatingPoints = (flags & 8) != 0;
        if (frame.useLocatingPoints) {
            const int n = (frame.nAB + 1) * (frame.nBC + 1) - (in.Next() % 8 == 0 ? 1 : 0);
            for (int k = 0; k < n; ++k) frame.points.AddTail(CPoint(in.Next() % (w + 8) - 4, in.Next() % (h + 8) - 4));
        }
    }
    COPRRecognition one, many;
    for (COPRRecognition* run : {&one, &many}) {
        run->camera = camera;
        run->frameSettings = frame;
        run->picture = picture;
        run->ground = ground;
        run->settings.patternDrawing = (flags & 1) != 0;
        run->settings.pixelsPerMMX = (flags & 2) ? 300 / 25.4 : 200 / 25.4;
    }
    one.threads = 1;
    many.threads = 2 + (flags >> 4) % 6;
    // The bar's positions, posted on the calling thread, the same in order
    // whatever the thread count, rising from 0 to 100.
    std::vector<int> postedOne, postedMany;
    one.progress = [&](int position) { postedOne.push_back(position); };
    many.progress = [&](int position) { postedMany.push_back(position); };
    const int a = RunRecognitionChain(one), b = RunRecognitionChain(many);
    if (a != b || !SameResult(one, many) || postedOne != postedMany) std::abort();
    for (std::size_t k = 0; k < postedOne.size(); ++k)
        if (postedOne[k] < 0 || postedOne[k] > 100 || (k > 0 && postedOne[k] < postedOne[k - 1])) std::abort();
    if (one.outlineVertices.GetSize() != one.outlines.GetSize() || one.lineVertices.GetSize() != one.lines.GetSize())
        std::abort();
    for (const COPRVertexListArray* lists : {&one.outlineVertices, &one.lineVertices})
        for (int i = 0; i < lists->GetSize(); ++i)
            for (const COPRVertex& v : (*lists)[i])
                if (v.x < 0 || v.y < 0 || v.x >= w + 1 || v.y >= h + 1) std::abort();
    return 0;
}
