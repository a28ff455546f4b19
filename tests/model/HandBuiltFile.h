// Design files built field by field from the format's tables with
// CByteBuilder, never through the writer: the frame of the style record, the
// piece record, and the bodies of the design elements and primitives in the
// layout of a given version. The older-version tests and the every-kind file
// build on these; each kind adds its own body writer here.
#pragma once

#include "DesignFileFixtures.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

// ---- the style frame -------------------------------------------------------------------

// Fields 1 to 5: magic, version, reserved, 100 units per mm, five texts.
inline void AddHead(CByteBuilder& b, int version, const std::vector<std::string>& texts = {"", "", "", "", ""}) {
    b.Int(0x564C4745).Int(version).Int(0).Int(100);
    for (const std::string& t : texts) b.Text(t);
}

// The font the design-file tests' default font (3.5 mm, weight 400, "Sans")
// becomes at 100 units per mm.
inline void AddFont(CByteBuilder& b) {
    b.Int(350).Int(0).Int(0).Int(0).Int(400);
    for (int i = 0; i < 8; ++i) b.Byte(0);
    b.Text("Sans");
}

// Fields 26 to 28: view (units per pixel, origin), five unused memories, the
// auxiliary-line options.
inline void AddViewAndTail(CByteBuilder& b, int tempAux, int aux, double scale = 1.0, CPoint origin = CPoint()) {
    b.Double(scale).Point(origin.x, origin.y).Point(0, 0);
    for (int i = 0; i < 5; ++i) b.Int(0).Double(1.0).Point(0, 0).Point(0, 0);
    b.Int(tempAux).Int(aux);
}

// Fields 6 to 14 for sizes named as given (colour i + 1, shown, no group),
// base size as given, no preview and no materials.
inline void AddSizes(CByteBuilder& b, int version, const std::vector<std::string>& names, int base) {
    if (version >= 102) b.Dword(0xFFFFFF);
    b.Int(0);  // preview records
    b.Int(0);  // materials
    b.Int(static_cast<int>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i)
        b.Text(names[i]).Dword(static_cast<DWORD>(i + 1)).Int(1).Text("").Int(0);
    b.Int(base).Dword(0xA95491EA);
}

// ---- piece records ---------------------------------------------------------------------

// The piece head: texts, shrinkage, attributes, tilt, cut loss, spare number
// and one fabric with one piece per size.
inline void AddPieceHead(CByteBuilder& b, const std::string& name, int sizes) {
    b.Text(name).Text("").Text("");
    b.Double(0.0).Double(0.0);
    b.Int(0).Int(2).Int(0).Int(0);
    b.Double(0.0);
    b.Int(0).Int(0);
    b.Int(1).Text("").Int(sizes);
    for (int s = 0; s < sizes; ++s) b.Int(1);
}

// A design point of a piece or a style: kind 1, colour, visible, one position
// per size, the attribute value.
inline void AddPoint(CByteBuilder& b, DWORD colour, int visible, const std::vector<CPoint>& positions) {
    b.Int(1).Dword(colour).Int(visible);
    for (const CPoint& p : positions) b.Point(p.x, p.y);
    b.Double(0.0);
}

// A design line of corner nodes on the given element numbers; from version
// 112 each node says it has no grade label.
inline void AddCornerLine(CByteBuilder& b, int version, DWORD colour, int closed, int lineType, int width,
                          std::initializer_list<int> decoration, std::initializer_list<int> points) {
    b.Int(2).Dword(colour).Int(1).Int(closed).Int(lineType).Int(width);
    for (int v : decoration) b.Int(v);
    b.Int(static_cast<int>(points.size()));
    for (int p : points) {
        b.Int(1).Int(p).Int(-1).Int(-1).Int(0).Int(0);
        if (version >= 112) b.Int(0);
    }
}

