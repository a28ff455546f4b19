// CTplPointFormulas: the base of the point constructions that hold formulas
// (circle radii, polar distances) and distance or angle labels. It carries
// the formula notifications, the dimension registration and the labels'
// common behaviour over the lists the construction names.
#pragma once

#include "template/elements/TplLabel.h"
#include "template/points/TplPointRefs.h"

#include <initializer_list>
#include <string>
#include <vector>

// The angle as the angle labels read it: drafting counts angles the other
// way round. The polar points read 0 as "0"; the points on lines and curves
// at an angle keep the sign of the negated zero ("-0").
std::string NegatedAngleText(double degrees, int signedZero = 0);

// A formula followed by its label, as the distance records keep them, and
// the two taken over from a point of another style.
void StoreFormulaWithLabel(CArchive& ar, const CTplFormula& formula, const CTplLabel& label);
void CopyFormulaWithLabel(CTplStyle* style, CTplFormula& formula, CTplLabel& label, const CTplFormula& fromFormula,
                          const CTplLabel& fromLabel);

class CTplPointFormulas : public CTplPointConstruction {
public:
    using CTplPointConstruction::CTplPointConstruction;

    void ReplaceDimension(CTplDimension* oldDimension, CTplDimension* newDimension) override;
    void ReplaceMeasure(CTplMeasure* oldMeasure, CTplMeasure* newMeasure) override;
    void SetStyle(CTplStyle* style) override;
    int FreezeMeasure(CTplMeasure* m, int propagate) override;
    int MeasureChanged(CTplMeasure* m, int propagate) override;
    int FreezeDimension(CTplDimension* d, int propagate) override;
    int DimensionChanged(CTplDimension* d, int propagate) override;
    void RegisterWithDimensions() override;
    CRect GetLabelBounds() override;
    int AreLabelsShown() const override;
    int HitTestAtBase(int x, int y, double tolerance, double* distance) override;
    void OnBaseChanged() override;
    // On a label's text, or near its lines: the first label that answers.
    int HitTestLabel(int x, int y, CTplLabel** label) override;
    int HitTestLabelNear(int x, int y, double tolerance, CTplLabel** label, double* distance) override;
    void DrawLabels(CDC* dc, const CViewTransform& view) override;
    void PlotLabels(CPlotJob* job, const CViewTransform& view) override;

protected:
    virtual std::vector<CTplFormula*> Formulas() = 0;
    std::vector<const CTplFormula*> Formulas() const;
    virtual std::vector<CTplLabel*> Labels() { return {}; }
    // Labels show when asked and both this point and its reference are shown.
    int LabelsMayShow(int show, const CTplPoint* reference) const;
    int DirectlyDependsOn(const CTplElement* e) const override;
};
