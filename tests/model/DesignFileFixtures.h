// Styles and byte builders shared by the design-file tests: a rich style with
// every kind the reader can read so far, and a little-endian byte writer for
// hand-built files that does not go through the archive.
#pragma once

#include "model/GDPLine.h"
#include "model/GDPPoint.h"
#include "model/GDPRefLine.h"
#include "model/GGrainLine.h"
#include "model/GLengthRecord.h"
#include "model/GMeasure.h"
#include "model/GPattern.h"
#include "model/GStyle.h"
#include "ModelFixtures.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Appends values in the file's byte order.
class CByteBuilder {
public:
    CByteBuilder& Int(int v) { return Raw(&v, 4); }
    CByteBuilder& Dword(DWORD v) { return Raw(&v, 4); }
    CByteBuilder& Double(double v) { return Raw(&v, 8); }
    CByteBuilder& Byte(BYTE v) { return Raw(&v, 1); }
    CByteBuilder& Point(int x, int y) { return Int(x).Int(y); }
    // ASCII text with the one-byte length prefix.
    CByteBuilder& Text(const std::string& s) {
        Byte(static_cast<BYTE>(s.size()));
        return Raw(s.data(), s.size());
    }
    CByteBuilder& Bytes(const std::vector<BYTE>& more) {
        m_bytes.insert(m_bytes.end(), more.begin(), more.end());
        return *this;
    }
    std::vector<BYTE> m_bytes;

private:
    CByteBuilder& Raw(const void* p, std::size_t n) {
        const auto* b = static_cast<const BYTE*>(p);
        m_bytes.insert(m_bytes.end(), b, b + n);
        return *this;
    }
};

inline CGDPPoint* AddStylePoint(CGStyle* style, int x, int y, int step) {
    auto* p = new CGDPPoint(style, RGB(1, 2, 3), 1);
    for (int s = 0; s < style->GetSizeCount(); ++s) p->SetPos(s, x + step * s, y - step * s);
    style->AddCtrlPoint(p);
    return p;
}

inline CGDPPoint* AddPieceGradedPoint(CGPattern* piece, int x, int y, int step, int visible) {
    auto* p = new CGDPPoint(piece, RGB(4, 5, 6), visible);
    for (int s = 0; s < piece->GetStyle()->GetSizeCount(); ++s) p->SetPos(s, x + step * s, y + step * s);
    piece->AddCtrlPoint(p);
    return p;
}

// A design line through the points, one node each of the given type.
template <class Owner>
CGDPLine* AddLine(Owner* owner, const std::vector<CGDPPoint*>& points, int type, int closed) {
    auto* line = new CGDPLine(owner, RGB(7, 8, 9), 1);
    CGDCtrlPointList nodes;
    for (CGDPPoint* p : points) {
        auto* n = new CGDCtrlPoint();
        n->m_pPoint = p;
        n->m_nType = type;
        nodes.AddTail(n);
    }
    line->SetNodes(nodes);
    line->SetClosed(closed);
    owner->AddCtrlPoint(line);
    return line;
}

// A piece with fabrics, its own points and line, a grain line in every size
// but the last, alignment and axis points and placement memories.
inline CGPattern* AddRichPiece(CGStyle* style, const std::string& name, int offset) {
    auto* piece = new CGPattern(style);
    style->AddPattern(piece);
    piece->m_strName = name;
    piece->m_strDescription = "front";
    piece->m_strCode = "F-" + name;
    piece->m_dShrinkageX = 0.02;
    piece->m_dShrinkageY = -0.01;
    piece->m_nFoldFlags = 1;
    piece->m_nGrainDirection = 3;
    piece->m_dMaxTilt = 2.5;
    piece->m_nCutLoss = 30;
    piece->m_nSpareNumber = 7;
    CArray<int> counts;
    for (int s = 0; s < style->GetSizeCount(); ++s) counts.Add(s + 1);
    piece->GetFabrics().AddTail(CGPieceFabric("Lining", counts));
    CGDPPoint* a = AddPieceGradedPoint(piece, offset, 0, 50, 1);
    CGDPPoint* b = AddPieceGradedPoint(piece, offset + 10000, 0, 60, 1);
    CGDPPoint* c = AddPieceGradedPoint(piece, offset + 10000, 20000, 70, 1);
    AddLine(piece, {a, b, c}, NODE_CURVE, 0);
    CGDPPoint* g1 = AddPieceGradedPoint(piece, offset + 5000, 2000, 10, 0);
    CGDPPoint* g2 = AddPieceGradedPoint(piece, offset + 5000, 18000, 10, 0);
    auto* grain = new CGGrainLine(piece, g1, g2);
    grain->SetTextAcross(1);
    piece->AddPrimitive(grain);
    for (int s = 0; s + 1 < style->GetSizeCount(); ++s) piece->AddToSize(s, grain);
    piece->SetAlignmentPoints(a, nullptr);
    piece->SetSymmetryAxis(a, b);
    piece->SetAttachmentCounts(3, 1);
    piece->SetPlacement(1, CPoint(offset, 500), CPoint(100, 200), 0.25);
    piece->SetMemory(2, 1, CPoint(1, 2), CPoint(3, 4), 0.5);
    return piece;
}

