// The entry of an oldest-format conversion: head texts, sizes and base size,
// measurement rows, the pieces by the file's content kind, the drafting and
// the fit. Positions take the old offset before they are scaled.
#include "legacy/convert/StyleConverter.h"

#include "legacy/convert/ConvertHost.h"
#include "legacy/convert/OldConvertSource.h"

#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyPiece.h"
#include "legacy/entities/OldHelpers.h"
#include "legacy/pieces/OldPiece.h"
#include "legacy/style/OldSizes.h"
#include "legacy/style/OldStyle.h"
#include "model/elements/GMeasure.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

int CStyleConverter::OldSize(const COldStyle* old, int size) const {
    if (size >= 0 && size < old->GetSizeCount()) return size;
    const int base = old->GetBaseSizeIndex();
    return base >= 0 && base < old->GetSizeCount() ? base : 0;
}

void CStyleConverter::ConvertOldSizes(COldStyle* old) {
    const int base = old->GetBaseSizeIndex();
    const bool hasBase = base >= 0 && base < old->GetSizeCount();
    const std::string group = hasBase ? old->GetSizeAt(base)->GetName() : "";
    // Every size keeps the colour its file gives it, even one an earlier size
    // has: the colour can be changed in the size table.
    for (int i = 0; i < old->GetSizeCount(); ++i) {
        const COldSize* size = old->GetSizeAt(i);
        m_pStyle->InsertSize(i, size->GetName(), GetOldPaletteColor(size->GetColor()), 1, group, i == base ? 1 : 0);
    }
    if (hasBase) m_pStyle->SetBaseSize(base);
}

void CStyleConverter::ConvertOldMeasures(COldStyle* old, double scale) {
    ConvertMeasureRows(
        old->GetMeasureCount(), [old](int k) -> const COldMeasure* { return old->GetMeasureAt(k); },
        [this, old](const COldMeasure* m, int i) {
            const int at = OldSize(old, i);
            return at < m->GetValueCount() ? static_cast<double>(m->GetValue(at)) : 0.0;
        },
        scale);
}

void CStyleConverter::ConvertOldElements(COldStyle* old) {
    COldConvertSource source(old);
    ConvertElements(source, ConversionScale(old->GetScale()));
}

int CStyleConverter::ConvertOldStyle(COldStyle* old, int mode, int x, int y, int listFlag) {
    m_ptOldOffset = CPoint(x, y);
    m_bOldRule = 1;
    m_bOutOfRange = 0;
    m_leftOut.clear();
    m_pStyle->SetOrderNo(old->GetText1());
    m_pStyle->SetStyleName(old->GetText2());
    m_pStyle->SetCustomer(old->GetText3());
    m_pStyle->SetDescription(old->GetText4());
    m_pStyle->SetPictureFile(old->GetText5());
    ConvertOldSizes(old);
    // An early file's pieces convert from their early curves and its
    // drafting is not converted: its container's curves are never read, so
    // their polylines (and the element table) are made only for the others.
    if (mode != 0) COldConvertSource(old).BuildCurvePolylines(old->GetSizeCount());
    const double scale = ConversionScale(old->GetScale());
    ConvertOldMeasures(old, scale);

    // A piece with a value beyond the range is left out by name; the
    // drafting's measures and elements beyond it refuse the file.
    const int draftingOut = m_bOutOfRange;
    std::vector<CGPattern*> converted, far;
    auto add = [&](CGPattern* made) {
        if (!made) return;
        converted.push_back(made);
        if (m_bOutOfRange) far.push_back(made);
    };
    if (mode == 1) {
        while (old->GetPieceCount() > 0) {
            const POSITION first = old->GetFirstPiecePosition();
            POSITION at = first;
            COldPiece* piece = old->GetNextPiece(at);
            m_bOutOfRange = 0;
            if (piece) add(ConvertOldPiece(old, piece));
            old->RemovePieceAt(first);
            delete piece;
        }
        old->Purge();
    } else {
        // The early pieces in chain order, bounded by the chain's count and
        // its end, so a chain the reader got wrong cannot hang the open.
        // The container's piece of an early piece, and the elements its
        // upgrade made, serve only that piece's conversion (its pleats'
        // folds): they go once the piece is converted, so the container
        // shrinks while the style grows instead of both being held whole at
        // the end.
        std::unordered_map<int, POSITION> oldPieces;
        for (POSITION pos = old->GetFirstPiecePosition(); pos;) {
            const POSITION at = pos;
            if (COldPiece* p = old->GetNextPiece(pos)) oldPieces.emplace(p->GetId(), at);
        }
        const auto& pieces = g_EarlyBlock.Pieces();
        COldEarlyPiece* piece = pieces.head;
        for (int k = 0; k < pieces.count && piece; ++k) {
            m_bOutOfRange = 0;
            add(ConvertEarlyPiece(piece));
            if (const auto done = oldPieces.find(piece->identifier); done != oldPieces.end()) {
                old->DeleteConvertedEarlyPiece(done->second);
                oldPieces.erase(done);
            }
            piece = piece->next;
            if (piece == pieces.head) break;
        }
    }
    m_bOutOfRange = draftingOut;
    if (mode != 0) ConvertOldElements(old);
    if (m_bOutOfRange || !LeaveOutFarPieces(converted, far)) return 0;
    if (listFlag) {
        for (CGPattern* piece : converted) m_pHost->AddPieceToList(piece);
        m_pHost->RepaintPieceList();
    }
    m_pHost->RedrawBars();
    m_pHost->FitStyleToView(m_pStyle);
    m_pHost->RepaintView();
    return 1;
}
