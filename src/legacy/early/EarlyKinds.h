// The thirty kinds of early graded curve, each on its base: 0 the outline, 1
// the grain line, 2 holes, 3 buttonholes, 4 drill holes, 5 a line from the
// outline, 6 a V-dart, 7 T-marked segments, 8 and 9 assistant contour and
// line, 10 circles, 11 a text, 12 the derived cut line, 13 notches, 17-20 the
// derived lines, 21-25 their stored counterparts, 26 a free smooth curve, 27
// a point, 28 a measurement, 29 an inner tapered dart. Block kinds 14, 15 and
// 16 make kinds 8, 9 and 10 (NewEarlyCurve, which keeps the stored kind).
#pragma once

#include "legacy/early/EarlyCurve.h"

#include <string>
#include <vector>

#define VL_EARLY_KIND(n, Base)                                                              \
    class COldEarlyCurve##n : public Base {                                                 \
    public:                                                                                 \
        explicit COldEarlyCurve##n(COldEarlyCurve* previous = nullptr, COldEarlyCurve* next = nullptr) \
            : Base(n, previous, next) {}                                                    \
    };

VL_EARLY_KIND(18, COldEarlyCurve13Base)
VL_EARLY_KIND(19, COldEarlyCurve6Base)
VL_EARLY_KIND(23, COldEarlyCurve13Base)
VL_EARLY_KIND(24, COldEarlyCurve6Base)
#undef VL_EARLY_KIND

// Kinds that draw: their drawing and plotting on the screen transform (model
// units per pixel and origin) in each shown size, from the last size to size 0.
#define VL_EARLY_DRAWN_KIND(n, Base)                                                        \
    class COldEarlyCurve##n : public Base {                                                 \
    public:                                                                                 \
        explicit COldEarlyCurve##n(COldEarlyCurve* previous = nullptr, COldEarlyCurve* next = nullptr) \
            : Base(n, previous, next) {}                                                    \
        void Draw(CDC& dc, const CViewTransform& view, COldEarlyPiece* piece) override;      \
        void DrawAlt(CDC& dc, const CViewTransform& view, COldEarlyPiece* piece) override;   \
        void Plot(CPlotJob& job, const CViewTransform& view, COldEarlyPiece* piece) override; \
        void DrawBaseSelected(CDC& dc, double unitsPerPixel) override;                      \
        void DrawBaseErase(CDC& dc, double unitsPerPixel) override;                         \
    };

VL_EARLY_DRAWN_KIND(5, COldEarlyCurve5Base)
VL_EARLY_DRAWN_KIND(7, COldEarlyCurve7Base)
VL_EARLY_DRAWN_KIND(8, COldEarlyClosedCurve)
VL_EARLY_DRAWN_KIND(12, COldEarlyClosedCurve)
VL_EARLY_DRAWN_KIND(13, COldEarlyCurve13Base)
VL_EARLY_DRAWN_KIND(17, COldEarlyCurve5Base)
VL_EARLY_DRAWN_KIND(20, COldEarlyCurve7Base)
VL_EARLY_DRAWN_KIND(21, COldEarlyClosedCurve)
VL_EARLY_DRAWN_KIND(22, COldEarlyCurve5Base)
VL_EARLY_DRAWN_KIND(25, COldEarlyCurve7Base)
VL_EARLY_DRAWN_KIND(29, COldEarlyCurve)
#undef VL_EARLY_DRAWN_KIND

// The outline: the cache polygon of every shown size; no plot.
class COldEarlyCurve0 : public COldEarlyClosedCurve {
public:
    explicit COldEarlyCurve0(COldEarlyCurve* previous = nullptr, COldEarlyCurve* next = nullptr)
        : COldEarlyClosedCurve(0, previous, next) {}
    void Draw(CDC& dc, const CViewTransform& view, COldEarlyPiece* piece) override;
    void DrawAlt(CDC&, const CViewTransform&, COldEarlyPiece*) override {}
    void Plot(CPlotJob&, const CViewTransform&, COldEarlyPiece*) override {}
    void DrawBaseSelected(CDC& dc, double unitsPerPixel) override;
    void DrawBaseErase(CDC& dc, double unitsPerPixel) override;
    // Size 0's polygon alone (when size 0 is shown), in its colour.
    enum EFirstSizeFill { kHollowOnWhite, kWhiteOnWhite, kBlackOnBlack };
    void DrawFirstSize(CDC& dc, const CViewTransform& view, EFirstSizeFill fill);
};

