#include "exchange/SizeBlockTexts.h"

#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GPatternText.h"
#include "model/piece/GPattern.h"

#include <algorithm>

CGPatternText* CSizeBlockTexts::Place(CGPattern* piece, int s, CPoint at, const LOGFONT& font, const std::string& text,
                                      const std::function<CGDPPoint*(CPoint)>& newPoint) {
    // Two equal texts in size 0 make entries 0 and 1. In size 1 the first such text takes entry 0
    // and marks it shown there, so the second passes over it and takes entry 1.
    std::vector<CMade>& made = m_made[{piece, text}];
    const std::size_t slot = static_cast<std::size_t>(s);
    for (CMade& m : made) {
        // The size may lie past those counted when the text was made; the list grows before slot
        // is read.
        if (m.shownIn.size() <= slot) m.shownIn.resize(slot + 1, false);
        if (!(m.font == font) || m.shownIn[slot]) continue;
        m.shownIn[slot] = true;
        m.text->GetAnchor()->SetPos(s, at.x, at.y);
        // The text may already be listed in this size without a block having put it there, so it
        // is not added twice.
        if (!piece->IsInSize(s, m.text)) piece->AddToSize(s, m.text);
        m.text->SetModified(s);
        return m.text;
    }
    CGDPPoint* anchor = newPoint(at);
    CGPatternText* fresh = CGPatternText::CGPatternTextFromParams(piece, anchor, font, text);
    piece->AddPrimitive(fresh);
    piece->AddToSize(s, fresh);
    std::vector<bool> shownIn(std::max(static_cast<std::size_t>(piece->GetStyle()->GetSizeCount()), slot + 1), false);
    shownIn[slot] = true;
    made.push_back({font, fresh, std::move(shownIn)});
    return fresh;
}

void CSizeBlockTexts::TakeListing(CGPattern* piece, int to, int from, CGPPrimitive* p) {
    piece->AddToSize(to, p);
    if (p->GetKind() != PK_TEXT) return;
    auto* text = static_cast<CGPatternText*>(p);
    CGDPPoint* anchor = text->GetAnchor();
    // With equal positions there is nothing to move, and the text is not marked modified.
    if (!anchor || anchor->GetPos(to) == anchor->GetPos(from)) return;
    const CPoint at = anchor->GetPos(from);
    anchor->SetPos(to, at.x, at.y);
    text->SetModified(to);
}
