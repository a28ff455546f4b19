// A piece with a straight-edged border for the notch and assistant-curve
// tests: corners and extra control points where the cases want them, an
// outward seam allowance of 10 mm, and helpers to read drawn records.
#pragma once

#include "ModelFixtures.h"
#include "geometry/Placement.h"
#include "geometry/ViewTransform.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GBorder.h"
#include "model/piece/GSeamAllowance.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// One control point of a test border.
struct CBorderPoint {
    int x, y;
    int type = CPT_CORNER;
};

class NotchPieceTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_style.reset(MakeStyle({"g", "g", "g"}, 1));
        m_piece = new CGPattern(m_style.get());
        m_style->AddPattern(m_piece);
    }

    // A border through the points in order, in every size, with a seam record
    // of the given width (corner type 1) on every corner that has no other type.
    CGBorder* AddBorder(const std::vector<CBorderPoint>& points, int seam = 1000, int cornerType = 1,
                        int extension = 0) {
        auto* border = new CGBorder(m_piece);
        m_piece->AddPrimitive(border);
        m_piece->AddToSize(-1, border);
        for (const CBorderPoint& p : points) {
            CGPCtrlPoint* c = AddCurvePoint(m_piece, border, p.x, p.y, p.type);
            if (seam && p.type == CPT_CORNER) c->m_pSeam = new CGSeamAllowance(c, seam, seam, cornerType, extension, nullptr);
        }
        border->SetModified(-1);
        return border;
    }
    // The rectangle 100 x 50 mm from the origin, counter-clockwise, with
    // control points at 10 and 20 mm along its first edge.
    CGBorder* AddRectangle(int seam = 1000) {
        return AddBorder({{0, 0}, {1000, 0, CPT_STRAIGHT}, {2000, 0, CPT_STRAIGHT}, {10000, 0}, {10000, 5000},
                          {0, 5000}},
                         seam);
    }
    CGDPPoint* PointOf(CGPCurve* curve, int index) { return curve->GetCtrlPointByIndex(index)->m_pPoint; }

    template <class T = CGNotch>
    T* AddNotch(T* notch, int type = NOTCH_I, int depth = 500, int width = 300, double angle = 0.0, int output = 0) {
        m_piece->AddPrimitive(notch);
        m_piece->AddToSize(-1, notch);
        CNotchAttributes a;
        a.type = type;
        a.depth = depth;
        a.width = width;
        a.angle = angle;
        a.output = output;
        notch->SetNotchAttributes(a);
        return notch;
    }

    // The bases (or tips) of a size's net-line or cut-line records.
    static std::vector<CPoint> Bases(CGNotchBase* notch, int size, bool cut = false, bool tips = false) {
        CGNotchGeometryList list;
        if (cut)
            notch->GetCutLineGeometry(size, &list);
        else
            notch->GetGeometry(size, &list);
        std::vector<CPoint> out;
        for (const CGNotchGeometry& g : list) out.push_back(tips ? g.m_Tip : g.m_Base);
        return out;
    }

    std::unique_ptr<CGStyle> m_style;
    CGPattern* m_piece = nullptr;
};

// The single-size form a primitive writes for a size, as the ints it holds.
inline std::vector<int> StoredSizeInts(CGPPrimitive* primitive, int size, int mirrored) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        primitive->StoreSize(size, ar, mirrored);
        ar.Close();
    }
    const std::vector<BYTE> bytes = file.Detach();
    std::vector<int> ints(bytes.size() / 4);
    std::memcpy(ints.data(), bytes.data(), ints.size() * 4);
    return ints;
}

inline std::string PointsText(const std::vector<CPoint>& points) {
    std::string s;
    for (const CPoint& p : points) s += (s.empty() ? "" : " ") + std::to_string(p.x) + "," + std::to_string(p.y);
    return s;
}
