// The recording device context: the record, its text form and its replay.
#include "platform/RecordingDC.h"

#include <memory>

namespace {

std::string PointText(CPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

std::string ColourText(COLORREF c) {
    return "RGB(" + std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) + "," +
           std::to_string(GetBValue(c)) + ")";
}

bool IsDrawing(SDCCall::EKind k) {
    using K = SDCCall::EKind;
    return k == K::MoveTo || k == K::LineTo || k == K::Polyline || k == K::Polygon || k == K::Ellipse ||
           k == K::TextOut;
}

}  // namespace

std::string SDCCall::ToString() const {
    using K = EKind;
    std::string s;
    auto points_text = [&] {
        for (const CPoint& p : points) {
            s += ' ';
            s += PointText(p);
        }
    };
    switch (kind) {
    case K::MoveTo: s = "MoveTo"; points_text(); break;
    case K::LineTo: s = "LineTo"; points_text(); break;
    case K::Polyline: s = "Polyline"; points_text(); break;
    case K::Polygon: s = "Polygon"; points_text(); break;
    case K::Ellipse:
        s = "Ellipse " + PointText(points[0]) + "," + PointText(points[1]);
        break;
    case K::TextOut: s = "TextOut " + PointText(points[0]) + " \"" + text + "\""; break;
    case K::SelectPen:
        s = "Pen " + std::to_string(value) + " " + std::to_string(width) + " " + ColourText(colour);
        break;
    case K::SelectBrush: s = null ? "Brush null" : "Brush " + ColourText(colour); break;
    case K::SelectFont:
        s = "Font " + std::to_string(font.lfHeight) + " " + std::to_string(font.lfWidth) + " " +
            std::to_string(font.lfEscapement) + " " + std::to_string(font.lfWeight) + " " + font.FaceName();
        break;
    case K::SetBkMode: s = "BkMode " + std::to_string(value); break;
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

CPoint CRecordingDC::MoveTo(int x, int y) {
    SDCCall c;
    c.kind = SDCCall::EKind::MoveTo;
    c.points = {CPoint(x, y)};
    m_calls.push_back(std::move(c));
    return CDC::MoveTo(x, y);
}

BOOL CRecordingDC::LineTo(int x, int y) {
    SDCCall c;
    c.kind = SDCCall::EKind::LineTo;
    c.points = {CPoint(x, y)};
    m_calls.push_back(std::move(c));
    m_ptCurrent = CPoint(x, y);
    return TRUE;
}

BOOL CRecordingDC::Polyline(const CPoint* points, int count) {
    if (!points || count < 2) return FALSE;
    SDCCall c;
    c.kind = SDCCall::EKind::Polyline;
    c.points.assign(points, points + count);
    m_calls.push_back(std::move(c));
    return TRUE;
}

BOOL CRecordingDC::Polygon(const CPoint* points, int count) {
    if (!points || count < 2) return FALSE;
    SDCCall c;
    c.kind = SDCCall::EKind::Polygon;
    c.points.assign(points, points + count);
    m_calls.push_back(std::move(c));
    return TRUE;
}

BOOL CRecordingDC::Ellipse(int left, int top, int right, int bottom) {
    SDCCall c;
    c.kind = SDCCall::EKind::Ellipse;
    c.points = {CPoint(left, top), CPoint(right, bottom)};
    m_calls.push_back(std::move(c));
    return TRUE;
}

BOOL CRecordingDC::TextOut(int x, int y, std::string_view utf8) {
    SDCCall c;
    c.kind = SDCCall::EKind::TextOut;
    c.points = {CPoint(x, y)};
    c.text = std::string(utf8);
    m_calls.push_back(std::move(c));
    return TRUE;
}

CPen* CRecordingDC::SelectObject(CPen* pen) {
    CPen* old = CDC::SelectObject(pen);
    if (old) {
        SDCCall c;
        c.kind = SDCCall::EKind::SelectPen;
        c.value = pen->GetStyle();
        c.width = pen->GetWidth();
        c.colour = pen->GetColor();
        m_calls.push_back(std::move(c));
    }
    return old;
}

CBrush* CRecordingDC::SelectObject(CBrush* brush) {
    CBrush* old = CDC::SelectObject(brush);
    if (old) {
        SDCCall c;
        c.kind = SDCCall::EKind::SelectBrush;
        c.null = brush->IsNull();
        c.colour = brush->GetColor();
        m_calls.push_back(std::move(c));
    }
    return old;
}

CFont* CRecordingDC::SelectObject(CFont* font) {
    CFont* old = CDC::SelectObject(font);
    if (old) {
        SDCCall c;
        c.kind = SDCCall::EKind::SelectFont;
        c.font = font->GetLogFontRef();
        m_calls.push_back(std::move(c));
    }
    return old;
}

namespace {

template <class T>
T RecordValue(std::vector<SDCCall>& calls, SDCCall::EKind kind, T previous, int value, COLORREF colour) {
    SDCCall c;
    c.kind = kind;
    c.value = value;
    c.colour = colour;
    calls.push_back(std::move(c));
    return previous;
}

}  // namespace

int CRecordingDC::SetBkMode(int mode) {
    return RecordValue(m_calls, SDCCall::EKind::SetBkMode, CDC::SetBkMode(mode), mode, 0);
}

COLORREF CRecordingDC::SetBkColor(COLORREF colour) {
    return RecordValue(m_calls, SDCCall::EKind::SetBkColor, CDC::SetBkColor(colour), 0, colour);
}

COLORREF CRecordingDC::SetTextColor(COLORREF colour) {
    return RecordValue(m_calls, SDCCall::EKind::SetTextColor, CDC::SetTextColor(colour), 0, colour);
}

int CRecordingDC::SetTextCharacterExtra(int extra) {
    return RecordValue(m_calls, SDCCall::EKind::SetTextCharacterExtra, CDC::SetTextCharacterExtra(extra), extra, 0);
}

int CRecordingDC::SetMapMode(int mode) {
    return RecordValue(m_calls, SDCCall::EKind::SetMapMode, CDC::SetMapMode(mode), mode, 0);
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

void CRecordingDC::Replay(CDC& dc) const {
    using K = SDCCall::EKind;
    std::vector<std::unique_ptr<CGdiObject>> made;
    CPen* oldPen = dc.GetCurrentPen();
    CBrush* oldBrush = dc.GetCurrentBrush();
    CFont* oldFont = dc.GetCurrentFont();
    for (const SDCCall& c : m_calls) {
        switch (c.kind) {
        case K::MoveTo: dc.MoveTo(c.points[0]); break;
        case K::LineTo: dc.LineTo(c.points[0]); break;
        case K::Polyline: dc.Polyline(c.points.data(), static_cast<int>(c.points.size())); break;
        case K::Polygon: dc.Polygon(c.points.data(), static_cast<int>(c.points.size())); break;
        case K::Ellipse: dc.Ellipse(CRect(c.points[0], c.points[1])); break;
        case K::TextOut: dc.TextOut(c.points[0].x, c.points[0].y, c.text); break;
        case K::SelectPen: {
            auto pen = std::make_unique<CPen>(c.value, c.width, c.colour);
            dc.SelectObject(pen.get());
            made.push_back(std::move(pen));
            break;
        }
        case K::SelectBrush: {
            auto brush = std::make_unique<CBrush>();
            if (c.null) brush->CreateNullBrush(); else brush->CreateSolidBrush(c.colour);
            dc.SelectObject(brush.get());
            made.push_back(std::move(brush));
            break;
        }
        case K::SelectFont: {
            auto font = std::make_unique<CFont>();
            font->CreateFontIndirect(&c.font);
            dc.SelectObject(font.get());
            made.push_back(std::move(font));
            break;
        }
        case K::SetBkMode: dc.SetBkMode(c.value); break;
        case K::SetBkColor: dc.SetBkColor(c.colour); break;
        case K::SetTextColor: dc.SetTextColor(c.colour); break;
        case K::SetTextCharacterExtra: dc.SetTextCharacterExtra(c.value); break;
        case K::SetMapMode: dc.SetMapMode(c.value); break;
        }
    }
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldFont);
}
