// CGPatternText: a text written on a piece (kind 16), anchored at a design
// point, one string per size and one font. Its measured box, drawing and
// stored form come with the piece texts themselves.
#pragma once

#include "model/piece/GPPrimitive.h"

#include <string>
#include <vector>

class CGDPPoint;

// Invariant: one text per size of the style. Ownership: the anchor belongs to
// the piece.
class CGPatternText : public CGPPrimitive {
public:
    explicit CGPatternText(CGPattern* piece);
    static CGPatternText* CGPatternTextWithAttributes(CGPattern* piece, CGDPPoint* anchor,
                                                      const std::vector<std::string>& texts, const LOGFONT& font);
    static CGPatternText* CGPatternTextFromParams(CGPattern* piece, CGDPPoint* anchor, const LOGFONT& font,
                                                  const std::string& text);

    // Missing texts are empty, surplus ones dropped: one per size. Marks every
    // size changed.
    void SetTextAttributes(CGDPPoint* anchor, const std::vector<std::string>& texts, const LOGFONT& font);
    void GetTextAttributes(CGDPPoint** anchor, std::vector<std::string>* texts, LOGFONT* font) const;
    CGDPPoint* GetAnchor() const { return m_pAnchor; }
    // 1 when every size's text is empty once its leading and trailing line
    // breaks are gone; spaces count as text.
    int IsBlank() const;

    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    void ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) override;
    void GetElements(CGDPPrimitiveList* list) override;
    int UsesElement(const CGDPPrimitive* element) override;
    void MarkElementsUsed() override;
    void RegisterWithElements() override;

private:
    CGDPPoint* m_pAnchor = nullptr;
    std::vector<std::string> m_Texts;
    LOGFONT m_Font;
};