// Three sizes in two groups, base in the middle; materials, preview, rows, a
// length record, design points, lines and a reference line; two pieces and
// a shadow of the first.
inline std::unique_ptr<CGStyle> MakeRichStyle() {
    auto style = std::make_unique<CGStyle>("PO-7", "Jacket", "Customer", "Spring", "pic.jpg", 112, 100);
    style->InsertSize(0, "S", RGB(255, 0, 0), 1, "A", 0);
    style->InsertSize(1, "M", RGB(0, 255, 0), 1, "A", 1);
    style->InsertSize(2, "XL", RGB(0, 0, 255), 0, "B", 1);
    style->SetBaseSize(1);
    style->AddMaterial("Wool", RGB(10, 20, 30));
    style->AddMaterial("Lining", RGB(40, 50, 60));
    CPreviewList preview;
    CPreviewLine stroke;
    stroke.m_crColor = RGB(1, 1, 1);
    stroke.m_nKind = 1;
    stroke.m_points.AddTail(CPoint(1, 2));
    stroke.m_points.AddTail(CPoint(30, 40));
    preview.AddTail(stroke);
    style->SetPreview(RGB(200, 200, 200), preview);
    CGMeasure* row = style->AddMeasure("Chest");
    for (int s = 0; s < 3; ++s) row->SetValue(s, 90000 + 4000 * s);

    CGDPPoint* p1 = AddStylePoint(style.get(), 0, 0, 100);
    CGDPPoint* p2 = AddStylePoint(style.get(), 30000, 0, 150);
    CGDPPoint* p3 = AddStylePoint(style.get(), 30000, 40000, 200);
    AddLine(style.get(), {p1, p2, p3}, NODE_CORNER, 1);
    auto* ref = new CGDPRefLine(style.get(), RGB(9, 9, 9), 1);
    ref->SetAngleLine(100, 200, 0.5);
    style->AddCtrlPoint(ref);

    auto* record = new CGLengthRecord(style.get());
    CGLengthItemList items;
    items.AddTail(new CGLengthItem(record, 1, p1, p2));
    record->SetItems(items);
    record->SetName("waist");
    style->AddLengthRecord(record);

    CGPattern* front = AddRichPiece(style.get(), "Front", 0);
    AddRichPiece(style.get(), "Back", 40000);
    auto* shadow = new CGPattern(style.get());
    shadow->m_strName = "Front shadow";
    shadow->SetShadowLink(1, front);
    style->AddPattern(shadow);
    front->SetShadowLink(0, shadow);
    style->SetViewport(0.75, CPoint(-10, 20));
    style->SetPickPoint(5, 6);
    style->SetMemory(1, 2.0, CPoint(7, 8), CPoint(9, 10));
    return style;
}

// A style of two sizes with one empty piece, settings reset; primitives added
// with Add are in every size unless a size is given.
class CSmallPieceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelSettings();
        m_style.reset(MakeStyle({"", ""}, 0));
        m_piece = new CGPattern(m_style.get());
        m_style->AddPattern(m_piece);
    }
    template <class T>
    T* Add(T* p, int size = -1) {
        m_piece->AddPrimitive(p);
        m_piece->AddToSize(size, p);
        return p;
    }
    std::unique_ptr<CGStyle> m_style;
    CGPattern* m_piece = nullptr;
};
