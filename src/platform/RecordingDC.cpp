// The recording device context: the record, its text form and its replay.
#include "platform/RecordingDC.h"

#include <memory>

namespace {

// Gives "x,y" with no space, so a space in a record line separates points and a comma joins
// coordinates.
std::string PointText(CPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// A COLORREF keeps red in its lowest byte, so 0x0000FF gives "RGB(255,0,0)" and 0xFF0000 gives
// "RGB(0,0,255)".
std::string ColourText(COLORREF c) {
    return "RGB(" + std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) + "," +
           std::to_string(GetBValue(c)) + ")";
}

// Decides what DumpDrawing keeps. MoveTo counts although it leaves no mark, because the start of a
// following LineTo would otherwise be lost. A new drawing kind must be added here, or DumpDrawing
// leaves it out.
bool IsDrawing(SDCCall::EKind k) {
    using K = SDCCall::EKind;
    return k == K::MoveTo || k == K::LineTo || k == K::Polyline || k == K::Polygon || k == K::Ellipse ||
           k == K::Arc || k == K::TextOut;
}

}  // namespace

// The kind decides which fields are read; the others hold their defaults. Points are indexed
// without a check, so a call built by hand needs as many as its kind uses: one for TextOut, two
// for Ellipse, four for Arc.
std::string SDCCall::ToString() const {
    using K = EKind;
    std::string s;
    auto named_points = [&](const char* name) {
        s = name;
        for (const CPoint& p : points) s += ' ' + PointText(p);
    };
    // There is no default branch: a kind without a case would give an empty string, and so a blank
    // line in Dump.
    switch (kind) {
    case K::MoveTo: named_points("MoveTo"); break;
    case K::LineTo: named_points("LineTo"); break;
    case K::Polyline: named_points("Polyline"); break;
    case K::Polygon: named_points("Polygon"); break;
    case K::Ellipse:
        // The two corners are joined by a comma into one group: Ellipse(0, 0, 10, 20) gives
        // "Ellipse 0,0,10,20".
        s = "Ellipse " + PointText(points[0]) + "," + PointText(points[1]);
        break;
    // The bounding box is one group, then start and end follow: box 0,0 to 10,10 from 10,5 to 5,0
    // gives "Arc 0,0,10,10 10,5 5,0".
    case K::Arc:
        s = "Arc " + PointText(points[0]) + "," + PointText(points[1]) + " " + PointText(points[2]) + " " +
            PointText(points[3]);
        break;
    case K::TextOut: s = "TextOut " + PointText(points[0]) + " \"" + text + "\""; break;
    case K::SelectPen:
        s = "Pen " + std::to_string(value) + " " + std::to_string(width) + " " + ColourText(colour);
        break;
    case K::SelectBrush: s = null ? "Brush null" : "Brush " + ColourText(colour); break;
    case K::SelectFont:
        // Only these five fields reach the text, while Replay uses the whole LOGFONT. Two fonts
        // that differ elsewhere, say in italics, print the same line.
        s = "Font " + std::to_string(font.lfHeight) + " " + std::to_string(font.lfWidth) + " " +
            std::to_string(font.lfEscapement) + " " + std::to_string(font.lfWeight) + " " + font.FaceName();
        break;
    case K::SetBkMode: s = "BkMode " + std::to_string(value); break;
    case K::SetROP2: s = "ROP2 " + std::to_string(value); break;
    case K::SetBkColor: s = "BkColor " + ColourText(colour); break;
    case K::SetTextColor: s = "TextColor " + ColourText(colour); break;
    case K::SetTextCharacterExtra: s = "CharExtra " + std::to_string(value); break;
    case K::SetMapMode: s = "MapMode " + std::to_string(value); break;
    }
    return s;
}

CRecordingDC::CRecordingDC(int width, int height, int dpi, bool printing) {
    SetDevice(width, height, dpi, dpi, 32, printing);
}

// The reference points into m_calls and may dangle once another call is appended, so fill it in
// before recording again.
SDCCall& CRecordingDC::Record(SDCCall::EKind kind) {
    SDCCall& c = m_calls.emplace_back();
    c.kind = kind;
    return c;
}

