// The photo window's editing tools: the base with its hit test over the
// window's items and its marks, the background tool whose click asks for a
// recognition, the border tool that traces a piece outline (or an inner line
// when started inside a piece) and the assistant/structure line tool. The
// remaining places of the window's tool table hold plain tools until their
// behaviour is built.
//
// Positions are picture pixels. Every tool pushes the window's undo snapshot
// before its first change of the window's data.
#pragma once

#include "digitize/photo/OPRData.h"

class CDC;
class COPRWnd;

// The mouse flag the tools read.
constexpr UINT kOprShift = 0x0004;

class COPRTool {
public:
    explicit COPRTool(COPRWnd* wnd) : m_pWnd(wnd) {}
    virtual ~COPRTool() = default;
    COPRTool(const COPRTool&) = delete;
    COPRTool& operator=(const COPRTool&) = delete;

    virtual void Reset();
    virtual int OnDelete() { return 0; }
    virtual void OnDigit(char) {}
    virtual int OnLButtonDown(UINT, int, int) { return 0; }
    virtual int OnLButtonUp(UINT, int, int) { return 0; }
    virtual int OnRButtonDown(UINT, int, int) { return 0; }
    // Clears the pick and runs the hit test of the picture type.
    virtual int OnMouseMove(UINT flags, int x, int y);
    void Cancel() { Reset(); }
    virtual int UndoStep() { return 0; }
    virtual int HasUndoSteps() { return 0; }
    // The pick mark; tools draw their temporary lines before it.
    virtual void Draw(CDC& dc, int sx, int sy);

    void PickPatternDrawing(int x, int y);
    void PickStructureDrawing(int x, int y);
    // The vertices of V around the hit h on its polyline: the vertex hit
    // (h snaps onto it) or -1, and the vertices before and after.
    void LocateOnVertexList(const COPRVertexList& v, const CPointList& polyline, CPoint& h, int& segmentStart,
                            int& vertex, int& segmentEnd, int closed) const;
    // The length along the polyline from A to B (forwards round a closed
    // one), A and B found on it within 0.05 mm at the style's scale; the
    // straight distance when either is not on it.
    static double DistanceAlongOutline(const CPointList& polyline, int closed, CPoint a, CPoint b, int scale);
    // The current style's units per millimetre (100 without a style).
    static int UnitsPerMM();
    // The index of the first vertex at exactly p; -1 when none is.
    static int VertexIndexOfPoint(const COPRVertexList& v, const CPoint& p);
    // The point of the list nearest (x, y), the earlier of equally near
    // ones: 1 with it and its index when it lies nearer than tol, else 0.
    static int NearestPointWithin(const CPointList& points, double tol, int x, int y, CPoint& point, int& position);

    CPoint ToScreen(const CPoint& p, int sx, int sy) const;
    void DrawBoxMark(CDC& dc, CPoint at, COLORREF colour, int size) const;
    void DrawCrossMark(CDC& dc, CPoint at, COLORREF colour, int size) const;
    // The square and the circle of half-size `size` about the screen point,
    // filled in the colour (the size grows with the line width above a zoom
    // of 10, as the other marks do).
    void DrawFilledSquare(CDC& dc, CPoint at, COLORREF colour, int size) const;
    void DrawFilledCircle(CDC& dc, CPoint at, COLORREF colour, int size) const;
    void DrawPicturePolyline(CDC& dc, const CPointList& points, COLORREF colour, int sx, int sy) const;

    COPRWnd* m_pWnd;
    double m_Zoom = 1.0;
    COPRPick m_Pick;
    COPRTool* m_pDelegate = nullptr;
    COPRTool* m_pOwner = nullptr;

protected:
    double Tolerance() const;

private:
    // The point mark of the list the cursor picks (kind 4), if any.
    void PickPointMark(const CPointList& marks, int x, int y, double tol);
    void DrawFilledMark(CDC& dc, CPoint at, COLORREF colour, int size, bool circle) const;
    // A mark's half-size at the window's zoom, and its pen's width.
    int MarkSize(int size) const;
    int PenWidth() const;
};

class COPRBackgroundTool : public COPRTool {
public:
    using COPRTool::COPRTool;
    int OnLButtonDown(UINT flags, int x, int y) override;
    void Draw(CDC&, int, int) override {}
};

class COPRBorderTool : public COPRTool {
public:
    using COPRTool::COPRTool;
    void Reset() override;
    int OnLButtonDown(UINT flags, int x, int y) override;
    int OnLButtonUp(UINT, int, int) override { return 0; }
    int OnRButtonDown(UINT flags, int x, int y) override;
    int OnDelete() override;
    int UndoStep() override;
    int HasUndoSteps() override { return m_Vertices.IsEmpty() ? 0 : 1; }
    void Draw(CDC& dc, int sx, int sy) override;

    COPRVertexListArray m_Segments;
    COPRVertexList m_Vertices;
    int m_bDrawing = 0;
    int m_bStartedOutside = 1;
    COPRPick m_StartPick;

private:
    void Store(const COPRVertexList& border);
};

class COPRAssistLineTool : public COPRTool {
public:
    using COPRTool::COPRTool;
    void Reset() override;
    int OnLButtonDown(UINT flags, int x, int y) override;
    int OnLButtonUp(UINT, int, int) override { return 1; }
    int OnRButtonDown(UINT flags, int x, int y) override;
    int OnDelete() override;
    int UndoStep() override;
    int HasUndoSteps() override { return m_bDrawing && !m_Vertices.IsEmpty() ? 1 : 0; }
    void Draw(CDC& dc, int sx, int sy) override;

    COPRVertexList m_Vertices;
    int m_bDrawing = 0;
    COPRPick m_StartPick;
    int m_bUndoSaved = 0;

private:
    // The line the pick names: a structure line or an inner line of the
    // picked piece; null when there is none.
    COPRVertexList* PickedLine(CPointList** polyline);
};

