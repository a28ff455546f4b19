// A small style for the drawing tests: three sizes in distinct colours, one
// placed piece whose model coordinates are its screen pixels times 100 at the
// view scale kScale and origin (0, 0), and helpers to compare pixel colours.
#pragma once

#include "model/piece/GBorder.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "model/elements/GStyle.h"
#include "model/ModelSettings.h"

#include <QtGui/QImage>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace draw_test {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr double kScale = 100.0;  // model units per pixel: one pixel a millimetre

// Three sizes (red, blue = base, green); one piece placed where its model
// coordinates are its screen pixels times 100: a square from (20, 20) to
// (60 + 10 per size above the base) pixels with a square hole from 35 to 45,
// and a short grain line at y = 57.
struct CTestStyle {
    std::unique_ptr<CGStyle> style;
    CGPattern* piece = nullptr;
    CGDPPoint* grainEnd = nullptr;

    CTestStyle() {
        ResetModelSettings();
        style = std::make_unique<CGStyle>("", "drawing", "", "", "", CGStyle::kCurrentVersion, 100);
        const COLORREF colours[3] = {kRed, kBlue, kGreen};
        for (int s = 0; s < 3; ++s) style->InsertSize(s, "S" + std::to_string(s), colours[s], 1, "", 0);
        style->SetBaseSize(1);
        style->SetViewport(CViewTransform(kScale, CPoint(0, 0)));
        piece = new CGPattern(style.get());
        style->AddPattern(piece);
        AddSquare(new CGBorder(piece), 2000, 6000, 1000);
        AddSquare(new CGInnerBorder(piece), 3500, 4500, 0);
        // Below the hole, away from the pixels the tests look at.
        auto* a = Point(3600, 5700, 0);
        grainEnd = Point(4400, 5700, 0);
        auto* grain = new CGGrainLine(piece, a, grainEnd);
        piece->AddPrimitive(grain);
        piece->AddToSize(-1, grain);
        piece->SetPlacement(1, CPoint(0, 0), CPoint(0, 0), 0.0);
    }

    CGDPPoint* Point(int x, int y, int grade) {
        auto* p = new CGDPPoint(piece, 0, 1);
        for (int s = 0; s < 3; ++s) p->SetPos(s, x + grade * (s - 1), y + grade * (s - 1));
        piece->AddCtrlPoint(p);
        return p;
    }

    // Corners at lo and hi; the far corners grow by `grade` a size.
    void AddSquare(CGPCurve* curve, int lo, int hi, int grade) {
        piece->AddPrimitive(curve);
        piece->AddToSize(-1, curve);
        CGDPPoint* corners[4] = {Point(lo, lo, 0), Point(lo, hi, 0), nullptr, nullptr};
        corners[2] = new CGDPPoint(piece, 0, 1);
        corners[3] = new CGDPPoint(piece, 0, 1);
        for (int s = 0; s < 3; ++s) {
            corners[2]->SetPos(s, hi + grade * (s - 1), hi);
            corners[3]->SetPos(s, hi + grade * (s - 1), lo);
        }
        piece->AddCtrlPoint(corners[2]);
        piece->AddCtrlPoint(corners[3]);
        for (CGDPPoint* corner : corners) {
            auto* c = new CGPCtrlPoint(curve);
            c->m_nType = CPT_CORNER;
            c->m_pPoint = corner;
            curve->AddCtrlPointTail(c, 0);
        }
        curve->SetModified(-1);
    }

    void ShowSizes(bool s0, bool s1, bool s2) {
        style->GetSize(0)->SetShown(s0);
        style->GetSize(1)->SetShown(s1);
        style->GetSize(2)->SetShown(s2);
    }
};

inline bool Near(COLORREF a, COLORREF b, int tol) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tol && std::abs(GetGValue(a) - GetGValue(b)) <= tol &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tol;
}

inline std::string Hex(COLORREF c) {
    char text[16];
    std::snprintf(text, sizeof text, "%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

inline COLORREF PixelOf(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return RGB(c.red(), c.green(), c.blue());
}

// Where the right edge of each size crosses the row y = 30.
constexpr int kEdgeX[3] = {50, 60, 70};
constexpr int kEdgeY = 30;

}  // namespace draw_test
