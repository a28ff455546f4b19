// A small style for the print tests: three sizes (base M), ten measurement
// rows, fabrics 面布 and 里布, pieces 前片 (both fabrics, 100 x 200 mm), 后片
// (面布, turned 30 degrees), 袖子 (里布) and a shadow piece 影子.
#pragma once

#include "../common/CornerPiece.h"

#include "model/ModelSettings.h"
#include "model/elements/GMeasure.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"

#include <ctime>
#include <memory>
#include <string>

namespace {

// Thirty degrees in radians (pi / 6).
constexpr double kTurn30 = 0.5235987755982988;

// tm_mon counts from zero, so 3 means April, and tm_year counts from 1900. The fields not set here
// stay zero; the weekday is not worked out. An including file that never calls this would
// otherwise get an unused-function warning, as each one has its own copy.
[[maybe_unused]] std::tm FixedDate() {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 3;
    t.tm_mday = 7;
    return t;
}

struct CPrintStyle {
    std::unique_ptr<CGStyle> style;
    CGPattern *front = nullptr, *back = nullptr, *sleeve = nullptr, *shadow = nullptr;

    // Any groups value above 1 moves only L into G2; otherwise all three sizes share G1.
    explicit CPrintStyle(int groups = 1) {
        ResetModelSettings();
        style = std::make_unique<CGStyle>("A-17", "衬衫", "客户甲", "简述文字", "", CGStyle::kCurrentVersion, 100);
        const char* names[3] = {"S", "M", "L"};
        for (int s = 0; s < 3; ++s)
            style->InsertSize(s, names[s], RGB(0, 0, 0), 1, groups > 1 && s == 2 ? "G2" : "G1", 0);
        style->SetBaseSize(1);
        for (int r = 0; r < 10; ++r) {
            CGMeasure* m = style->AddMeasure("R" + std::to_string(r + 1));
            // Row and size can be told from the value: R1 holds 10000, 10100, 10200 and R10 holds
            // 100000, 100100, 100200.
            for (int s = 0; s < 3; ++s) m->SetValue(s, 10000 * (r + 1) + 100 * s);
        }
        front = Rect("前片", 10000, 20000, 0);
        front->GetFabrics().AddTail(CGPieceFabric("面布", Counts(2, 3, 4)));
        front->GetFabrics().AddTail(CGPieceFabric("里布", Counts(1, 1, 1)));
        shadow = Rect("影子", 10000, 20000, 0);
        shadow->SetShadowFlag(1);
        // Nine per size matches no other piece, so a shadow counted by mistake shows up in a
        // total.
        shadow->GetFabrics().AddTail(CGPieceFabric("面布", Counts(9, 9, 9)));
        back = Rect("后片", 12000, 20000, 30000);
        back->GetFabrics().AddTail(CGPieceFabric("面布", Counts(2, 2, 2)));
        // Replaces the placement Rect gave; the second point is half of the 12000 x 20000 passed
        // above.
        back->SetPlacement(1, CPoint(-30000, 0), CPoint(6000, 10000), kTurn30);
        sleeve = Rect("袖子", 8000, 15000, 60000);
        sleeve->GetFabrics().AddTail(CGPieceFabric("里布", Counts(2, 2, 2)));
    }

    static CArray<int> Counts(int a, int b, int c) {
        CArray<int> counts;
        for (int v : {a, b, c}) counts.Add(v);
        return counts;
    }

    // Lengths are hundredths of a millimetre. Only the width grades, by 500 per size index, so the
    // front is 10000, 10500 and 11000 wide. Fabrics are emptied here so that the caller adds
    // exactly the ones it wants.
    CGPattern* Rect(const char* name, int width, int height, int at) {
        CGPattern* piece = AddCornerPiece(style.get(), [&](int corner, int size) {
            const CPoint corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            return CPoint(corners[corner].x * (width + 500 * size), corners[corner].y * height);
        });
        piece->m_strName = name;
        piece->GetFabrics().RemoveAll();
        piece->SetPlacement(1, CPoint(-at, 0), CPoint(0, 0), 0.0);
        return piece;
    }
};

}  // namespace