// Copies the points, so the caller's array need not outlive the call. The count is not checked
// here; Polyline and Polygon do that first.
void CRecordingDC::RecordPoints(SDCCall::EKind kind, const CPoint* points, int count) {
    Record(kind).points.assign(points, points + count);
}

// Each setter uses either value or colour and passes 0 for the other.
void CRecordingDC::RecordState(SDCCall::EKind kind, int value, COLORREF colour) {
    SDCCall& c = Record(kind);
    c.value = value;
    c.colour = colour;
}

CPoint CRecordingDC::MoveTo(int x, int y) {
    const CPoint p(x, y);
    RecordPoints(SDCCall::EKind::MoveTo, &p, 1);
    return CDC::MoveTo(x, y);
}

BOOL CRecordingDC::LineTo(int x, int y) {
    const CPoint p(x, y);
    RecordPoints(SDCCall::EKind::LineTo, &p, 1);
    // The current position is kept up to date here, since the base LineTo is not called.
    m_ptCurrent = p;
    return TRUE;
}

BOOL CRecordingDC::Polyline(const CPoint* points, int count) {
    // A refused call leaves no entry, so Replay does not meet a polyline with fewer than two
    // points.
    if (!points || count < 2) return FALSE;
    RecordPoints(SDCCall::EKind::Polyline, points, count);
    return TRUE;
}

BOOL CRecordingDC::Polygon(const CPoint* points, int count) {
    if (!points || count < 2) return FALSE;
    RecordPoints(SDCCall::EKind::Polygon, points, count);
    return TRUE;
}

BOOL CRecordingDC::Ellipse(int left, int top, int right, int bottom) {
    const CPoint corners[2] = {CPoint(left, top), CPoint(right, bottom)};
    RecordPoints(SDCCall::EKind::Ellipse, corners, 2);
    return TRUE;
}

BOOL CRecordingDC::Arc(int left, int top, int right, int bottom, int startX, int startY, int endX, int endY) {
    const CPoint points[4] = {CPoint(left, top), CPoint(right, bottom), CPoint(startX, startY), CPoint(endX, endY)};
    RecordPoints(SDCCall::EKind::Arc, points, 4);
    return TRUE;
}

BOOL CRecordingDC::TextOut(int x, int y, std::string_view utf8) {
    const CPoint p(x, y);
    RecordPoints(SDCCall::EKind::TextOut, &p, 1);
    // RecordPoints has just appended this call, so back() is the TextOut entry. The view is copied
    // because its characters belong to the caller.
    m_calls.back().text = std::string(utf8);
    return TRUE;
}

// An object selection is recorded only when the base selected it (it answers
// the previous object).
CPen* CRecordingDC::SelectObject(CPen* pen) {
    CPen* old = CDC::SelectObject(pen);
    if (old) {
        SDCCall& c = Record(SDCCall::EKind::SelectPen);
        // The pen is described as it is at this moment; Replay needs no access to the original
        // object.
        c.value = pen->GetStyle();
        c.width = pen->GetWidth();
        c.colour = pen->GetColor();
    }
    return old;
}

CBrush* CRecordingDC::SelectObject(CBrush* brush) {
    CBrush* old = CDC::SelectObject(brush);
    if (old) {
        SDCCall& c = Record(SDCCall::EKind::SelectBrush);
        // The null flag takes precedence: ToString and Replay look at the colour only when it is
        // false.
        c.null = brush->IsNull();
        c.colour = brush->GetColor();
    }
    return old;
}

CFont* CRecordingDC::SelectObject(CFont* font) {
    CFont* old = CDC::SelectObject(font);
    if (old) Record(SDCCall::EKind::SelectFont).font = font->GetLogFontRef();
    return old;
}

int CRecordingDC::SetROP2(int mode) {
    // Unlike a selection, a mode or colour change is recorded before the base is called and
    // whatever it answers.
    RecordState(SDCCall::EKind::SetROP2, mode, 0);
    return CDC::SetROP2(mode);
}

int CRecordingDC::SetBkMode(int mode) {
    RecordState(SDCCall::EKind::SetBkMode, mode, 0);
    return CDC::SetBkMode(mode);
}

