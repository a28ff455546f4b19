// An edit that drops a border's seam-line copy (CGPattern::RemoveAttachedItems
// on a border that holds one) tells the one listener: the program names the
// piece in its status line, so a seam line the user exchanged in is never lost
// without a word. Edits that keep the copy (it follows their moved points) do
// not come here.
#pragma once

#include <functional>
#include <string>

class CGPattern;

struct CSeamLineDrop {
    const CGPattern* m_pPiece = nullptr;  // for identity only: it may be a working copy
    std::string m_strPiece;               // the piece's name then
    bool m_bInner = false;                // an inner border's copy
};

using SeamLineDropListener = std::function<void(const CSeamLineDrop&)>;

// Sets the listener (empty: none) and gives back the one it replaces.
SeamLineDropListener SetSeamLineDropListener(SeamLineDropListener listener);
