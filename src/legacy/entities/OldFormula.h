// COldFormula: the size-dependent number of the oldest format, held by value
// in the elements that use it: signed terms over the style's measurement rows
// and dimensions, a constant, a factor, a divisor and an offset. The engine is
// the drafting templates' (model/formula/FormulaEngine.h); a stored constant
// 0x31323334 reads as 0, a term count is bounded by the bytes left.
#pragma once

#include "model/formula/FormulaEngine.h"

#include <string>
#include <vector>

class COldStyle;
class COldMeasure;
class COldDimension;
class COldElement;

struct COldFormulaTraits {
    using Style = COldStyle;
    using Measure = COldMeasure;
    using Dimension = COldDimension;
    using Element = COldElement;
    static Measure* MeasureAt(const Style* s, int index);
    static int MeasureIndex(const Style* s, const Measure* m);
    static Dimension* DimensionAt(const Style* s, int index);
    static int DimensionIndex(const Style* s, const Dimension* d);
    static int BaseSize(const Style* s);
    static int Scale(const Style* s);
    // A size outside the row's values counts 0.
    static double MeasureValue(const Measure* m, int size);
    static double DimensionValue(const Dimension* d, int size);
    static std::string MeasureName(const Measure* m);
    static std::string DimensionName(const Dimension* d);
    static int DimensionMeasures(const Dimension* d, const Element* e);
};

using COldFormulaTerm = TFormulaTerm<COldFormulaTraits>;
using COldTermList = std::vector<COldFormulaTerm>;

class COldFormula : public TFormula<COldFormulaTraits> {
public:
    using TFormula::TFormula;
    // A copy of the formula, owned by the style (rows taken by their index).
    void CopyFrom(const COldFormula& source, COldStyle* style) {
        SetStyle(style);
        SetAll(style, {}, 0, 1.0, 1.0, 0);
        CopyFromOtherStyle(source);
    }
};
