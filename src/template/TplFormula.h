// CTplFormula: the size-dependent number of a drafting template: signed terms
// over measurements and dimensions, a constant, a factor, a divisor and an
// offset, rounded to model units. A value type, copied with its owner; the
// engine (model/formula/FormulaEngine.h) is shared with the oldest format.
#pragma once

#include "model/formula/FormulaEngine.h"

#include <string>
#include <vector>

class CTplStyle;
class CTplMeasure;
class CTplDimension;
class CTplElement;

struct CTplFormulaTraits {
    using Style = CTplStyle;
    using Measure = CTplMeasure;
    using Dimension = CTplDimension;
    using Element = CTplElement;
    static Measure* MeasureAt(const Style* s, int index);
    static int MeasureIndex(const Style* s, const Measure* m);
    static Dimension* DimensionAt(const Style* s, int index);
    static int DimensionIndex(const Style* s, const Dimension* d);
    static int BaseSize(const Style* s);
    static int Scale(const Style* s);
    static double MeasureValue(const Measure* m, int size);
    static double DimensionValue(const Dimension* d, int size);
    static std::string MeasureName(const Measure* m);
    static std::string DimensionName(const Dimension* d);
    static int DimensionMeasures(const Dimension* d, const Element* e);
};

using CTplFormulaTerm = TFormulaTerm<CTplFormulaTraits>;
using CTplTermList = std::vector<CTplFormulaTerm>;

class CTplFormula : public TFormula<CTplFormulaTraits> {
public:
    using TFormula::TFormula;
    // A copy of a formula of another style, owned by style (rows taken by
    // their index).
    void CopyFrom(const CTplFormula& source, CTplStyle* style) {
        Reset(style);
        CopyFromOtherStyle(source);
    }
};
