// The piece text's anchor, texts and font, and its element references.
#include "model/kinds/GPatternText.h"

#include "geometry/TextMeasure.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/SizeSlots.h"

CGPatternText::CGPatternText(CGPattern* piece) : CGPPrimitive(PK_TEXT, piece) {
    m_Texts.resize(static_cast<std::size_t>(GetSizeSlotCount()));
}

CGPatternText* CGPatternText::CGPatternTextWithAttributes(CGPattern* piece, CGDPPoint* anchor,
                                                          const std::vector<std::string>& texts,
                                                          const LOGFONT& font) {
    auto* text = new CGPatternText(piece);
    text->SetTextAttributes(anchor, texts, font);
    return text;
}

CGPatternText* CGPatternText::CGPatternTextFromParams(CGPattern* piece, CGDPPoint* anchor, const LOGFONT& font,
                                                      const std::string& text) {
    auto* result = new CGPatternText(piece);
    result->SetTextAttributes(anchor, std::vector<std::string>(result->m_Texts.size(), text), font);
    return result;
}

void CGPatternText::SetTextAttributes(CGDPPoint* anchor, const std::vector<std::string>& texts,
                                      const LOGFONT& font) {
    const std::size_t n = m_Texts.size();
    m_pAnchor = anchor;
    m_Texts = texts;
    m_Texts.resize(n);
    m_Font = font;
    SetModified(-1);
}

void CGPatternText::GetTextAttributes(CGDPPoint** anchor, std::vector<std::string>* texts, LOGFONT* font) const {
    *anchor = m_pAnchor;
    *texts = m_Texts;
    *font = m_Font;
}

int CGPatternText::IsBlank() const {
    for (const std::string& t : m_Texts)
        if (!TrimTrailingNewlines(TrimLeadingNewlines(t)).empty()) return FALSE;
    return TRUE;
}

void CGPatternText::InsertSize(int index) {
    CGPPrimitive::InsertSize(index);
    InsertSizeSlot(m_Texts, index);
}

void CGPatternText::RemoveSize(int index) {
    CGPPrimitive::RemoveSize(index);
    RemoveSizeSlot(m_Texts, index);
}

void CGPatternText::ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) {
    if (!oldElement || oldElement != m_pAnchor) return;
    m_pAnchor = dynamic_cast<CGDPPoint*>(newElement);
    SetModified(-1);
}

void CGPatternText::GetElements(CGDPPrimitiveList* list) {
    list->RemoveAll();
    if (m_pAnchor) list->AddTail(m_pAnchor);
}

int CGPatternText::UsesElement(const CGDPPrimitive* element) { return element && element == m_pAnchor; }

void CGPatternText::MarkElementsUsed() {
    if (m_pAnchor) m_pAnchor->SetUsed(1);
}

void CGPatternText::RegisterWithElements() {
    if (m_pAnchor) m_pAnchor->AddDependant(this);
}
