// CPatternSelection: which pieces of the current style are selected, plus the
// two one-piece highlight slots that tools mark the pieces they work on with.
// The one instance is g_PatternSelection. The view fills pieces by their
// membership (pieces in no list, then the selected list, then the second, then
// the third: the last wins), and the piece list box shows the first selected
// piece as its current row.
// Invariants: Add and SelectOnly keep each piece at most once in the selected
// list; the second and third lists hold at most one piece each; every pointer
// names a piece of the current style, so whoever replaces or rebuilds the style
// (New, Open, Undo, Redo, imports, deleting pieces) calls Clear first. The
// selection owns nothing.
#pragma once

#include <vector>

class CGPattern;
class CGStyle;

// The piece list box as the selection sees it; the piece list bar implements
// it. Rows count the style's non-shadow pieces in order; -1 is no current row.
class CPieceListSync {
public:
    virtual ~CPieceListSync() = default;
    // False while the bar has no list box.
    virtual bool HasListBox() const = 0;
    // Sets the current row and repaints the bar (without erasing).
    virtual void ShowCurrentRow(int row) = 0;
};

class CPatternSelection {
public:
    using CPieceList = std::vector<CGPattern*>;

    void Clear();
    // The three lists emptied without telling the piece list (which is about
    // to set its row itself).
    void ClearLists();
    void Add(CGPattern* piece);
    // Null deselects every piece.
    void SelectOnly(CGPattern* piece);
    void Remove(CGPattern* piece);
    // Empties the selected list only.
    void ClearPatterns();
    int IsSelected(const CGPattern* piece) const;
    // A null piece leaves the list as it was.
    void SetSecondOnly(CGPattern* piece);
    void SetThirdOnly(CGPattern* piece);
    void ClearSecond() { m_Second.clear(); }
    void ClearThird() { m_Third.clear(); }
    int SyncListBox();

    const CPieceList& GetSelected() const { return m_Selected; }
    const CPieceList& GetSecond() const { return m_Second; }
    const CPieceList& GetThird() const { return m_Third; }

    // The list-box row of the first selected piece in the style: the count of
    // non-shadow pieces before it, -1 when none is selected or it is a shadow
    // or not in the style.
    static int RowOfFirst(const CPieceList& selected, const CGStyle* style);

private:
    CPieceList m_Selected;
    CPieceList m_Second;
    CPieceList m_Third;
};

extern CPatternSelection g_PatternSelection;
// The caller keeps the list box alive while it is installed; null uninstalls.
void SetPieceListSync(CPieceListSync* sync);
