// The block of a new pattern maker's first day: a 24 x 42 cm back piece with
// a 1 cm seam allowance all round, stepped corners at the hem, a V dart from
// the top edge and a V notch on the side, in sizes S, M and L (M the base,
// each size 1 cm wider and longer at the right side and the hem). Every
// corner of the border takes the given corner type at the hem.
#pragma once

#include "model/DesignFileFixtures.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GBorder.h"
#include "model/piece/GSeamAllowance.h"
#include "model/piece/SeamCorners.h"

#include <memory>
#include <vector>

struct CBackBlockStyle {
    std::unique_ptr<CGStyle> style;
    CGPattern* piece = nullptr;
    CGBorder* border = nullptr;

    explicit CBackBlockStyle(int hemCorner = SEAM_CORNER_STEPPED_AT_END) {
        style.reset(new CGStyle("", "First day", "", "", "", CGStyle::kCurrentVersion, 100));
        const char* names[] = {"S", "M", "L"};
        for (int s = 0; s < 3; ++s) style->InsertSize(s, names[s], RGB(0, 0, 0), 1, "", 0);
        style->SetBaseSize(1);
        AddPiece(hemCorner);
    }

    // Another such piece, named "Back" too; the new piece is piece and border.
    void AddPiece(int hemCorner = SEAM_CORNER_STEPPED_AT_END) {
        piece = new CGPattern(style.get());
        style->AddPattern(piece);
        piece->m_strName = "Back";
        border = new CGBorder(piece);
        // Border order: the top edge left to right with the dart's mouth in it,
        // then down the right side, the hem and up the left side.
        const CPoint outline[] = {{0, 0}, {11000, 0}, {13000, 0}, {24000, 0}, {24000, 42000}, {0, 42000}};
        std::vector<CGDPPoint*> points;
        for (const CPoint p : outline) {
            auto* point = new CGDPPoint(piece, RGB(4, 5, 6), 0);
            for (int s = 0; s < 3; ++s)
                point->SetPos(s, p.x == 24000 ? p.x + 1000 * (s - 1) : p.x, p.y == 42000 ? p.y + 1000 * (s - 1) : p.y);
            piece->AddCtrlPoint(point);
            points.push_back(point);
            CGPCtrlPoint* c = AddCurveCorner(border, point);
            const bool corner = p.x == 0 || p.x == 24000;
            c->m_bGrading = corner ? 1 : 0;
            if (corner) c->m_pSeam = new CGSeamAllowance(c, 1000, 1000, p.y == 42000 ? hemCorner : 1, 0, nullptr);
        }
        piece->AddPrimitive(border);
        piece->AddToSize(-1, border);
        auto* apex = new CGDPPoint(piece, RGB(4, 5, 6), 0);
        for (int s = 0; s < 3; ++s) apex->SetPos(s, 12000, 9000);
        piece->AddCtrlPoint(apex);
        auto* dart = new CGVDart(piece);
        dart->SetParams(
            CVDartParams{border, points[1], points[2], apex, AddLine(piece, {points[1], apex}, NODE_CORNER, 0), 0});
        Add(dart);
        CNotchAttributes v;
        v.type = 2;
        v.depth = 500;
        v.width = 200;
        Add(new CGNotch(piece, border, points[3], 10000, 1, 0))->SetNotchAttributes(v);
        border->SetModified(-1);
    }

    template <class T>
    T* Add(T* primitive) {
        piece->AddPrimitive(primitive);
        piece->AddToSize(-1, primitive);
        return primitive;
    }
};
