/*
 * Answers the shared formula engine's questions about a style, its measures, dimensions and
 * elements by passing each one to the template classes. The bodies stand here because the header
 * only forward-declares those classes.
 */
#include "template/TplFormula.h"

#include "template/TplSizes.h"
#include "template/TplStyle.h"

CTplMeasure* CTplFormulaTraits::MeasureAt(const Style* s, int index) { return s->GetMeasureAt(index); }
int CTplFormulaTraits::MeasureIndex(const Style* s, const Measure* m) { return s->GetMeasureIndex(m); }
CTplDimension* CTplFormulaTraits::DimensionAt(const Style* s, int index) { return s->GetDimensionAt(index); }
int CTplFormulaTraits::DimensionIndex(const Style* s, const Dimension* d) { return s->GetDimensionIndex(d); }
int CTplFormulaTraits::BaseSize(const Style* s) { return s->GetBaseSizeIndex(); }
int CTplFormulaTraits::Scale(const Style* s) { return s->GetScale(); }
double CTplFormulaTraits::MeasureValue(const Measure* m, int size) { return m->GetValue(size); }
// CTplDimension::GetValue returns an int, so the double carries no fraction; a dimension that
// lacks a point or curve it needs counts as 0.
double CTplFormulaTraits::DimensionValue(const Dimension* d, int size) { return d->GetValue(size); }
std::string CTplFormulaTraits::MeasureName(const Measure* m) { return m->GetName(); }
std::string CTplFormulaTraits::DimensionName(const Dimension* d) { return d->GetName(); }
int CTplFormulaTraits::DimensionMeasures(const Dimension* d, const Element* e) { return d->Measures(e); }
