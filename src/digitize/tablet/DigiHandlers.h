// The element handlers of the reading window: one per kind of element read
// from the tablet, in fixed slots. The window turns each puck press into one
// call on one handler; a handler collects design points owned by the piece
// being read, sounds a tone for each press it takes or refuses, builds its
// element when enough points are in and leaves an undo record on the window.
//
// The base does nothing in every slot; UndoStep answers 0.
#pragma once

#include "model/piece/GPPrimitive.h"
#include "platform/Lists.h"
#include "platform/Types.h"

#include <memory>
#include <string>
#include <vector>

class CDC;
class CDigitizerWnd;
class CGDCtrlPoint;
class CGDPLine;
class CGDPPoint;
class CGGrainLine;
class CGPattern;
class CGPCtrlPoint;
class CGPCurve;
class CGPPrimitive;

// The angle the tablet handlers turn radians into degrees with.
constexpr double kDigiPi = 3.14159265359;

// The stored kind of point a notch puts on an outline: 0-3 as stored, any
// other value the default, a graded curve point (2).
int DigiNotchPointKind();

// A cross of half-size 3 pixels at a pixel, in the pen selected.
void DrawPointCross(CDC* dc, CPoint pixel);

class CDigiElementHandler {
public:
    explicit CDigiElementHandler(CDigitizerWnd* window) : m_pWnd(window) {}
    virtual ~CDigiElementHandler();
    CDigiElementHandler(const CDigiElementHandler&) = delete;
    CDigiElementHandler& operator=(const CDigiElementHandler&) = delete;

    virtual void OnCirclePoint(int, int) {}
    virtual void OnGradeCornerPoint(int, int) {}
    virtual void OnClose(int, int) {}
    virtual void OnNotchPoint(int, int) {}
    virtual void OnNonGradeCurvePoint(int, int) {}
    virtual void OnDartPleatPoint(int, int) {}
    virtual void OnDrillPoint(int, int) {}
    virtual void OnGradeCurvePoint(int, int) {}
    virtual void OnPunchPoint(int, int) {}
    virtual void OnButtonHolePoint(int, int) {}
    virtual void OnNonGradeCornerPoint(int, int) {}
    virtual void OnGrainLinePoint(int, int) {}
    virtual void Draw(CDC*, double) {}
    // Takes back one undo record; 1 when handled.
    virtual int UndoStep(CGPattern*, int, CGPPrimitive*) { return 0; }
    virtual void Reset() {}

    // The element in progress as undo records name it; null for handlers
    // without one.
    CGPPrimitive* GetPreview() const { return m_pPreview.get(); }
    // A new piece: the preview primitive belongs to it.
    void SetPreviewPiece(CGPattern* piece);

    // The size being read as a size index, -1 for all sizes; or the base size.
    int GetReadSize() const;
    int GetReadSizeOrBase() const;
    int DistanceTo(const CGDPPoint* point, int x, int y) const;
    static bool IsPieceElement(const CGPPrimitive* element, const CGPattern* piece);
    static void AddToPiece(CGPattern* piece, int size, CGPPrimitive* element);
    void CopyPositions(CGDPPoint* target, const CGDPPoint* source) const;
    // A new design point of the piece being read at (x, y) in every size.
    CGDPPoint* NewPoint(int x, int y) const;
    // The crosses of a point in every size, each in its size's colour.
    void DrawSizeCrosses(CDC* dc, double unitsPerPixel, const CGDPPoint* point) const;

protected:
    CDigitizerWnd* m_pWnd;
    std::unique_ptr<CGPPrimitive> m_pPreview;
};

// The piece's outline, point by point, closed into its border; the inner
// border handler below is its twin for closed inner contours.
class CDigiBorderHandler : public CDigiElementHandler {
public:
    explicit CDigiBorderHandler(CDigitizerWnd* window);
    ~CDigiBorderHandler() override;

    void OnGradeCornerPoint(int x, int y) override { AddPoint(x, y, 1, 0); }
    void OnNonGradeCornerPoint(int x, int y) override { AddPoint(x, y, 0, 0); }
    void OnGradeCurvePoint(int x, int y) override { AddPoint(x, y, 1, 1); }
    void OnNonGradeCurvePoint(int x, int y) override { AddPoint(x, y, 0, 1); }
    void OnClose(int x, int y) override;
    void Draw(CDC* dc, double unitsPerPixel) override;
    int UndoStep(CGPattern* piece, int size, CGPPrimitive* element) override;
    void Reset() override;

