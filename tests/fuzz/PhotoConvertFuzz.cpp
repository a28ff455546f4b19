// libFuzzer target over the photo window's result made into pieces: the
// bytes give the settings (scanner resolution, pattern or structure drawing),
// a data file read and applied as the window applies it, and outlines with
// their grain lines, notches, point marks and inner lines, every coordinate
// as any 32-bit value. The conversion either refuses, says why and leaves the
// style as it was, or makes pieces and drafting that save and read back (with
// a warning for notches it left out past the design file's range).
#include "digitize/photo/OPRWnd.h"
#include "digitize/photo/OprFile.h"
#include "digitize/photo/PhotoConvert.h"
#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"
#include "platform/Archive.h"
#include "platform/ReadResult.h"
#include "platform/RecordingReporter.h"
#include "settings/Settings.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct CInput {
    const uint8_t* data;
    size_t size, at = 0;
    uint8_t Next() { return at < size ? data[at++] : 0; }
    int32_t Int() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Next()) << (8 * i);
        return static_cast<int32_t>(v);
    }
    // Small coordinates most of the time, so that pieces are made; any value
    // now and then.
    int Coord() {
        const uint8_t how = Next();
        if (how < 200) return static_cast<int>(Next()) * 8 + how;
        return Int();
    }
    size_t Left() const { return at < size ? size - at : 0; }
    // A count no larger than the bytes left could describe at `each` a unit.
    int Count(int most, size_t each) {
        const int n = Next() % (most + 1);
        return static_cast<int>(std::min<size_t>(static_cast<size_t>(n), Left() / each));
    }
};

COPRVertexList Vertices(CInput& in, int most) {
    COPRVertexList list;
    const int n = in.Count(most, 4);
    for (int i = 0; i < n; ++i) {
        COPRVertex v;
        v.x = in.Coord();
        v.y = in.Coord();
        v.X = v.x;
        v.Y = v.y;
        v.kind = in.Next() % 3 == 0 ? 1 : 0;
        v.fixed = in.Next() & 1;
        list.AddTail(v);
    }
    return list;
}

CPointList Points(CInput& in, int most) {
    CPointList list;
    const int n = in.Count(most, 4);
    for (int i = 0; i < n; ++i) {
        const int x = in.Coord();
        list.AddTail(CPoint(x, in.Coord()));
    }
    return list;
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "photo_convert_fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool init = [] {
        SetDefaultSettings();
        return true;
    }();
    (void)init;
    CRecordingReporter reporter;
    CInput in{data, size};
    const uint8_t settings = in.Next();
    static const int kDpi[4] = {300, 150, 72, 1200};
    g_PhotoOption1 = 0;  // scanner: the camera needs located marks
    g_PhotoOption2 = settings & 1;
    g_PhotoOption5 = g_PhotoOption6 = kDpi[(settings >> 1) % 4];

    COPRWnd wnd;
    wnd.m_bPictureOpen = 1;
    // A data file of the given length, applied as the window applies one.
    const size_t oprBytes = std::min<size_t>(in.Next() | (static_cast<size_t>(in.Next()) << 8), in.Left());
    COprContents c;
    if (oprBytes > 0 && ReadOpr(data + in.at, oprBytes, &c) == EOprRead::kRead) wnd.ApplyOprContents(c);
    in.at += oprBytes;
    reporter.Clear();  // what the data file's checks said

    const int outlines = in.Count(6, 8);
    for (int i = 0; i < outlines; ++i) {
        wnd.m_OutlineVertices.Add(Vertices(in, 48));
        wnd.m_GrainLines.Add(in.Next() & 1 ? Points(in, 2) : CPointList());
        wnd.m_NotchPositions.Add(Points(in, 4));
        COPRDoubleList angles;
        for (int k = 0; k < wnd.m_NotchPositions[i].GetCount(); ++k) angles.AddTail(static_cast<double>(in.Int()) / 65536.0);
        wnd.m_NotchAngles.Add(angles);
        wnd.m_PointMarks.Add(Points(in, 3));
        COPRVertexListArray inner;
        const int lines = in.Count(2, 8);
        for (int k = 0; k < lines; ++k) inner.Add(Vertices(in, 8));
        wnd.m_InnerLineVertices.Add(inner);
    }
    const int structure = in.Count(4, 8);
    for (int k = 0; k < structure; ++k) wnd.m_LineVertices.Add(Vertices(in, 16));

    auto style = std::make_unique<CGStyle>();
    style->InsertSize(0, "M", 0, 1, "", 1);
    style->SetBaseSize(0);
    const std::vector<BYTE> before = WriteStyleBytes(*style, 0);
    std::vector<CGPattern*> made;
    const int result = ConvertPhotoResult(wnd, *style, &made);
    if (result < 0 || made.size() > static_cast<std::size_t>(result)) Fail("the count converted is wrong");
    if (reporter.Count() > 0 && (reporter.Last().flags & MB_ICONMASK) == MB_ICONERROR) {
        // Refused, and said why: nothing was converted.
        if (WriteStyleBytes(*style, 0) != before) Fail(("a refusal changed the style: " + reporter.Last().text).c_str());
        return 0;
    }
    // Otherwise at most a warning of notches left out: what was made saves.
    // What was made saves, and the saved file opens again.
    std::vector<BYTE> saved;
    try {
        saved = WriteStyleBytes(*style, 0);
    } catch (const CArchiveException&) {
        Fail("what was converted cannot be saved");
    }
    CReadResult read;
    if (StyleReadLimitPassed(*style) == 0 && !ReadStyleBytes(saved, &read))
        Fail(("the saved style does not read back: " + read.Message()).c_str());
    return 0;
}
