// The entry of a template conversion, the scale and placement rule and the
// range every converted value is checked against.
#include "legacy/convert/StyleConverter.h"

#include "legacy/convert/ConvertHost.h"
#include "legacy/convert/ConvertMessages.h"
#include "legacy/convert/TplConvertSource.h"

#include "geometry/Palette.h"
#include "model/elements/GMeasure.h"
#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"
#include "model/file/StoredForm.h"
#include "model/piece/GPattern.h"
#include "platform/ResourceStrings.h"

#include <algorithm>
#include "platform/Rounding.h"
#include "template/TplSizes.h"
#include "template/TplStyle.h"
#include "template/pieces/TplPiece.h"

#include <cmath>

namespace {
CConvertHost g_noConvertHost;
}

CStyleConverter::CStyleConverter(CGStyle* style, CConvertHost* host)
    : m_pStyle(style), m_pHost(host ? host : &g_noConvertHost) {}

double CStyleConverter::ConversionScale(int sourceScale) const {
    // A source without a scale (a damaged file) converts one to one.
    if (sourceScale <= 0) return 1.0;
    return static_cast<double>(m_pStyle->GetUnitsPerMM()) / static_cast<double>(sourceScale);
}

int CStyleConverter::Scaled(double v) {
    if (!(v <= kModelValueLimit && v >= -kModelValueLimit)) m_bOutOfRange = 1;
    return RoundClamp(v);
}

void CStyleConverter::NoteLeftOut(const CGPattern* piece, ELeftOut what) {
    // A piece's items are converted together, so its row is the last one.
    if (m_leftOut.empty() || m_leftOut.back().piece != piece) {
        CLeftOutPiece row;
        row.piece = piece;
        // Taken now: the piece is the style's newest, its texts set first.
        row.name = piece ? piece->m_strName : std::string();
        row.number = m_pStyle->GetPatternCount();
        m_leftOut.push_back(row);
    }
    ++m_leftOut.back().counts[what];
}

bool CStyleConverter::LeftOutWarning(CReadResult* result) const {
    if (m_leftOut.empty()) return false;
    static const UINT kTexts[kLeftKinds] = {IDS_CONVERT_LEFT_DART_OFF_BORDER, IDS_CONVERT_LEFT_DART_NO_REFERENCE,
                                            IDS_CONVERT_LEFT_NOTCH, IDS_CONVERT_LEFT_PAST_RANGE};
    std::string lines;
    for (const CLeftOutPiece& row : m_leftOut) {
        std::string counts;
        for (int k = 0; k < kLeftKinds; ++k)
            if (row.counts[k] > 0) {
                const std::string count = FormatResString(kTexts[k], {std::to_string(row.counts[k])});
                counts = counts.empty() ? count : FormatResString(IDS_CONVERT_LEFT_OUT_AND, {counts, count});
            }
        // A piece without a name goes by its place in the piece list.
        const std::string line =
            row.name.empty() ? FormatResString(IDS_CONVERT_LEFT_OUT_NUMBER, {std::to_string(row.number), counts})
                             : FormatResString(IDS_CONVERT_LEFT_OUT_PIECE, {row.name, counts});
        lines += (lines.empty() ? "" : "\r\n") + line;
    }
    result->messageId = IDS_CONVERT_LEFT_OUT;
    result->args.clear();
    result->detail = lines;
    return true;
}

bool CStyleConverter::LeaveOutFarPieces(std::vector<CGPattern*>& converted, const std::vector<CGPattern*>& far) {
    const bool madeAny = !converted.empty();
    std::vector<CGPattern*> gone = far;
    // Only this conversion's pieces: a template placed into an open style
    // leaves that style's own pieces alone.
    for (CGPattern* piece : PiecesPastSaveRange(*m_pStyle))
        if (std::find(converted.begin(), converted.end(), piece) != converted.end() &&
            std::find(gone.begin(), gone.end(), piece) == gone.end())
            gone.push_back(piece);
    for (CGPattern* piece : gone) {
        int number = 1;
        for (POSITION pos = m_pStyle->GetFirstPatternPosition(); pos && m_pStyle->GetNextPattern(pos) != piece;)
            ++number;
        // The piece may already have a row for an item it left out.
        auto row = std::find_if(m_leftOut.begin(), m_leftOut.end(),
                                [piece](const CLeftOutPiece& r) { return r.piece == piece; });
        if (row == m_leftOut.end()) {
            CLeftOutPiece fresh;
            fresh.piece = piece;
            fresh.name = piece->m_strName;
            fresh.number = number;
            row = m_leftOut.insert(m_leftOut.end(), fresh);
        }
        ++row->counts[kLeftPastRange];
        // The row keeps its name and number, not the deleted piece.
        row->piece = nullptr;
        converted.erase(std::remove(converted.begin(), converted.end(), piece), converted.end());
        m_pStyle->DeletePattern(piece);
    }
    return !madeAny || !converted.empty();
}

