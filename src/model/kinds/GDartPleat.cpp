// Which borders a dart or pleat sits on, and folding it into one of them.
#include "model/kinds/GDartPleat.h"

int GetFoldBorders(const CGPPrimitive* item, CGPCurve** first, CGPCurve** second) {
    *first = *second = nullptr;
    if (const auto* v = dynamic_cast<const CGVDartBase*>(item))
        *first = v->GetBorder();
    else if (const auto* t = dynamic_cast<const CGTaperedDartBase*>(item))
        *first = t->GetBorder();
    else if (const auto* k = dynamic_cast<const CGKnifePleatBase*>(item))
        k->GetBorders(first, second);
    else if (const auto* b = dynamic_cast<const CGBoxPleatBase*>(item))
        b->GetBorders(first, second);
    return *first || *second;
}

void FoldItemIntoBorder(CGPPrimitive* item, int size, CPointList& border) {
    if (auto* dart = dynamic_cast<CGDart*>(item))
        dart->FoldIntoBorder(size, border);
    else if (auto* pleat = dynamic_cast<CGPleat*>(item))
        pleat->FoldIntoBorder(size, border);
}
