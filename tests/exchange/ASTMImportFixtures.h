// Shared pieces of the AAMA/ASTM import tests: the hand-written fixtures of
// tests/fixtures/dxf with their line ends changed, an import over bytes with the
// rule files of that folder, and small queries on the built style.
#pragma once

#include "exchange/ASTMReader.h"
#include "exchange/ImportRefusal.h"
#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

inline std::string DxfDataPath(const std::string& name) {
    const char* root = std::getenv("VL_TEST_DATA");
    return std::string(root ? root : "tests/fixtures") + "/dxf/" + name;
}

inline std::string ReadDxfFixture(const std::string& name) {
    std::ifstream in(DxfDataPath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text with every LF replaced by the given line end.
inline std::string WithLineEnds(const std::string& text, const std::string& eol) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += eol;
        else out += c;
    }
    return out;
}

inline std::vector<BYTE> Bytes(const std::string& s) { return std::vector<BYTE>(s.begin(), s.end()); }

// An import of DXF text with rule files given by name.
struct CImportRun {
    std::unique_ptr<CASTMReader> reader;
    std::unique_ptr<CGStyle> style;
    int result = 0;
};

inline CImportRun ImportText(const std::string& dxf, const std::map<std::string, std::string>& rules = {},
                             const std::string& scale = "1.0", int baseOnly = 0, int seams = 0,
                             const std::string& path = "/in/import.dxf") {
    CImportRun run;
    run.reader = std::make_unique<CASTMReader>(path);
    run.reader->m_strScale = scale;
    run.reader->m_bBaseSizeOnly = baseOnly;
    run.reader->m_bSeamAllowance = seams;
    run.result = run.reader->ImportBytes(Bytes(dxf), [&rules](const std::string& name, std::vector<BYTE>* out) {
        const auto it = rules.find(name);
        if (it == rules.end()) return false;
        *out = Bytes(it->second);
        return true;
    });
    run.style = run.reader->TakeStyle();
    return run;
}

inline CGPattern* PieceNamed(CGStyle* style, const std::string& name) {
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* p = style->GetNextPattern(pos);
        if (p->m_strName == name && !p->IsShadow()) return p;
    }
    return nullptr;
}

inline CGPCurve* BorderIn(CGPattern* piece, int size) {
    CGPPrimitive* found = nullptr;
    if (!piece->FindInSize(size, PK_BORDER, &found)) return nullptr;
    return dynamic_cast<CGPCurve*>(found);
}

inline std::vector<CPoint> BorderPoints(CGPattern* piece, int size) {
    std::vector<CPoint> out;
    CGPCurve* border = BorderIn(piece, size);
    if (!border) return out;
    CCtrlPointList list;
    border->CopyCtrlPoints(&list);
    for (CGPCtrlPoint* c : list) out.push_back(c->m_pPoint->GetPos(size));
    return out;
}

inline int CountKind(CGPattern* piece, int size, int kind) {
    int n = 0;
    for (POSITION pos = piece->GetFirstInSize(size); pos;)
        if (piece->GetNextInSize(size, pos)->GetKind() == kind) ++n;
    return n;
}

// A style written as a design file reads back to the same description and
// writes the same bytes again.
inline void ExpectSavesByteForByte(CGStyle& style) {
    const std::vector<BYTE> once = WriteStyleBytes(style, 1);
    CReadResult read;
    std::unique_ptr<CGStyle> again = ReadStyleBytes(once, &read);
    ASSERT_TRUE(again) << read.Message();
    EXPECT_EQ(DescribeStyle(*again), DescribeStyle(style));
    EXPECT_EQ(WriteStyleBytes(*again, 1), once);
}

// Deletes the piece points no element or primitive uses, until none is left;
// how many went.
inline int DropUnusedPiecePoints(CGStyle& style) {
    int dropped = 0;
    for (POSITION pos = style.GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style.GetNextPattern(pos);
        for (bool again = true; again;) {
            again = false;
            CGDPPrimitiveList elements;
            piece->GetCtrlPoints(&elements);
            for (CGDPPrimitive* e : elements) {
                if (piece->IsCtrlPointUsed(e)) continue;
                const int before = piece->GetCtrlPointCount();
                piece->DeleteCtrlPointIfUnused(nullptr, e);
                if (piece->GetCtrlPointCount() < before) {
                    dropped += before - piece->GetCtrlPointCount();
                    again = true;
                    break;
                }
            }
        }
    }
    return dropped;
}

// A sound file larger than a style holds is refused as such, its sizes and
// the limit named, not as damaged.
inline void ExpectRefusedAsLargerThanAStyle(const CReadResult& result, int sizes) {
    EXPECT_EQ(result.messageId, IDS_IMPORT_TOO_MANY_CELLS);
    const std::string told = result.Message();
    EXPECT_EQ(told.find("damaged"), std::string::npos) << told;
    EXPECT_EQ(
        told.rfind("This file holds more than a style can hold: its " + std::to_string(sizes) + " sizes times its ", 0),
        0u)
        << told;
    EXPECT_NE(
        told.find(" elements pass the limit of " + std::to_string(kMaxReadCells) + ", and it cannot be imported."),
        std::string::npos)
        << told;
}

class ASTMImportTest : public ::testing::Test {
protected:
    void SetUp() override { SetDefaultSettings(); }
};
