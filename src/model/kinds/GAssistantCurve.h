// CGAssistantCurve as far as the piece model needs it now: an assistant curve
// (kind 512) wraps a design line of its piece and keeps two end attachments
// (a tie type, the primitive the end follows and two further elements) and the
// end-notch values. Its drawing, stored form and notch geometry come with the
// assistant curves themselves.
#pragma once

#include "model/piece/GPPrimitive.h"

class CGDPLine;
class CGDCtrlPoint;
class CGGradeDataLabel;

// Tie types of an assistant curve's end (stored; 0 in older data is free too).
enum : int {
    TIE_FREE = 1,
    TIE_FOLLOWS = 2,      // the end lies on the tied border curve and follows it
    TIE_BY_DISTANCE = 4,  // placed by its distance from border point A
    TIE_BY_RATIO = 8,     // placed by its ratio between border points A and B
};
// The tie types that place the end by border points.
constexpr int TIE_MASK_BY_POINTS = TIE_BY_DISTANCE | TIE_BY_RATIO;
// The tie types that hold on to the tied primitive.
constexpr int TIE_MASK_TIED = TIE_FOLLOWS | TIE_MASK_BY_POINTS;

struct CAssistantEnd {
    // Tie type (TIE_...): distance ties refer to the first further element,
    // ratio ties to the second.
    int m_nType = TIE_FREE;
    CGPPrimitive* m_pPrimitive = nullptr;
    CGDPPrimitive* m_pElement1 = nullptr;
    CGDPPrimitive* m_pElement2 = nullptr;
    bool operator==(const CAssistantEnd&) const = default;
};

class CGAssistantCurve : public CGPPrimitive {
public:
    explicit CGAssistantCurve(CGPattern* piece) : CGPPrimitive(PK_ASSISTANT_CURVE, piece) {}
    // A new assistant curve of the piece wrapping the line; the caller adds it.
    static CGAssistantCurve* CGAssistantCurveWithLine(CGPattern* piece, CGDPLine* line);

    CGDPLine* GetLine() const { return m_pLine; }
    void SetLine(CGDPLine* line);
    int IsTemporary() const { return m_bTemporary; }
    void SetTemporary(int temporary) { m_bTemporary = temporary; }
    void GetParams(CAssistantEnd* start, CAssistantEnd* end) const;
    void SetParams(const CAssistantEnd& start, const CAssistantEnd& end);
    // The first value is the notch at the start (0 none), the second the notch
    // at the end (0 none), then four further notch values.
    static constexpr int kNotchValueCount = 6;
    void GetNotchParams(int out[kNotchValueCount]) const;
    void SetNotchParams(const int in[kNotchValueCount]);
    int HasEndNotches() const { return m_notch[0] != 0 || m_notch[1] != 0; }
    // The nearest node of the line in a size among the grading and the other
    // nodes that the wants allow and the display shows; and the nearest grade
    // label of its nodes. Both take a candidate at exactly the tolerance.
    int PickNodeByGrading(int size, int x, int y, double tol, CGDCtrlPoint** node, double* distance,
                          int wantGrading, int wantOther) const;
    int PickGradeLabel(int x, int y, double tol, CGGradeDataLabel** label, double* distance) const;

    void GetElements(CGDPPrimitiveList* list) override;
    int UsesElement(const CGDPPrimitive* element) override;
    void ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) override;
    int ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive) override;
    void GetPrimitives(CGPPrimitiveList* list) override;
    int UsesPrimitive(const CGPPrimitive* primitive) override;
    void MarkElementsUsed() override;
    void RegisterWithElements() override;

private:
    CGDPLine* m_pLine = nullptr;
    int m_bTemporary = 0;
    CAssistantEnd m_ends[2];
    int m_notch[kNotchValueCount] = {};
};
