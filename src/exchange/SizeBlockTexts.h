// The shown texts of a many-size import, one block per piece and size: a
// text of a block that an earlier block of the same piece showed in another
// size (the same wording in the same font, the k-th of them in the block
// taking the k-th made) is that text graded, not a text of its own. It joins
// the size, its anchor taking the block's place there; a text without such a
// match is made in the block's size alone, as a one-size file's text is.
// Each size then shows what its block showed, where the block showed it, and
// the style holds one text and one anchor for all the sizes instead of a
// text and an anchor, with every size's strings and positions, per block.
#pragma once

#include "platform/Types.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CGDPPoint;
class CGPattern;
class CGPatternText;
class CGPPrimitive;

class CSizeBlockTexts {
public:
    // The text for a block's text in size s of the piece at the model point
    // at: the graded text it joins, or one made with an anchor from newPoint.
    CGPatternText* Place(CGPattern* piece, int s, CPoint at, const LOGFONT& font, const std::string& text,
                         const std::function<CGDPPoint*(CPoint)>& newPoint);
    // Where size to takes a text of size from's list (the size had no block
    // of its own), the anchor there takes its place in from: a text made
    // alone sits there in every size, a graded one only where a block put it.
    static void TakeListing(CGPattern* piece, int to, int from, CGPPrimitive* p);
    void Clear() { m_made.clear(); }

private:
    struct CMade {
        LOGFONT font;
        CGPatternText* text;
        std::vector<bool> shownIn;  // the sizes a block put it in
    };
    // By piece and wording, in the order they were made.
    std::map<std::pair<const CGPattern*, std::string>, std::vector<CMade>> m_made;
};