// The grain line: its start and the next point, heads by the piece's arrow
// style (0 inwards at both ends, 1 outwards at the end, 2 outwards at both
// ends, 3 double heads at both ends, others none).
class COldEarlyCurve1 : public COldEarlyCurve {
public:
    explicit COldEarlyCurve1(COldEarlyCurve* previous = nullptr, COldEarlyCurve* next = nullptr)
        : COldEarlyCurve(1, previous, next) {}
    void Draw(CDC& dc, const CViewTransform& view, COldEarlyPiece* piece) override;
    void DrawAlt(CDC& dc, const CViewTransform& view, COldEarlyPiece* piece) override { Draw(dc, view, piece); }
    void Plot(CPlotJob& job, const CViewTransform& view, COldEarlyPiece* piece) override;
    void DrawBaseSelected(CDC& dc, double unitsPerPixel) override;
    void DrawBaseErase(CDC& dc, double unitsPerPixel) override;
    void GetSizeBounds(const COldEarlySize*, int* minX, int* maxX, int* minY, int* maxY) const override {
        GetBounds(0, minX, maxX, minY, maxY);
    }
    // Size 0's ends and 20 mm heads at both, whatever the length and style.
    void GetBounds(int shownSizes, int* minX, int* maxX, int* minY, int* maxY) const override;
};

// Marks that are plotted and drawn on the screen only as base marks; their
// bounds over every size but the given one.
class COldEarlyPlottedCurve : public COldEarlyCurve {
public:
    using COldEarlyCurve::COldEarlyCurve;
    void Draw(CDC&, const CViewTransform&, COldEarlyPiece*) override {}
    void DrawAlt(CDC& dc, const CViewTransform& view, COldEarlyPiece* piece) override { Draw(dc, view, piece); }
};

// Holes (2) and drill holes (4): a centre run, then the radius node (x) and
// the size node (x width, y height), both code 103. The shape is bits 8-11 of
// the centre's word: 0 circle, 1 cross, 2 circle and cross, 3 circle and long
// cross, 4 rectangle; 8 on a hole's centre marks the grain-line hole.
class COldEarlyHoleCurve : public COldEarlyPlottedCurve {
public:
    using COldEarlyPlottedCurve::COldEarlyPlottedCurve;
    void Plot(CPlotJob& job, const CViewTransform& view, COldEarlyPiece* piece) override;
    void DrawBaseSelected(CDC& dc, double unitsPerPixel) override;
    void DrawBaseErase(CDC& dc, double unitsPerPixel) override;
    void GetSizeBounds(const COldEarlySize* size, int* minX, int* maxX, int* minY, int* maxY) const override;
    void GetBounds(int shownSizes, int* minX, int* maxX, int* minY, int* maxY) const override;

private:
    void HoleBounds(int skipSize, int shownSizes, int* minX, int* maxX, int* minY, int* maxY) const;
};
class COldEarlyCurve2 : public COldEarlyHoleCurve {
public:
    explicit COldEarlyCurve2(COldEarlyCurve* previous = nullptr, COldEarlyCurve* next = nullptr)
        : COldEarlyHoleCurve(2, previous, next) {}
};
class COldEarlyCurve4 : public COldEarlyHoleCurve {
public:
    explicit COldEarlyCurve4(COldEarlyCurve* previous = nullptr, COldEarlyCurve* next = nullptr)
        : COldEarlyHoleCurve(4, previous, next) {}
};