    // True when the press became a point (not too near the one before).
    bool AddPoint(int x, int y, int grading, int curve);
    // The newest pending control point (the notch handler's reference), or null.
    CGPCtrlPoint* GetNewestPoint() const { return m_pending.IsEmpty() ? nullptr : m_pending.GetTail(); }
    int GetPendingCount() const { return m_pending.GetCount(); }
    // A notch, dart or pleat put on the curve in progress: tied to it on closing.
    void AddPendingDetail(CGPPrimitive* element) { m_details.AddTail(element); }
    const CList<CGPPrimitive*>& GetPendingDetails() const { return m_details; }
    void ClearPendingDetails() { m_details.RemoveAll(); }

protected:
    CDigiBorderHandler(CDigitizerWnd* window, bool inner);
    // A point's type: a curve point, a grading corner or a plain corner.
    int PointType(int grading, int curve) const;
    void DeletePending();

    bool m_bInner;
    CList<CGPCtrlPoint*> m_pending;  // owned, with their design points
    CList<CGPPrimitive*> m_details;  // the piece's
};

class CDigiInnerBorderHandler : public CDigiBorderHandler {
public:
    explicit CDigiInnerBorderHandler(CDigitizerWnd* window) : CDigiBorderHandler(window, true) {}
};

// Open and closed assistant lines, node by node; the closed one needs three
// nodes, the open one two.
class CDigiAssistLineHandler : public CDigiElementHandler {
public:
    CDigiAssistLineHandler(CDigitizerWnd* window, bool closed);
    ~CDigiAssistLineHandler() override;

    void OnGradeCornerPoint(int x, int y) override { AddPoint(x, y, 1, 0); }
    void OnNonGradeCornerPoint(int x, int y) override { AddPoint(x, y, 0, 0); }
    void OnGradeCurvePoint(int x, int y) override { AddPoint(x, y, 1, 1); }
    void OnNonGradeCurvePoint(int x, int y) override { AddPoint(x, y, 0, 1); }
    void OnClose(int x, int y) override;
    void Draw(CDC* dc, double unitsPerPixel) override;
    int UndoStep(CGPattern* piece, int size, CGPPrimitive* element) override;
    void Reset() override;

    int GetPendingCount() const { return static_cast<int>(m_pending.size()); }

private:
    void AddPoint(int x, int y, int grading, int curve);
    void SetCollecting();

    bool m_bClosed;
    std::vector<CGDCtrlPoint*> m_pending;  // owned, with their design points
};

// A circle through three presses.
class CDigiCircleHandler : public CDigiElementHandler {
public:
    explicit CDigiCircleHandler(CDigitizerWnd* window);
    ~CDigiCircleHandler() override;
    void OnCirclePoint(int x, int y) override;
    void Draw(CDC* dc, double unitsPerPixel) override;
    int UndoStep(CGPattern* piece, int size, CGPPrimitive* element) override;
    void Reset() override;
    int GetPendingCount() const { return static_cast<int>(m_pending.size()); }

private:
    std::vector<CGDPPoint*> m_pending;  // owned until the circle is made
};

// A notch on the border being read (tied to it on closing) or on a border or
// inner border of the piece.
class CDigiNotchHandler : public CDigiElementHandler {
public:
    using CDigiElementHandler::CDigiElementHandler;
    void OnNotchPoint(int x, int y) override;
    int UndoStep(CGPattern* piece, int size, CGPPrimitive* element) override;

private:
    void SetAttributes(CGPPrimitive* notch) const;
};

// Drill holes at one press: draw only (function 7) or drilled (function 10).
class CDigiDrillHandler : public CDigiElementHandler {
public:
    using CDigiElementHandler::CDigiElementHandler;
    void OnDrillPoint(int x, int y) override { AddHole(x, y, 1); }
    void OnPunchPoint(int x, int y) override { AddHole(x, y, 0); }
    int UndoStep(CGPattern* piece, int size, CGPPrimitive* element) override;

private:
    void AddHole(int x, int y, int operation);
};

// A buttonhole from its position and a second press giving direction and
// length (never shorter than the configured length).
class CDigiButtonHoleHandler : public CDigiElementHandler {
public:
    explicit CDigiButtonHoleHandler(CDigitizerWnd* window);
    ~CDigiButtonHoleHandler() override;
    void OnButtonHolePoint(int x, int y) override;
    int UndoStep(CGPattern* piece, int size, CGPPrimitive* element) override;
    void Reset() override;
    const CGDPPoint* GetFirstPoint() const { return m_pFirst; }

private:
    CGDPPoint* m_pFirst = nullptr;  // owned until the buttonhole is made
};

