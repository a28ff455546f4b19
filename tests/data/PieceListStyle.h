// A style of square pieces for the piece data windows' tests: one size, each
// piece a square border of its own size, named "P1", "P2"..., and a host that
// shows it to the piece list and records what the list asks.
#pragma once

#include "data/ui/PttnListBox.h"
#include "model/ModelDocument.h"
#include "model/ModelSettings.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"

#include <memory>
#include <string>
#include <vector>

namespace piece_data_test {

// A w x h rectangle piece named `name`, appended to the style and placed in
// the work area.
inline CGPattern* AddRectanglePiece(CGStyle* style, const std::string& name, int w, int h) {
    auto* piece = new CGPattern(style);
    piece->m_strName = name;
    style->AddPattern(piece);
    auto* curve = new CGBorder(piece);
    piece->AddPrimitive(curve);
    piece->AddToSize(-1, curve);
    const CPoint corners[4] = {{0, 0}, {0, h}, {w, h}, {w, 0}};
    for (const CPoint& at : corners) {
        auto* p = new CGDPPoint(piece, 0, 1);
        p->SetPos(-1, at.x, at.y);
        piece->AddCtrlPoint(p);
        auto* c = new CGPCtrlPoint(curve);
        c->m_nType = CPT_CORNER;
        c->m_pPoint = p;
        curve->AddCtrlPointTail(c, 0);
    }
    curve->SetModified(-1);
    piece->SetPlacement(1, CPoint(0, 0), CPoint(0, 0), 0.0);
    return piece;
}

// The names of the style's listed pieces in order.
inline std::vector<std::string> ListedNames(const CGStyle* style) {
    std::vector<std::string> names;
    for (int i = 0; i < style->GetPatternCount(); ++i) names.push_back(style->GetPatternByIndex(i)->m_strName);
    return names;
}

struct CSquareStyle {
    std::unique_ptr<CGStyle> style;
    std::vector<CGPattern*> pieces;

    explicit CSquareStyle(int count) {
        ResetModelSettings();
        style = std::make_unique<CGStyle>("", "pieces", "", "", "", CGStyle::kCurrentVersion, 100);
        style->InsertSize(0, "M", RGB(0, 0, 255), 1, "", 0);
        style->SetBaseSize(0);
        for (int i = 0; i < count; ++i) Add(1000 + 500 * i, 1000 + 300 * i);
    }

    // A w x h rectangle placed in the work area.
    CGPattern* Add(int w, int h) {
        CGPattern* piece = AddRectanglePiece(style.get(), "P" + std::to_string(pieces.size() + 1), w, h);
        pieces.push_back(piece);
        return piece;
    }

    std::vector<std::string> Names() const { return ListedNames(style.get()); }
};

class CRecordingListHost : public CPieceListHost, public CModelDocument {
public:
    explicit CRecordingListHost(CGStyle* style) : m_pStyle(style) { SetModelDocument(this); }
    ~CRecordingListHost() override { SetModelDocument(nullptr); }
    CGStyle* GetListStyle() const override { return m_pStyle; }
    CGStyle* GetStyle() const override { return m_pStyle; }
    void AfterPieceChosen() override { ++m_nChosen; }
    void OpenPieceData() override { ++m_nOpened; }
    void PushListUndo() override { PushUndo(); }
    void PushUndo() override { ++m_nUndo; }
    void ListChanged() override { ++m_nChanged; }

    CGStyle* m_pStyle;
    int m_nChosen = 0;
    int m_nOpened = 0;
    int m_nUndo = 0;
    int m_nChanged = 0;
};

}  // namespace piece_data_test
