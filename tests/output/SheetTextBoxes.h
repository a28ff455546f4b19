// The printed sheets on a recording device context, checked as a reader sees
// them: every text's box measured with the metrics the device measured it
// with, no two boxes overlapping, no box crossed by a table line, none past
// the printable area, and the table from the sheet's origin to the printable
// width less its right margin. Shared by the fake-metrics tests and the
// real-font ones.
#pragma once

#include "output/PrintSheets.h"

#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"
#include "platform/RecordingDC.h"
#include "platform/TextMetrics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct CSheetText {
    std::string text;
    CRect box;
};

// The texts with their boxes and the lines of a recorded page.
inline void SheetTextsAndLines(const CRecordingDC& dc, std::vector<CSheetText>* texts,
                               std::vector<std::pair<CPoint, CPoint>>* lines) {
    LOGFONT font;
    CPoint at;
    for (const SDCCall& c : dc.GetCalls()) {
        if (c.kind == SDCCall::EKind::SelectFont) font = c.font;
        if (c.kind == SDCCall::EKind::MoveTo) at = c.points[0];
        if (c.kind == SDCCall::EKind::LineTo) {
            lines->emplace_back(at, c.points[0]);
            at = c.points[0];
        }
        if (c.kind == SDCCall::EKind::TextOut) {
            const CSize size = GetScreenTextMetrics().GetTextExtent(font, c.text);
            const CPoint p = c.points[0];
            texts->push_back({c.text, CRect(p.x, p.y, p.x + size.cx, p.y + size.cy)});
        }
    }
}

