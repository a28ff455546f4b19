// The style the tool benchmarks move over, installed as the current
// document's: the given number of three-point curve lines in a 50-column grid
// of the drafting area and 100 pieces of 40-point borders beside it, in 5
// sizes, seen at one millimetre a pixel.
#pragma once

#include "common/BenchStyleParts.h"
#include "model/ModelDocument.h"
#include "model/ModelSettings.h"

#include <string>

class CBenchDocument : public CModelDocument {
public:
    void PushUndo() override {}
    CGStyle* GetStyle() const override { return m_pStyle; }
    CGStyle* m_pStyle = nullptr;
};

struct CToolBenchStyle {
    explicit CToolBenchStyle(int lines) {
        ResetModelSettings();
        style = new CGStyle("", "bench", "", "", "", CGStyle::kCurrentVersion, 100);
        for (int s = 0; s < kSizes; ++s) style->InsertSize(s, "S" + std::to_string(s), 0, 1, "", 0);
        style->SetBaseSize(kSizes / 2);
        // One pixel 1 mm: the drafting area 2 m wide, the pieces beside it.
        style->SetViewport(CViewTransform(100.0, CPoint(0, 0)));
        for (int i = 0; i < lines; ++i) {
            const int x = (i % 50) * 4000, y = (i / 50) * 4000;
            BenchLine(style, BenchPoint(style, kSizes, x, y), BenchPoint(style, kSizes, x + 1500, y + 800),
                      BenchPoint(style, kSizes, x + 3000, y));
        }
        for (int i = 0; i < 100; ++i) {
            CGBorder* border = BenchBorderPiece(style, kSizes, 40, 8000, CPoint(0, 0));
            border->GetPattern()->SetPlacement(1, CPoint(-220000 - (i % 10) * 20000, -(i / 10) * 20000), CPoint(0, 0),
                                               0.0);
        }
        doc.m_pStyle = style;
        SetModelDocument(&doc);
    }
    ~CToolBenchStyle() {
        SetModelDocument(nullptr);
        delete style;
    }
    CToolBenchStyle(const CToolBenchStyle&) = delete;
    CToolBenchStyle& operator=(const CToolBenchStyle&) = delete;
    static constexpr int kSizes = 5;
    CGStyle* style = nullptr;
    CBenchDocument doc;
};

// An empty style of the given number of sizes (the middle one the base),
// seen at one millimetre a pixel, installed as the current document's.
struct CSizesBenchStyle {
    explicit CSizesBenchStyle(int sizes) {
        ResetModelSettings();
        style = new CGStyle("", "bench", "", "", "", CGStyle::kCurrentVersion, 100);
        for (int s = 0; s < sizes; ++s) style->InsertSize(s, "S" + std::to_string(s), 0, 1, "", 0);
        style->SetBaseSize(sizes / 2);
        style->SetViewport(CViewTransform(100.0, CPoint(0, 0)));
        doc.m_pStyle = style;
        SetModelDocument(&doc);
    }
    ~CSizesBenchStyle() {
        SetModelDocument(nullptr);
        delete style;
    }
    CSizesBenchStyle(const CSizesBenchStyle&) = delete;
    CSizesBenchStyle& operator=(const CSizesBenchStyle&) = delete;
    CGStyle* style = nullptr;
    CBenchDocument doc;
};

// A cursor walk over 4,400 by 2,000 pixels in steps that are no multiple of the grid.
inline CPoint BenchCursorWalk(int i) {
    return CPoint((i * 37) % 4400, (i * 53 / 7) % 2000);
}