CPoint CStyleConverter::PlaceTemplate(CPoint p, double scale, int offsetX, int offsetY) {
    const double x = static_cast<double>(Scaled(p.x * scale)) + offsetX;
    const double y = static_cast<double>(Scaled(p.y * scale)) + offsetY;
    return {Scaled(x), Scaled(y)};
}

CPoint CStyleConverter::PlaceOld(CPoint p, double scale) {
    // The sum is taken in doubles: a damaged file's positions may lie anywhere.
    const double x = (static_cast<double>(p.x) + m_ptOldOffset.x) * scale;
    const double y = (static_cast<double>(p.y) + m_ptOldOffset.y) * scale;
    return {Scaled(x), Scaled(y)};
}

CPoint CStyleConverter::Place(CPoint p, double scale) {
    if (m_bOldRule) return PlaceOld(p, scale);
    return PlaceTemplate(p, scale, m_ptTemplateOffset.x, m_ptTemplateOffset.y);
}

int CStyleConverter::ConvertMeasures(CTplStyle* tpl, double scale) {
    CTplConvertSource sizes(tpl);
    ConvertMeasureRows(
        tpl->GetMeasureCount(),
        [tpl](int k) -> const CTplMeasure* { return tpl->GetMeasureAt(k); },
        [&sizes](const CTplMeasure* m, int i) {
            const int at = sizes.SourceSize(i);
            return at < m->GetValueCount() ? m->GetValue(at) : 0.0;
        },
        scale);
    return 1;
}

int CStyleConverter::ConvertTemplateIntoNewStyle(CTplStyle* tpl) {
    m_pStyle->SetOrderNo(tpl->GetText1());
    m_pStyle->SetStyleName(tpl->GetText2());
    m_pStyle->SetCustomer(tpl->GetText3());
    m_pStyle->SetDescription(tpl->GetText4());
    m_pStyle->SetPictureFile(tpl->GetText5());
    const int base = tpl->GetBaseSizeIndex();
    const bool hasBase = base >= 0 && base < tpl->GetSizeCount();
    const std::string group = hasBase ? tpl->GetSizeAt(base)->GetName() : "";
    for (int i = 0; i < tpl->GetSizeCount(); ++i) {
        const CTplSize* size = tpl->GetSizeAt(i);
        m_pStyle->InsertSize(i, size->GetName(), GetPaletteColor(size->GetColor()), 1, group, i == base ? 1 : 0);
    }
    if (hasBase) m_pStyle->SetBaseSize(base);
    if (!ConvertTemplate(tpl, 0, 0, 0)) return 0;
    // The style as its saved file reads back: hidden drafting that nothing
    // shown stands on goes, as every read of a design file drops it.
    m_pStyle->CleanUpAfterLoad();
    return 1;
}

int CStyleConverter::ConvertTemplate(CTplStyle* tpl, int x, int y, int listFlag) {
    m_ptTemplateOffset = CPoint(x, y);
    m_bOldRule = 0;
    m_bOutOfRange = 0;
    m_leftOut.clear();
    CTplConvertSource source(tpl);
    source.BuildCurvePolylines(m_pStyle->GetSizeCount());
    const double scale = ConversionScale(tpl->GetScale());
    ConvertMeasures(tpl, scale);

    // A piece with a value beyond the range is left out by name; the
    // drafting's measures and elements beyond it refuse the file.
    const int draftingOut = m_bOutOfRange;
    std::vector<CGPattern*> converted, far;
    while (tpl->GetPieceCount() > 0) {
        CTplPiece* piece = tpl->GetPieceAt(0);
        m_bOutOfRange = 0;
        if (CGPattern* made = piece ? ConvertTemplatePiece(tpl, piece) : nullptr) {
            converted.push_back(made);
            if (m_bOutOfRange) far.push_back(made);
        }
        delete tpl->RemovePieceAt(0);
    }
    m_bOutOfRange = draftingOut;
    tpl->AfterLoad();
    ConvertElements(source, scale);
    // A refused conversion is thrown away or undone by the caller: nothing
    // is fitted to or shown of what lies beyond the range.
    if (m_bOutOfRange || !LeaveOutFarPieces(converted, far)) return 0;

    m_pHost->RedrawBars();
    m_pHost->FitStyleToView(m_pStyle);
    for (CGPattern* piece : converted) {
        piece->SetPlacement(0, m_pStyle->GetViewOrigin(), CPoint(0, 0), 0.0);
        if (listFlag) m_pHost->AddPieceToList(piece);
    }
    if (listFlag) m_pHost->RepaintPieceList();
    m_pHost->RepaintView();
    return 1;
}

int CStyleConverter::GetStyleSizeCount() const { return m_pStyle->GetSizeCount(); }

bool CStyleConverter::HasMeasure(const std::string& name) const {
    int index = -1;
    return m_pStyle->FindMeasure(name, &index) != nullptr;
}

CGMeasure* CStyleConverter::AddMeasure(const std::string& name) { return m_pStyle->AddMeasure(name); }

void CStyleConverter::SetMeasureValue(CGMeasure* row, int size, int value) { row->SetValue(size, value); }