// Buttonholes: pairs of points, and the style with its six lengths.
class COldEarlyCurve3 : public COldEarlyPlottedCurve {
public:
    explicit COldEarlyCurve3(COldEarlyCurve* previous = nullptr, COldEarlyCurve* next = nullptr)
        : COldEarlyPlottedCurve(3, previous, next) {}
    void Plot(CPlotJob& job, const CViewTransform& view, COldEarlyPiece* piece) override;
    void DrawBaseSelected(CDC& dc, double unitsPerPixel) override;
    void DrawBaseErase(CDC& dc, double unitsPerPixel) override;
    // The points only (no bars, no radii).
    void GetSizeBounds(const COldEarlySize* size, int* minX, int* maxX, int* minY, int* maxY) const override;
    void GetBounds(int shownSizes, int* minX, int* maxX, int* minY, int* maxY) const override;
    int style = 0;
    int spareLength = 0;
    int barLength = 0;
    int tackLength = 0;
    int width = 0;
    int innerRadius = 0;
    int eyeRadius = 0;
};

// A V-dart: leg, tip (code 5), leg, and a parameter node when on the outline.
class COldEarlyCurve6 : public COldEarlyCurve6Base {
public:
    explicit COldEarlyCurve6(COldEarlyCurve* previous = nullptr, COldEarlyCurve* next = nullptr)
        : COldEarlyCurve6Base(6, previous, next) {}
    // Moves a leg point to new per-size positions (a ring of N nodes, size 0
    // first) and the tip by the change of the legs' midpoint.
    void MoveLegPoint(const COldNodeList& positions, COldCurveNode* leg);
    // Puts the dart onto the piece's outline: legs on the marked outline
    // points at their ends, a new tip at depth from the legs' midpoint, a fold
    // point inserted on the outline (flags 0x100 / 0x200 pick the side it is
    // folded from), the parameter node (param, widths, flags), and with 0x400
    // the first three points graded.
    void BuildOnOutline(COldEarlyPiece& piece, int depth, int param, int w1, int w2, int legCode, int flags);
};

class COldEarlyCurve9 : public COldEarlyOpenCurve {
public:
    explicit COldEarlyCurve9(COldEarlyCurve* previous = nullptr, COldEarlyCurve* next = nullptr)
        : COldEarlyOpenCurve(9, previous, next) {}
    // The points in reverse order, each again followed by its own copies; the
    // old last point becomes the head.
    void Reverse();
    void Draw(CDC& dc, const CViewTransform& view, COldEarlyPiece* piece) override;
    void DrawBaseSelected(CDC& dc, double unitsPerPixel) override;
    void DrawBaseErase(CDC& dc, double unitsPerPixel) override;
};

// Circles: a centre run and a value run (code 101) whose x is the radius per size.
class COldEarlyCurve10 : public COldEarlyCurve {
public:
    explicit COldEarlyCurve10(COldEarlyCurve* previous = nullptr, COldEarlyCurve* next = nullptr)
        : COldEarlyCurve(10, previous, next) {}
    void GetSizeBounds(const COldEarlySize* size, int* minX, int* maxX, int* minY, int* maxY) const override;
    void GetBounds(int shownSizes, int* minX, int* maxX, int* minY, int* maxY) const override;
    void DrawBaseSelected(CDC& dc, double unitsPerPixel) override;
    void DrawBaseErase(CDC& dc, double unitsPerPixel) override;

private:
    void CircleBounds(int skipSize, int shownSizes, int* minX, int* maxX, int* minY, int* maxY) const;
};