// A control point of a piece curve on an element number, with an optional
// seam record (widths, corner type, extension; no link), no stitch record and,
// from version 112, no grade label.
struct CSeamValues {
    int before = 0, after = 0, corner = 1, extension = 0;
};
inline void AddCtrlPoint(CByteBuilder& b, int version, int type, int point, const CSeamValues* seam = nullptr) {
    b.Int(type).Int(point).Int(-1).Int(-1).Int(0).Int(1).Int(0);
    b.Int(seam ? 1 : 0);
    if (seam) b.Int(seam->before).Int(seam->after).Int(seam->corner).Int(seam->extension).Int(0);
    b.Int(0);
    if (version >= 112) b.Int(0);
}

// A border (1) or inner border (2) of corner control points on the element
// numbers, each with the seam record given (or none); its seam-line partner's
// index from version 104.
inline void AddBorderCurve(CByteBuilder& b, int version, int kind, std::initializer_list<int> points,
                           const CSeamValues* seam, int partner) {
    b.Int(kind).Int(static_cast<int>(points.size()));
    for (int p : points) AddCtrlPoint(b, version, 16, p, seam);
    if (version >= 104) b.Int(partner);
}

// A seam-line copy (8192 or 0x4000) with its flag and its border's index.
inline void AddSeamLineCurve(CByteBuilder& b, int version, int kind, std::initializer_list<int> points, int flag,
                             int border) {
    b.Int(kind).Int(static_cast<int>(points.size()));
    for (int p : points) AddCtrlPoint(b, version, 16, p);
    b.Int(flag).Int(border);
}

// A grain line between two element numbers, no direction points.
inline void AddGrainLine(CByteBuilder& b, int start, int end, int textAcross) {
    b.Int(4).Int(start).Int(end).Int(-1).Int(-1).Int(textAcross);
}

// ---- notches and assistant curves --------------------------------------------------------

// The body of either notch kind in the layout of a version: curve, points,
// mode, per-size distances and ratios, group, type, the back-edge flag (101),
// the one-way flag (108), depth, width, angle, output, plaid matching and the
// polyline flag.
struct CNotchBody {
    int curve = 0, pointA = 0, pointB = -1, mode = 0;
    std::vector<int> distances;
    std::vector<double> ratios;
    int count = 1, spacing = 0, type = 1, backEdge = 0, oneWay = 0, depth = 500, width = 300;
    double angle = 0.0;
    int output = 0, match = 0, matchX = 0, matchY = 0, onPolyline = 0;
};
// A body on a curve from point A in a mode, with its per-size values and type.
inline CNotchBody NotchBody(int curve, int pointA, int mode, std::vector<int> distances, std::vector<double> ratios,
                            int type) {
    CNotchBody n;
    n.curve = curve;
    n.pointA = pointA;
    n.mode = mode;
    n.distances = std::move(distances);
    n.ratios = std::move(ratios);
    n.type = type;
    return n;
}
inline void AddNotchFields(CByteBuilder& b, int version, int kind, const CNotchBody& n) {
    b.Int(kind).Int(n.curve).Int(n.pointA).Int(n.pointB).Int(n.mode);
    b.Int(static_cast<int>(n.distances.size()));
    for (int d : n.distances) b.Int(d);
    for (double r : n.ratios) b.Double(r);
    b.Int(n.count).Int(n.spacing).Int(n.type);
    if (version >= 101) b.Int(n.backEdge);
    if (version >= 108) b.Int(n.oneWay);
    b.Int(n.depth).Int(n.width).Double(n.angle).Int(n.output).Int(n.match).Int(n.matchX).Int(n.matchY);
    b.Int(n.onPolyline);
}
// A CGNotch (32): its seam-line partner's index from version 104.
inline void AddNotch(CByteBuilder& b, int version, const CNotchBody& n, int partner) {
    AddNotchFields(b, version, 32, n);
    if (version >= 104) b.Int(partner);
}
// A CGSeamLineNotch (0x8000): the source flag and the source's index.
inline void AddSeamLineNotch(CByteBuilder& b, int version, const CNotchBody& n, int flag, int source) {
    AddNotchFields(b, version, 0x8000, n);
    b.Int(flag).Int(source);
}

