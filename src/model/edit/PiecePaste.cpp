/*
 * Reconciles the size tables of two styles and then copies pieces across. Either an empty one-size
 * target takes over the source's whole table, or the tables are compared and the source is aligned
 * to the target. The aligning works outwards from the base size, so that both styles end with the
 * base at the same index. AddPastedPiece compares no sizes itself and measures its copy over the
 * target's size count, so the tables have to be settled before it runs.
 */
#include "model/edit/PiecePaste.h"

#include "model/edit/PieceShadows.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"

namespace {

void InsertSizeLike(CGStyle* style, int index, const CGSize& like) {
    style->InsertSize(index, like.GetName(), like.GetColor(), like.IsShown(), like.GetGroupName(), like.IsGroupBase());
}

}  // namespace

bool TakesOverSizeTable(const CGStyle& target) {
    return target.GetSizeCount() == 1 && target.GetPatternListCount() == 0;
}

// The target's one size is rewritten as the source's base, then the others are inserted around it.
// With five source sizes and base 2, inserting at 0 and 1 pushes the existing size to index 2, and
// 3 and 4 follow behind it. The base index is set last, when that index exists.
void TakeOverSizeTable(CGStyle* target, const CGStyle& source) {
    const int base = source.GetBaseSizeIndex();
    const int count = source.GetSizeCount();
    if (count <= 0 || base < 0 || base >= count || target->GetSizeCount() != 1) return;
    const CGSize& from = *source.GetSize(base);
    CGSize* only = target->GetSize(0);
    only->SetName(from.GetName());
    only->SetColor(from.GetColor());
    only->SetShown(from.IsShown());
    only->SetGroupName(from.GetGroupName());
    only->SetGroupBase(from.IsGroupBase());
    for (int i = 0; i < base; ++i) InsertSizeLike(target, i, *source.GetSize(i));
    for (int i = base + 1; i < count; ++i) InsertSizeLike(target, i, *source.GetSize(i));
    target->SetBaseSize(base);
}

// Reports the first difference found. Names are compared only after the counts agree, so index i
// is valid in both styles.
EPasteQuestion ComparePasteSizes(const CGStyle& target, const CGStyle& source) {
    const int nD = target.GetSizeCount(), nP = source.GetSizeCount();
    if (nP != nD) return EPasteQuestion::kSizeCount;
    if (source.GetBaseSizeIndex() != target.GetBaseSizeIndex()) return EPasteQuestion::kBasePosition;
    for (int i = 0; i < nD; ++i)
        if (source.GetSize(i)->GetName() != target.GetSize(i)->GetName()) return EPasteQuestion::kSizeNames;
    return EPasteQuestion::kNone;
}

// Sizes the source keeps also keep their own names and colours. Example: target of 5 with base 2,
// source of 4 with base 3: one size goes from the front, the base now sits at 2, and target sizes
// 3 and 4 are appended.
void AlignPasteSizes(CGStyle* source, const CGStyle& target) {
    const int bD = target.GetBaseSizeIndex();
    const int bP = source->GetBaseSizeIndex();
    // The loop counts from the base index read beforehand, so it removes bP - bD sizes, but leaves
    // at least one.
    for (int i = bD; i < bP && source->GetSizeCount() > 1; ++i) source->RemoveSize(0);
    for (int i = 0; i < bD - bP && i < target.GetSizeCount(); ++i) InsertSizeLike(source, i, *target.GetSize(i));
    if (bD < source->GetSizeCount()) source->SetBaseSize(bD);
    const int nD = target.GetSizeCount();
    for (int i = source->GetSizeCount(); i < nD; ++i) InsertSizeLike(source, i, *target.GetSize(i));
    while (source->GetSizeCount() > nD && source->GetSizeCount() > 1) source->RemoveSize(nD);
}

CGPattern* AddPastedPiece(CGStyle* target, CGPattern* piece) {
    CGPattern* copy = DeepCopyPiece(target, piece);
    // Only the target's links name its pieces; a pasted piece comes alone.
    copy->SetShadowLink(0, nullptr);
    copy->SetShadowShown(0);
    copy->SetShadowLinkIndex(-1);
    copy->MarkChanged(-1);
    CRect bounds;
    for (int s = 0; s < target->GetSizeCount(); ++s) {
        const CRect size = copy->GetSizeBounds(s);
        if (s == 0) bounds = size;
        else bounds.UnionRect(bounds, size);
    }
    int shown = 0;
    CPoint offset, centre;
    double angle = 0.0;
    copy->GetPlacement(&shown, &offset, &centre, &angle);
    // At 10 units per mm, bounds 4000 units wide move the copy by 4000 + 50 = 4050 units.
    offset.x -= bounds.Width() + 5 * target->GetUnitsPerMM();
    copy->SetPlacement(shown, offset, centre, angle);
    target->AddPattern(copy);
    return copy;
}
