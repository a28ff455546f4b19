// Pieces for the piece command and clipboard tests: a square border whose
// far corner grows 500 a size from the base size, and two assistant lines
// (the second temporary) with plain nodes, placed at index x 10000.
#pragma once

#include "app/document/ShellDocument.h"
#include "model/ModelDocument.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"

#include <memory>
#include <string>
#include <vector>

namespace piece_test {

// The model's document for the frame's commands: counts the undo entries.
class CCountingModelDocument : public CModelDocument {
public:
    explicit CCountingModelDocument(CShellDocument* doc) : m_pDoc(doc) {}
    // Only the call is counted and no state is stored, so a test can check how many entries a
    // command asks for but cannot undo through this document.
    void PushUndo() override { ++m_nPushes; }
    CGStyle* GetStyle() const override { return m_pDoc->GetStyle(); }
    // Borrowed, never deleted here: the shell document has to outlive this object, since GetStyle
    // reads through it on each call.
    CShellDocument* m_pDoc;
    int m_nPushes = 0;
};


inline std::unique_ptr<CGStyle> MakePieceStyle(const std::vector<std::string>& sizes, int base) {
    auto style = std::make_unique<CGStyle>("", "pieces", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int s = 0; s < int(sizes.size()); ++s) style->InsertSize(s, sizes[std::size_t(s)], RGB(0, 0, 0), 1, "", 0);
    style->SetBaseSize(base);
    return style;
}

inline CGPattern* AddPiece(CGStyle* style, int index, bool inWorkArea) {
    auto* piece = new CGPattern(style);
    style->AddPattern(piece);
    // Sizes and base are read once, so they must be in the style before a piece is added; a size
    // inserted later gets no position from this function.
    const int sizes = style->GetSizeCount(), base = style->GetBaseSizeIndex();
    // The grade is added to both x and y per step from the base. With three sizes and base 1,
    // point(5000, 5000, 500) lies at 4500, 5000 and 5500 on each axis; grade 0 gives the same
    // place in every size.
    auto point = [&](int x, int y, int grade) {
        auto* p = new CGDPPoint(piece, 0, 1);
        for (int s = 0; s < sizes; ++s) p->SetPos(s, x + grade * (s - base), y + grade * (s - base));
        piece->AddCtrlPoint(p);
        return p;
    };
    auto* border = new CGBorder(piece);
    piece->AddPrimitive(border);
    piece->AddToSize(-1, border);
    // The order matters: FarCorner reads the graded corner by its index 2. Only that corner moves,
    // so the border is a true square in the base size alone.
    for (CGDPPoint* corner : {point(0, 0, 0), point(0, 5000, 0), point(5000, 5000, 500), point(5000, 0, 0)}) {
        auto* c = new CGPCtrlPoint(border);
        c->m_nType = CPT_CORNER;
        c->m_pPoint = corner;
        border->AddCtrlPointTail(c, 0);
    }
    // The pass number is both the temporary flag and the height: the first line runs at y 1000,
    // the second at y 1500.
    for (int temporary = 0; temporary < 2; ++temporary) {
        auto* line = new CGDPLine(piece, 0, 1);
        piece->AddCtrlPoint(line);
        CGDCtrlPointList nodes;
        for (CGDPPoint* at : {point(1000, 1000 + temporary * 500, 0), point(4000, 1000 + temporary * 500, 0)}) {
            auto* node = new CGDCtrlPoint;
            node->m_pPoint = at;
            nodes.AddTail(node);
        }
        line->SetNodes(nodes);
        auto* assistant = new CGAssistantCurve(piece, line);
        assistant->SetTemporary(temporary);
        piece->AddPrimitive(assistant);
        piece->AddToSize(-1, assistant);
    }
    // Index 2 puts the piece at x 20000, which leaves 5000 between neighbours of base width 5000.
    piece->SetPlacement(inWorkArea, CPoint(index * 10000, 0), CPoint(0, 0), 0.0);
    return piece;
}

// The border's far corner in a size.
inline CPoint FarCorner(CGPattern* piece, int size) {
    // GetNextPrimitive advances pos, so the loop has no step of its own and passes over the
    // assistant lines. A piece without a border gives a default point.
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
        if (auto* border = dynamic_cast<CGBorder*>(piece->GetNextPrimitive(pos)))
            return border->GetCtrlPointByIndex(2)->m_pPoint->GetPos(size);
    return {};
}

}  // namespace piece_test
