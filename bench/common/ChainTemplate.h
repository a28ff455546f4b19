// The template benches' graded template of 5,000 points: 12 sizes (base 5)
// with one measurement, "Bust"; 100 chains of 50 points hanging from a root
// (offsets over the measurement, relative points on the chain's segments,
// crossings of the chain's lines) and 1,000 lines. Given as the writer's file
// so a bench can add measurements before it takes the bytes.
#pragma once

#include "template/TksWriter.h"

#include <string>
#include <vector>

inline CTksFile TwelveSizeFile() {
    CTksFile f;
    f.mode = 2;
    f.sizes.clear();
    for (int s = 0; s < 12; ++s) f.sizes.push_back({"S" + std::to_string(s), s});
    f.base = 5;
    std::vector<int> values;
    for (int s = 0; s < 12; ++s) values.push_back(800 + 40 * s);
    f.measures = {{"Bust", values}};
    return f;
}

inline CTksFile ChainTemplateFile() {
    CTksFile f = TwelveSizeFile();
    const int root = f.FreePoint(0, 0);
    int lines = 0;
    // 100 chains of 50 points hanging from the root: offsets over the
    // measurement, relative points on the chain's segments and crossings of
    // the chain's lines.
    for (int chain = 0; chain < 100; ++chain) {
        int prev = root;
        int prevPrev = root;
        int prevLine = -1;
        for (int i = 1; i < 50; ++i) {
            int point = 0;
            switch (i % 4) {
            case 0: {
                CTksFormula fx;
                fx.terms.push_back({1, 0, -1, 1, 1.0, 40.0});
                fx.constant = chain;
                CTksFormula fy;
                fy.constant = 10;
                point = f.OffsetPoint(prev, fx, fy);
                break;
            }
            case 1: point = f.FreePoint(chain * 100 + i * 7, i * 11); break;
            case 2: point = f.RelativePoint(chain * 100 + i * 5, i * 13, 2, prevPrev, prev); break;
            default: point = prevLine >= 0 ? f.LineLinePoint(prevLine, prevLine) : f.FreePoint(i, chain); break;
            }
            if (lines < 1000 && i % 5 == 0) {
                prevLine = f.Line(prev, point);
                ++lines;
            }
            prevPrev = prev;
            prev = point;
        }
    }
    while (lines < 1000) {
        f.Line(root, 1 + lines % 100);
        ++lines;
    }
    return f;
}