inline bool Overlap(const CRect& a, const CRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The segments of the polylines of a recorded page (outlines, grain lines).
inline std::vector<std::pair<CPoint, CPoint>> SheetStrokes(const CRecordingDC& dc) {
    std::vector<std::pair<CPoint, CPoint>> strokes;
    for (const SDCCall& c : dc.GetCalls())
        if (c.kind == SDCCall::EKind::Polyline)
            for (std::size_t i = 1; i < c.points.size(); ++i) strokes.emplace_back(c.points[i - 1], c.points[i]);
    return strokes;
}

// A segment of any direction through the inside of the box (its edges
// excluded), by clipping the segment to the box shrunk by one unit.
inline bool StrokeCrosses(const std::pair<CPoint, CPoint>& stroke, const CRect& box) {
    double t0 = 0.0, t1 = 1.0;
    const double x0 = stroke.first.x, y0 = stroke.first.y;
    const double dx = stroke.second.x - x0, dy = stroke.second.y - y0;
    const double edges[4][2] = {{-dx, x0 - (box.left + 1)}, {dx, (box.right - 1) - x0},
                                {-dy, y0 - (box.top + 1)}, {dy, (box.bottom - 1) - y0}};
    for (const auto& [p, q] : edges) {
        if (p == 0.0) {
            if (q < 0.0) return false;
            continue;
        }
        const double r = q / p;
        if (p < 0.0) t0 = std::max(t0, r);
        else t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    return true;
}

// A horizontal or vertical line through the inside of the box.
inline bool Crosses(const std::pair<CPoint, CPoint>& line, const CRect& box) {
    const CPoint a = line.first, b = line.second;
    if (a.y == b.y)
        return a.y > box.top && a.y < box.bottom && std::min(a.x, b.x) < box.right && std::max(a.x, b.x) > box.left;
    if (a.x == b.x)
        return a.x > box.left && a.x < box.right && std::min(a.y, b.y) < box.bottom && std::max(a.y, b.y) > box.top;
    return false;
}

// Texts without the blanks, as the lines of a wrapped cell join up again.
inline std::string WithoutBlanks(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

// Checks one recorded page as a reader sees it: every text inside the
// printable area, no two texts overlapping, none crossed by a line or by a
// stroke of a drawn piece, every line and stroke inside the page, and the table's horizontal lines from tableLeft to
// the printable width less 10 mm. The page's texts joined, in drawing order.
inline std::string ExpectPageLaidOut(const CRecordingDC& dc, int tableLeft = 280) {
    const int dpi = dc.GetDeviceCaps(LOGPIXELSX);
    const int printable = static_cast<int>(std::lround(dc.GetDeviceCaps(HORZRES) * 254.0 / dpi));
    const int printableHeight = static_cast<int>(std::lround(dc.GetDeviceCaps(VERTRES) * 254.0 / dpi));
    std::vector<CSheetText> texts;
    std::vector<std::pair<CPoint, CPoint>> lines;
    SheetTextsAndLines(dc, &texts, &lines);
    const std::vector<std::pair<CPoint, CPoint>> strokes = SheetStrokes(dc);
    EXPECT_FALSE(texts.empty());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_GE(texts[i].box.left, 0) << texts[i].text;
        EXPECT_LE(texts[i].box.right, printable) << texts[i].text;
        EXPECT_LE(texts[i].box.bottom, printableHeight) << texts[i].text;
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(Overlap(texts[i].box, texts[j].box)) << "\"" << texts[i].text << "\" and \""
                                                               << texts[j].text << "\"";
        for (const auto& line : lines)
            EXPECT_FALSE(Crosses(line, texts[i].box))
                << "\"" << texts[i].text << "\" crossed by " << line.first.x << "," << line.first.y << " - "
                << line.second.x << "," << line.second.y;
        for (const auto& stroke : strokes)
            EXPECT_FALSE(StrokeCrosses(stroke, texts[i].box))
                << "\"" << texts[i].text << "\" crossed by the stroke " << stroke.first.x << "," << stroke.first.y
                << " - " << stroke.second.x << "," << stroke.second.y;
    }
    for (const auto& stroke : strokes)
        for (const CPoint& p : {stroke.first, stroke.second}) {
            EXPECT_GE(p.x, 0);
            EXPECT_LE(p.x, printable);
            EXPECT_LE(p.y, printableHeight);
        }
    int left = printable, right = 0;
    for (const auto& line : lines) {
        EXPECT_LE(std::max(line.first.y, line.second.y), printableHeight);
        if (line.first.y == line.second.y) {
            left = std::min({left, line.first.x, line.second.x});
            right = std::max({right, line.first.x, line.second.x});
        }
    }
    EXPECT_EQ(left, tableLeft);
    EXPECT_EQ(right, printable - 100);
    std::string all;
    for (const CSheetText& t : texts) all += t.text;
    return all;
}

// How a word came out over the drawn texts of a page (in drawing order):
// the break points inside it, as the offsets where a drawn line ends
// within the word; empty when the word stands whole on one line. A word
// cut with "..." (its cell's last line) counts up to the cut, *cut then
// true. False when the word is not drawn at all, not even over
// consecutive lines.
inline bool WordBreaks(const std::vector<std::string>& texts, const std::string& word, std::vector<std::size_t>* breaks,
                       bool* cut) {
    // The whole word first, then ever shorter starts of it followed by "...".
    for (std::size_t length = word.size(); length > 0; --length) {
        const std::string sought = length == word.size() ? word : word.substr(0, length) + "...";
        for (std::size_t first = 0; first < texts.size(); ++first) {
            std::string joined;
            std::vector<std::size_t> ends;
            for (std::size_t last = first; last < texts.size() && last < first + 8; ++last) {
                joined += texts[last];
                ends.push_back(joined.size());
                const std::size_t at = joined.find(sought);
                if (at == std::string::npos) continue;
                breaks->clear();
                for (std::size_t e : ends)
                    if (e > at && e < at + length) breaks->push_back(e - at);
                *cut = length < word.size();
                return true;
            }
        }
    }
    return false;
}

// Every word of the texts drawn on a page whole on one line, or where it is
// wider than its cell broken only after a hyphen, slash or underscore
// (inside a part only where the part alone is wider than the cell), and
// perhaps cut with "..." where its cell has no more lines.
inline void ExpectWordsWholeOrBrokenAtSeparators(const std::vector<std::string>& texts,
                                                 const std::vector<std::string>& words, bool whole) {
    for (const std::string& word : words) {
        std::vector<std::size_t> breaks;
        bool cut = false;
        ASSERT_TRUE(WordBreaks(texts, word, &breaks, &cut)) << word;
        if (whole) {
            EXPECT_TRUE(breaks.empty() && !cut) << word << (cut ? " cut" : " broken at ")
                                                << (breaks.empty() ? 0 : breaks[0]);
            continue;
        }
        for (std::size_t b : breaks) {
            const char before = word[b - 1];
            EXPECT_TRUE(before == '-' || before == '/' || before == '_')
                << word << " broken after \"" << word.substr(0, b) << "\"";
        }
    }
}

// Prints every page of the sheet on dc and checks each page's layout; the
// texts of `whole` must come out entire somewhere in the print (their lines
// joined). The page count.
inline int ExpectSheetLaidOut(CPrintSheetView& view, CRecordingDC& dc, const std::vector<std::string>& whole) {
    const int pages = view.BeginPrinting(&dc);
    EXPECT_GT(pages, 0);
    std::string all;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        dc.Clear();
        view.PrintPage(&dc, page);
        all += ExpectPageLaidOut(dc);
    }
    for (const std::string& w : whole)
        EXPECT_NE(WithoutBlanks(all).find(WithoutBlanks(w)), std::string::npos) << w << " in " << all;
    return pages;
}

// Prints every page of the cut piece sheet on dc and checks the layout;
// `whole` are texts that must come out entire (their lines joined), page by
// page, with the file's path.
inline void ExpectPieceInfoLaidOut(CGStyle* style, CRecordingDC& dc, const std::vector<std::string>& whole) {
    CPrintPatternInfoView view;
    const std::string path = "/data/a folder with a rather long name/and a style file named at length.gtz";
    view.SetDocument(style, path);
    const int pages = view.BeginPrinting(&dc);
    ASSERT_GT(pages, 0);
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        dc.Clear();
        view.PrintPage(&dc, page);
        const std::string all = ExpectPageLaidOut(dc);
        // The piece's own texts and the file's path, whole.
        EXPECT_NE(WithoutBlanks(all).find(WithoutBlanks(path)), std::string::npos) << all;
        for (const std::string& w : whole)
            EXPECT_NE(WithoutBlanks(all).find(WithoutBlanks(w)), std::string::npos) << w << " in " << all;
    }
}

}  // namespace