COLORREF CRecordingDC::SetBkColor(COLORREF colour) {
    RecordState(SDCCall::EKind::SetBkColor, 0, colour);
    return CDC::SetBkColor(colour);
}

COLORREF CRecordingDC::SetTextColor(COLORREF colour) {
    RecordState(SDCCall::EKind::SetTextColor, 0, colour);
    return CDC::SetTextColor(colour);
}

int CRecordingDC::SetTextCharacterExtra(int extra) {
    RecordState(SDCCall::EKind::SetTextCharacterExtra, extra, 0);
    return CDC::SetTextCharacterExtra(extra);
}

int CRecordingDC::SetMapMode(int mode) {
    RecordState(SDCCall::EKind::SetMapMode, mode, 0);
    return CDC::SetMapMode(mode);
}

std::string CRecordingDC::Dump() const {
    std::string s;
    for (const SDCCall& c : m_calls) s += c.ToString() + "\n";
    return s;
}

std::string CRecordingDC::DumpDrawing() const {
    std::string s;
    for (const SDCCall& c : m_calls)
        if (IsDrawing(c.kind)) s += c.ToString() + "\n";
    return s;
}

// Modes, colours and the current position set by the replay stay on dc. It must not be this same
// object, as its calls would append to m_calls while the loop walks it.
void CRecordingDC::Replay(CDC& dc) const {
    using K = SDCCall::EKind;
    std::vector<std::unique_ptr<CGdiObject>> made;
    // Read before the loop, because the first replayed selection replaces them.
    CPen* oldPen = dc.GetCurrentPen();
    CBrush* oldBrush = dc.GetCurrentBrush();
    CFont* oldFont = dc.GetCurrentFont();
    // Selects a made object and keeps it alive until the old ones are back.
    auto select = [&](auto object) {
        // The pointer's type picks the pen, brush or font overload. Moving the owner afterwards
        // leaves the object at the same address, so the selected pointer stays good.
        dc.SelectObject(object.get());
        made.push_back(std::move(object));
    };
    for (const SDCCall& c : m_calls) {
        switch (c.kind) {
        case K::MoveTo: dc.MoveTo(c.points[0]); break;
        case K::LineTo: dc.LineTo(c.points[0]); break;
        case K::Polyline: dc.Polyline(c.points.data(), static_cast<int>(c.points.size())); break;
        case K::Polygon: dc.Polygon(c.points.data(), static_cast<int>(c.points.size())); break;
        case K::Ellipse: dc.Ellipse(CRect(c.points[0], c.points[1])); break;
        case K::Arc:
            // The indices follow the order in which Arc stored them: top-left, bottom-right,
            // start, end.
            dc.Arc(c.points[0].x, c.points[0].y, c.points[1].x, c.points[1].y, c.points[2].x, c.points[2].y,
                   c.points[3].x, c.points[3].y);
            break;
        case K::TextOut: dc.TextOut(c.points[0].x, c.points[0].y, c.text); break;
        case K::SelectPen: select(std::make_unique<CPen>(c.value, c.width, c.colour)); break;
        case K::SelectBrush: {
            auto brush = std::make_unique<CBrush>();
            if (c.null) brush->CreateNullBrush(); else brush->CreateSolidBrush(c.colour);
            select(std::move(brush));
            break;
        }
        case K::SelectFont: {
            auto font = std::make_unique<CFont>();
            font->CreateFontIndirect(&c.font);
            select(std::move(font));
            break;
        }
        case K::SetBkMode: dc.SetBkMode(c.value); break;
        case K::SetROP2: dc.SetROP2(c.value); break;
        case K::SetBkColor: dc.SetBkColor(c.colour); break;
        case K::SetTextColor: dc.SetTextColor(c.colour); break;
        case K::SetTextCharacterExtra: dc.SetTextCharacterExtra(c.value); break;
        case K::SetMapMode: dc.SetMapMode(c.value); break;
        }
    }
    // This must come before the function ends, when made destroys its objects. If dc is itself a
    // recorder, these selections can be added to its record too, so its Dump may be longer than
    // this one.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldFont);
}
