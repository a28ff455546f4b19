// CStyleConverter: turns a source model that a reader of an older format has
// filled (a drafting template today) into content of a style: measurement
// rows, the drafting area's points, lines, curves and texts, and pieces.
//
// The converter fills the style it is given: on the open path a new one that
// replaces the open style only when the conversion is done, on a placement the
// current style, whose caller pushed an undo entry first. It keeps the two
// offsets (template: added after scaling, in style units) and reaches the
// frame through CConvertHost.
//
// Every converted coordinate and length goes through Scaled/Place, which note
// a value beyond the design file's range: such a conversion answers 0 and the
// caller throws its result away (a style holding it could never be saved).
#pragma once

#include "platform/Types.h"

#include <string>
#include <unordered_map>
#include <vector>

class CConvertHost;
class CConvertSource;
class CGDCtrlPoint;
class CGDPPoint;
class CGPCtrlPoint;
class CGPCurve;
class CGPattern;
class CGStyle;
class CTplPoint;
class CTplStyle;

using CGDPPointVector = std::vector<CGDPPoint*>;

class CStyleConverter {
public:
    CStyleConverter(CGStyle* style, CConvertHost* host);
    CStyleConverter(const CStyleConverter&) = delete;
    CStyleConverter& operator=(const CStyleConverter&) = delete;

    // Adds the template's measurement rows, pieces and drafting to the style,
    // its positions offset by (x, y) style units after scaling; a non-zero
    // list flag adds the new pieces to the piece list. 1 when done, 0 when a
    // converted value lies beyond the design file's range (the style then
    // holds a partial conversion the caller discards or undoes).
    int ConvertTemplate(CTplStyle* tpl, int x, int y, int listFlag);
    void ConvertTemplateElements(CTplStyle* tpl);
    // Shared point and node helpers.
    CGDPPoint* MakePiecePoint(CGPattern* piece, int x, int y, double scale, CGDPPointVector& points, int offsetX,
                              int offsetY);
    CGDPPoint* FindOrAddTemplatePoint(CGPattern* piece, CTplPoint* point, double scale, CGDPPointVector& points,
                                      int offsetX, int offsetY);
    static CGPCtrlPoint* FindOrAddCtrlPoint(const std::vector<CGPCtrlPoint*>& list, CGPCurve* owner, int type,
                                            CGDPPoint* point, CGDPPoint* tangent1, CGDPPoint* tangent2, int grading,
                                            int further);
    static CGDCtrlPoint* MakeLineNode(int type, CGDPPoint* point, CGDPPoint* startTangent, CGDPPoint* endTangent,
                                      int shown, int further);

    // Units per millimetre of the style over the source's.
    double ConversionScale(int sourceScale) const;
    // RoundClamp(v), noting a value beyond the design file's range.
    int Scaled(double v);
    // A template position in style units: scaled, then offset.
    CPoint PlaceTemplate(CPoint p, double scale, int offsetX, int offsetY);
    CPoint GetTemplateOffset() const { return m_ptTemplateOffset; }
    int IsOutOfRange() const { return m_bOutOfRange; }
    CGStyle* GetStyle() const { return m_pStyle; }

private:
    // The drafting of any source, placed by the source's rule.
    void ConvertElements(CConvertSource& source, double scale);
    CPoint Place(CPoint p, double scale);

    int ConvertMeasures(CTplStyle* tpl, double scale);

    CGStyle* m_pStyle;
    CConvertHost* m_pHost;
    CPoint m_ptTemplateOffset;
    int m_bOutOfRange = 0;
};