// An assistant curve (512): its line, output kind, temporary mark, the two
// ends (tie type, tied primitive, elements A and B) and, from version 105,
// the six end-notch values.
struct CAssistantBody {
    int line = 0, output = 0, temporary = 0;
    int ties[2][4] = {{1, -1, -1, -1}, {1, -1, -1, -1}};
    int notch[6] = {0, 0, 0, 0, 0, 0};
};
inline CAssistantBody AssistantBody(int line, int output, int temporary, std::array<int, 4> startTie,
                                    std::array<int, 4> endTie, std::array<int, 6> notch) {
    CAssistantBody a;
    a.line = line;
    a.output = output;
    a.temporary = temporary;
    std::copy(startTie.begin(), startTie.end(), a.ties[0]);
    std::copy(endTie.begin(), endTie.end(), a.ties[1]);
    std::copy(notch.begin(), notch.end(), a.notch);
    return a;
}
inline void AddAssistant(CByteBuilder& b, int version, const CAssistantBody& a) {
    b.Int(512).Int(a.line).Int(a.output).Int(a.temporary);
    for (const auto& tie : a.ties)
        for (int v : tie) b.Int(v);
    if (version >= 105)
        for (int v : a.notch) b.Int(v);
}

// ---- texts and point marks ------------------------------------------------------------------

// A font as stored: height, width, escapement, orientation, weight, the eight
// byte fields (italic first), the face name.
inline void AddStoredFont(CByteBuilder& b, int height, int width, int escapement, int weight,
                          std::array<BYTE, 8> bytes, const std::string& face) {
    b.Int(height).Int(width).Int(escapement).Int(escapement).Int(weight);
    for (BYTE v : bytes) b.Byte(v);
    b.Text(face);
}

// A design text (4): colour, visible, position, text; the font follows.
inline void AddDesignTextHead(CByteBuilder& b, DWORD colour, CPoint at, const std::string& text) {
    b.Int(4).Dword(colour).Int(1).Point(at.x, at.y).Text(text);
}

// A piece text (16) on an element number with one text per size; the font
// follows.
inline void AddPieceTextHead(CByteBuilder& b, int anchor, const std::vector<std::string>& texts) {
    b.Int(16).Int(anchor);
    for (const std::string& t : texts) b.Text(t);
}

// The piece record's tail: per-size lists, attachments, alignment mode, the
// six reference points (alignment A and B, the two grain references, axis A
// and B), shadow fields, placement (shown at the offset) and five unused
// memories.
// The two reserved counts have nothing behind them.
inline void AddPieceTail(CByteBuilder& b, const std::vector<std::vector<int>>& sizeLists, int ref1, int ref2,
                         int axisA = -1, int axisB = -1, CPoint offset = CPoint(), int reserved1 = 0,
                         int reserved2 = 0) {
    for (const std::vector<int>& list : sizeLists) {
        b.Int(static_cast<int>(list.size()));
        for (int i : list) b.Int(i);
    }
    b.Int(reserved1).Int(reserved2).Int(1);
    b.Int(-1).Int(-1).Int(ref1).Int(ref2).Int(axisA).Int(axisB);
    b.Int(0).Int(-1).Int(0).Int(1).Point(offset.x, offset.y).Point(0, 0).Double(0.0);
    for (int i = 0; i < 5; ++i) b.Int(0).Int(0).Point(0, 0).Point(0, 0).Double(0.0);
}

// The two reference points every piece brings: (0, 0) and (0, 2000 mm).
inline void AddReferencePoints(CByteBuilder& b, int sizes) {
    AddPoint(b, 0, 0, std::vector<CPoint>(static_cast<std::size_t>(sizes), CPoint(0, 0)));
    AddPoint(b, 0, 0, std::vector<CPoint>(static_cast<std::size_t>(sizes), CPoint(0, 200000)));
}