// A text: a position, the text and its font; no nodes. The node operations
// take nothing (a node handed to them is deleted) and find nothing.
class COldEarlyCurve11 : public COldEarlyCurve {
public:
    explicit COldEarlyCurve11(COldEarlyCurve* previous = nullptr, COldEarlyCurve* next = nullptr);
    void SetText(const char* text) { this->text = text ? text : ""; }
    void AddHead(COldCurveNode* node) override { delete node; }
    void AddTail(COldCurveNode* node) override { delete node; }
    void InsertBefore(COldCurveNode*, COldCurveNode* node) override { delete node; }
    void InsertAfter(COldCurveNode*, COldCurveNode* node) override { delete node; }
    COldCurveNode* NewHead(int, int, int, int) override { return nullptr; }
    COldCurveNode* NewTail(int, int, int, int) override { return nullptr; }
    COldCurveNode* NewBefore(COldCurveNode*, int, int, int, int) override { return nullptr; }
    COldCurveNode* NewAfter(COldCurveNode*, int, int, int, int) override { return nullptr; }
    COldCurveNode* RemoveNode(COldCurveNode*) override { return nullptr; }
    COldCurveNode* RemovePoint(COldCurveNode*) override { return nullptr; }
    COldCurveNode* NextPoint(COldCurveNode*) const override { return nullptr; }
    COldCurveNode* PrevPoint(COldCurveNode*) const override { return nullptr; }
    // The text box is not known here: the start values, which piece bounds skip.
    void GetSizeBounds(const COldEarlySize*, int* minX, int* maxX, int* minY, int* maxY) const override {
        GetBounds(0, minX, maxX, minY, maxY);
    }
    void GetBounds(int, int* minX, int* maxX, int* minY, int* maxY) const override;
    // The text at its position in the early text font's height, black (erase: white).
    void DrawBaseSelected(CDC& dc, double unitsPerPixel) override;
    void DrawBaseErase(CDC& dc, double unitsPerPixel) override;
    virtual int TextQuery1(int, int, int, int) { return 0; }
    virtual int TextQuery2(int, int, int, int) { return 0; }

    int x = 0;
    int y = 0;
    std::string text;
    LOGFONT font;
};

// A free smooth curve: one node per point, three per-size arrays, two words,
// an optional extra node and a display list (its points; spline points come
// with the entities' spline builder).
class COldEarlyCurve26 : public COldEarlyCurve {
public:
    explicit COldEarlyCurve26(COldEarlyCurve* previous = nullptr, COldEarlyCurve* next = nullptr);
    ~COldEarlyCurve26() override;
    virtual void BuildDisplayList();
    virtual void RebuildDisplayList();
    void GetSizeBounds(const COldEarlySize*, int* minX, int* maxX, int* minY, int* maxY) const override {
        GetBounds(0, minX, maxX, minY, maxY);
    }
    void GetBounds(int, int* minX, int* maxX, int* minY, int* maxY) const override;
    bool HasDisplayList() const { return m_hasDisplayList; }
    const COldNodeList& DisplayList() const { return m_display; }

    std::vector<int> arrays[3];
    int wordA = 0;
    int wordB = 1;
    std::unique_ptr<COldCurveNode> extraNode;

private:
    COldNodeList m_display;
    bool m_hasDisplayList = false;
};

class COldEarlyCurve27 : public COldEarlyCurve {
public:
    explicit COldEarlyCurve27(COldEarlyCurve* previous = nullptr, COldEarlyCurve* next = nullptr)
        : COldEarlyCurve(27, previous, next) {}
    int word = 0;
};

// A measurement between two points of other curves.
class COldEarlyCurve28 : public COldEarlyCurve {
public:
    explicit COldEarlyCurve28(COldEarlyCurve* previous = nullptr, COldEarlyCurve* next = nullptr)
        : COldEarlyCurve(28, previous, next) {}
    // The value in size index s: x, y or straight distance between the two
    // points (types 1-3, 257-259), the length along a curve of the first kind
    // holding both (4, 260); others 0.
    double Measure(int sizeIndex, const COldEarlyPiece& piece) const;
    int type = 0;
    int firstKind = 0;
    int secondKind = 0;
    std::string name;
};

// The curve class of a block kind (14-16 make 8-10); none for other kinds.
COldEarlyCurve* NewEarlyCurve(int blockKind, COldEarlyCurve* previous = nullptr, COldEarlyCurve* next = nullptr);
