// A device context for tests: records every drawing call and state change with
// its arguments (objects as a copy of their description), prints the record
// as text and replays it onto another device context.
#pragma once

#include "platform/Dc.h"

#include <string>
#include <vector>

struct SDCCall {
    enum class EKind {
        MoveTo, LineTo, Polyline, Polygon, Ellipse, Arc, TextOut,
        SelectPen, SelectBrush, SelectFont,
        SetBkMode, SetBkColor, SetTextColor, SetTextCharacterExtra, SetMapMode, SetROP2
    };
    EKind kind = EKind::MoveTo;
    std::vector<CPoint> points;  // MoveTo/LineTo/TextOut: one; Ellipse: top-left, bottom-right; Arc: those, start, end
    int value = 0;               // mode, extra, pen style
    int width = 0;               // pen width
    COLORREF colour = 0;         // pen/brush/bk/text colour
    bool null = false;           // a null brush
    LOGFONT font;
    std::string text;

    // One line such as "Polyline 0,0 10,0 10,1" or "Pen 2 1 RGB(255,0,0)".
    std::string ToString() const;
};

class CRecordingDC : public CDC {
public:
    // The device it pretends to be: its size in pixels and resolution.
    explicit CRecordingDC(int width = 1024, int height = 768, int dpi = 96, bool printing = false);

    CPoint MoveTo(int x, int y) override;
    BOOL LineTo(int x, int y) override;
    BOOL Polyline(const CPoint* points, int count) override;
    BOOL Polygon(const CPoint* points, int count) override;
    BOOL Ellipse(int left, int top, int right, int bottom) override;
    BOOL Arc(int left, int top, int right, int bottom, int startX, int startY, int endX, int endY) override;
    BOOL TextOut(int x, int y, std::string_view utf8) override;
    using CDC::SelectObject;
    CPen* SelectObject(CPen* pen) override;
    CBrush* SelectObject(CBrush* brush) override;
    CFont* SelectObject(CFont* font) override;
    int SetBkMode(int mode) override;
    COLORREF SetBkColor(COLORREF colour) override;
    COLORREF SetTextColor(COLORREF colour) override;
    int SetTextCharacterExtra(int extra) override;
    int SetMapMode(int mode) override;
    int SetROP2(int mode) override;
    using CDC::MoveTo;
    using CDC::LineTo;
    using CDC::Ellipse;

    const std::vector<SDCCall>& GetCalls() const { return m_calls; }
    // The record, one call per line.
    std::string Dump() const;
    // Only the drawing calls (no state changes), one per line.
    std::string DumpDrawing() const;
    void Clear() { m_calls.clear(); }

    // Plays the record onto dc. Objects are made afresh from their recorded
    // description; the pen, brush and font dc had before are selected again
    // at the end, so no object of the replay stays selected.
    void Replay(CDC& dc) const;

private:
    // Appends a call of the kind to the record; the caller fills in its arguments.
    SDCCall& Record(SDCCall::EKind kind);
    void RecordPoints(SDCCall::EKind kind, const CPoint* points, int count);
    void RecordState(SDCCall::EKind kind, int value, COLORREF colour);

    std::vector<SDCCall> m_calls;
};