// The grain line from two presses, or the piece's grain line moved to them.
// A move taken back puts the ends back where they were.
class CDigiGrainLineHandler : public CDigiElementHandler {
public:
    explicit CDigiGrainLineHandler(CDigitizerWnd* window);
    ~CDigiGrainLineHandler() override;
    void OnGrainLinePoint(int x, int y) override;
    int UndoStep(CGPattern* piece, int size, CGPPrimitive* element) override;
    void Reset() override;
    const CGDPPoint* GetFirstPoint() const { return m_pFirst; }

private:
    struct CMove {
        CGGrainLine* grain;
        size_t depth;  // the window's undo records below its own
        std::vector<CPoint> start, end;  // the ends' positions before, per size
    };
    CGDPPoint* m_pFirst = nullptr;  // owned until the line is made
    std::vector<CMove> m_moves;
};

// A text of the piece: its anchor, a second press giving its direction, then
// the characters typed on the tablet menu.
class CDigiTextHandler : public CDigiElementHandler {
public:
    explicit CDigiTextHandler(CDigitizerWnd* window);
    ~CDigiTextHandler() override;
    void OnGradeCornerPoint(int x, int y) override;
    void Draw(CDC* dc, double unitsPerPixel) override;
    int UndoStep(CGPattern* piece, int size, CGPPrimitive* element) override;
    void Reset() override;

    void BeginText();
    void AppendChar(char c);
    void AppendString(const std::string& text);
    void FinishText();

    const std::string& GetTyped() const { return m_strText; }
    const CGDPPoint* GetAnchor() const { return m_pAnchor; }
    const CGDPPoint* GetDirection() const { return m_pDirection; }

private:
    void DeletePoint(CGDPPoint*& point);

    std::string m_strText;
    // The bytes each append added: an undo takes back one typed character or
    // one preset word, as one record was pushed for it.
    std::vector<size_t> m_appended;
    CGDPPoint* m_pAnchor = nullptr;     // owned until the text is made
    CGDPPoint* m_pDirection = nullptr;  // owned
    std::vector<CGDPPoint*> m_used;     // owned: the finished texts' directions
    std::vector<std::vector<size_t>> m_usedAppends;  // and their appends
};

// Existing points of the piece picked for their per-size entry.
class CDigiGradePointHandler : public CDigiElementHandler {
public:
    using CDigiElementHandler::CDigiElementHandler;
    void OnGradeCornerPoint(int x, int y) override;
    void Draw(CDC* dc, double unitsPerPixel) override;
    int UndoStep(CGPattern* piece, int size, CGPPrimitive* element) override;
    void Reset() override;
    int GetPickedCount() const { return static_cast<int>(m_picked.size()); }

private:
    std::vector<CGDPPoint*> m_picked;  // the piece's
};

// Darts and pleats: main points pressed in order (the dart's or pleat's own
// points, some also outline points of the border being read) with leg points
// between them; nine kinds by the window's dart kind.
class CDigiDartPleatHandler : public CDigiElementHandler {
public:
    explicit CDigiDartPleatHandler(CDigitizerWnd* window);
    ~CDigiDartPleatHandler() override;

    void OnDartPleatPoint(int x, int y) override;
    void OnGradeCornerPoint(int x, int y) override { AddLegPoint(x, y, 1, 0); }
    void OnNonGradeCornerPoint(int x, int y) override { AddLegPoint(x, y, 0, 0); }
    void OnGradeCurvePoint(int x, int y) override { AddLegPoint(x, y, 1, 1); }
    void OnNonGradeCurvePoint(int x, int y) override { AddLegPoint(x, y, 0, 1); }
    void Draw(CDC* dc, double unitsPerPixel) override;
    int UndoStep(CGPattern* piece, int size, CGPPrimitive* element) override;
    void Reset() override;

    int GetMainCount() const { return static_cast<int>(m_main.size()); }
    int GetLegCount(int leg) const { return static_cast<int>((leg == 0 ? m_legA : m_legB).size()); }
    const CGDPPoint* GetLegPoint(int leg, int index) const;

private:
    int Kind() const;
    // An outline point at the press on the border or inner border being read.
    bool AddBorderPoint(int x, int y);
    // Takes back the border point the element's or main point's press made,
    // when it made one and its record is the next one down.
    void TakeBackBorderPoint(bool made);
    void AddMainToLegs(bool record);
    void AddLegPoint(int x, int y, int grading, int curve);
    // Removes a leg's newest node with its point; an emptied leg forgets the
    // newest main point it started from.
    void RemoveNewest(int leg);
    void Build();
    CGDPLine* MakeLegLine(const std::vector<CGDCtrlPoint*>& leg) const;
    void Restore(CGPattern* piece, CGPPrimitive* element);
    void SetInProgress();
    // Drops the pending points and legs.
    void ClearPending();

    std::vector<CGDPPoint*> m_main;  // pressed in order
    std::vector<CGDCtrlPoint*> m_legA, m_legB;
    bool m_bFirstMadeBorderPoint = false;
    std::vector<std::pair<CGPPrimitive*, bool>> m_built;  // whether the last press made a border point
};
