// The piece selection and its list-box row.
#include "model/pick/PatternSelection.h"

#include "model/ModelDocument.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"

#include <algorithm>

CPatternSelection g_PatternSelection;

namespace {
// Not owned, and null until a list box side is installed; SyncListBox tests it before each use.
CPieceListSync* s_pPieceListSync = nullptr;
}

void SetPieceListSync(CPieceListSync* sync) {
    s_pPieceListSync = sync;
}

void CPatternSelection::Clear() {
    // Read before ClearPatterns empties the list, since afterwards the answer would always be
    // false.
    const bool hadPieces = !m_Selected.empty();
    ClearPatterns();
    m_Second.clear();
    m_Third.clear();
    if (hadPieces) SyncListBox();
}

void CPatternSelection::ClearLists() {
    m_Selected.clear();
    m_Second.clear();
    m_Third.clear();
}

void CPatternSelection::Add(CGPattern* piece) {
    // Returning here keeps each piece unique and spares the list box a repaint. New pieces go to
    // the end, so the first selected piece, which sets the row, stays first.
    if (IsSelected(piece)) return;
    m_Selected.push_back(piece);
    SyncListBox();
}

void CPatternSelection::SelectOnly(CGPattern* piece) {
    if (m_Selected.size() == 1 && m_Selected.front() == piece) return;
    m_Selected.clear();
    if (piece) m_Selected.push_back(piece);
    SyncListBox();
}

void CPatternSelection::Remove(CGPattern* piece) {
    auto it = std::find(m_Selected.begin(), m_Selected.end(), piece);
    if (it == m_Selected.end()) return;
    // Removing the first piece makes the next selected one decide the row.
    m_Selected.erase(it);
    SyncListBox();
}

void CPatternSelection::ClearPatterns() {
    m_Selected.clear();
    SyncListBox();
}

int CPatternSelection::IsSelected(const CGPattern* piece) const {
    return std::find(m_Selected.begin(), m_Selected.end(), piece) != m_Selected.end();
}

void CPatternSelection::SetSecondOnly(CGPattern* piece) {
    // Replaces whatever the slot held. No sync is needed because the row depends on the selected
    // list alone.
    if (piece) m_Second.assign(1, piece);
}

void CPatternSelection::SetThirdOnly(CGPattern* piece) {
    if (piece) m_Third.assign(1, piece);
}

int CPatternSelection::RowOfFirst(const CPieceList& selected, const CGStyle* style) {
    if (selected.empty() || !style) return -1;
    int row = 0;
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        // Shadows are passed over before the comparison, so they take no row and a selected shadow
        // yields -1. For pieces A, a shadow, B with B selected first, the row is 1.
        if (piece->IsShadow()) continue;
        if (piece == selected.front()) return row;
        ++row;
    }
    return -1;
}

int CPatternSelection::SyncListBox() {
    const int row = RowOfFirst(m_Selected, GetCurrentStyle());
    if (s_pPieceListSync && s_pPieceListSync->HasListBox()) s_pPieceListSync->ShowCurrentRow(row);
    return 1;
}
