// Styles for the AAMA/ASTM export tests: the square piece of the golden files
// and the exporter run on a copy the way the frame command runs it.
#pragma once

#include "exchange/ASTMExporter.h"
#include "model/DesignFileFixtures.h"
#include "model/piece/GPieceFabric.h"
#include "platform/RecordingReporter.h"

#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// 2026-03-04 05:06:07 UTC: the clock of every golden file.
constexpr std::time_t kASTMTestClock = 1772600767;

// The 100 mm square at the origin with a 10 mm seam allowance all round, a
// vertical grain line, a drill hole, a V notch and an I notch on the border
// and a piece text, in sizes named as given (each graded 1 mm per size to the
// right and down at its right and bottom edges).
struct CSquareStyle {
    std::unique_ptr<CGStyle> style;
    CGPattern* piece = nullptr;
    CGBorder* border = nullptr;

    explicit CSquareStyle(const std::vector<std::string>& sizeNames, int base = 0, bool seam = true) {
        style.reset(new CGStyle("", "Shirt", "", "", "", CGStyle::kCurrentVersion, 100));
        for (std::size_t i = 0; i < sizeNames.size(); ++i)
            style->InsertSize(static_cast<int>(i), sizeNames[i], RGB(0, 0, 0), 1, "", 0);
        style->SetBaseSize(base);
        piece = new CGPattern(style.get());
        style->AddPattern(piece);
        piece->m_strName = "Front";
        piece->m_strDescription = "front piece";
        border = AddRectCurve<CGBorder>(piece, CRect(0, 0, 10000, 10000), 100, 0,
                                        static_cast<int>(sizeNames.size()) - 1);
        for (int i = 0; i < 4; ++i) border->GetCtrlPointByIndex(i)->m_bGrading = 1;
        if (seam)
            border->SetSeamAllowanceWhole(
                new CGSeamAllowance(border->GetCtrlPointByIndex(1), 1000, 1000, 1, 0, nullptr));
        CGDPPoint* g1 = AddPieceGradedPoint(piece, 5000, 2000, 0, 1);
        CGDPPoint* g2 = AddPieceGradedPoint(piece, 5000, 8000, 0, 1);
        Add(new CGGrainLine(piece, g1, g2));
        CGDPPoint* hole = AddPieceGradedPoint(piece, 3000, 3000, 0, 1);
        Add(new CGDrillHole(piece, hole, CGDrillAttr{}));
        CGDPPoint* corner = border->GetCtrlPointByIndex(0)->m_pPoint;
        auto* v = Add(new CGNotch(piece, border, corner, 5000, 1, 0));
        v->SetNotchAttributes(NotchAttributes(2));
        auto* i = Add(new CGNotch(piece, border, corner, 15000, 1, 0));
        i->SetNotchAttributes(NotchAttributes(4));
        CGDPPoint* anchor = AddPieceGradedPoint(piece, 4000, 4000, 0, 1);
        LOGFONT font{};
        font.lfHeight = 500;
        Add(CGPatternText::CGPatternTextFromParams(piece, anchor, font, "Front"));
    }

    static CNotchAttributes NotchAttributes(int type) {
        CNotchAttributes a;
        a.type = type;
        a.depth = 500;
        a.width = 200;
        a.angle = 0.0;
        return a;
    }

    template <class T>
    T* Add(T* primitive) {
        piece->AddPrimitive(primitive);
        piece->AddToSize(-1, primitive);
        return primitive;
    }
};

inline bool FileExistsForTest(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

inline bool CreateFolderForTest(const std::string& path) {
    return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

inline std::string ReadFileForTest(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A design point of the piece at the given position in each size.
inline CGDPPoint* PointInSizes(CGPattern* piece, const std::vector<CPoint>& positions) {
    auto* p = new CGDPPoint(piece, RGB(4, 5, 6), 1);
    for (int s = 0; s < static_cast<int>(positions.size()); ++s) p->SetPos(s, positions[s].x, positions[s].y);
    piece->AddCtrlPoint(p);
    return p;
}

// The exporter's two files for a copy of the style (the style itself stays).
struct CASTMOutput {
    std::string dxf;
    std::string rul;
};

inline CASTMOutput ExportCopy(CGStyle* style, int mode, bool inch, const std::string& path = "/tmp/out/square.dxf",
                              int englishText = 0, int outputText = 1, int notchPoints = 1) {
    std::unique_ptr<CGStyle> copy(new CGStyle());
    copy->CopyFrom(style);
    CASTMExporter exporter;
    exporter.m_nMode = mode;
    exporter.m_bInch = inch ? 1 : 0;
    exporter.m_bEnglishText = englishText;
    exporter.m_bOutputText = outputText;
    exporter.m_bNotchCtrlPoints = notchPoints;
    exporter.Prepare(copy.get(), kASTMTestClock, path);
    return {exporter.DxfBytes(), exporter.RuleBytes()};
}

// The lines of a written file, split at CR LF.
inline std::vector<std::string> FileLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}
