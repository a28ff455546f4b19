// Expansion of the label templates that the grain line shows above and below
// itself.
#include "model/edit/PatternLabels.h"

#include "geometry/LengthUnits.h"
#include "geometry/PointsLines.h"
#include "geometry/TextMeasure.h"
#include "model/CurrentUnits.h"
#include "model/piece/GPattern.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "platform/NumberText.h"
#include "settings/Settings.h"

#include <cctype>
#include <cstdio>
#include <ctime>

namespace {

// Scans a template one character at a time and replaces "&" plus a code letter with a value read
// from the piece, its style, the settings or the clock. The overload without measures wraps the
// piece's own area and perimeter calls in a CLabelMeasures and hands over to the other one, which
// does the scan and asks Expand for each code. A measure is called only when its code occurs, so a
// template without such codes asks for no area or perimeter.
std::string Int(int v) { return std::to_string(v); }

std::string Fabrics(const CGPattern* piece, int size) {
    std::string out;
    for (const CGPieceFabric& f : piece->GetFabrics()) {
        if (!out.empty()) out += " + ";
        // A size outside the fabric's count list, such as -1, counts as 0, so the fabric is still
        // named. Two fabrics A and B with counts 2 and 0 give "A X 2 + B X 0".
        const int count = size >= 0 && size < f.m_counts.GetSize() ? f.m_counts[size] : 0;
        out += f.m_strName + " X " + Int(count);
    }
    return out;
}

std::string SizeNames(const CGStyle* style, int size) {
    if (!style || size < 0 || size >= style->GetSizeCount()) return "";
    // Only the label size gets the joined list; other sizes give their own name. With S, M and L
    // and M not shown, the list reads "S,L".
    if (g_GrainLineAllSizeNames && g_LabelSize != -1 && g_LabelSize == size) {
        std::string out;
        for (int i = 0; i < style->GetSizeCount(); ++i) {
            if (!style->GetSize(i)->IsShown()) continue;
            if (!out.empty()) out += ",";
            out += style->GetSize(i)->GetName();
        }
        return out;
    }
    return style->GetSize(size)->GetName();
}

std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, hence the additions below. Nothing is padded: 5
    // March 2024 gives "2024-3-5".
    localtime_r(&now, &local);
    return Int(local.tm_year + 1900) + "-" + Int(local.tm_mon + 1) + "-" + Int(local.tm_mday);
}

// The expansion of one code letter; false for a letter that is no code.
bool Expand(char code, const CGPattern* piece, int size, const CLabelMeasures& m, std::string* out) {
    const CGStyle* style = piece->GetStyle();
    const int u = style ? style->GetUnitsPerMM() : CGStyle::kDefaultUnitsPerMM;
    // Calling an empty std::function would throw, so an unset measure is tested for first.
    auto measure = [&](const std::function<double(int, int)>& f, int cut) { return f ? f(size, cut) : 0.0; };
    // The cast keeps toupper defined for bytes above 127, which are negative where char is signed.
    switch (std::toupper(static_cast<unsigned char>(code))) {
    case 'A': *out = AreaToText(measure(m.area, 0), u, g_LengthUnit, g_LengthPrecision); return true;
    case 'E': *out = AreaToText(measure(m.area, 1), u, g_LengthUnit, g_LengthPrecision); return true;
    case 'G':
        *out = LengthToTextCurrent(RoundClamp(measure(m.perimeter, 0)), u);
        return true;
    case 'H':
        *out = LengthToTextCurrent(RoundClamp(measure(m.perimeter, 1)), u);
        return true;
    case 'C': *out = piece->m_strDescription; return true;
    case 'D': *out = piece->m_strCode; return true;
    case 'P': *out = piece->m_strName; return true;
    case 'M': *out = Fabrics(piece, size); return true;
    case 'N': *out = Int(piece->GetPieceCount(size)); return true;
    case 'O': *out = style ? style->GetOrderNo() : ""; return true;
    case 'T': *out = style ? style->GetStyleName() : ""; return true;
    case 'U': *out = style ? style->GetCustomer() : ""; return true;
    case 'S': *out = SizeNames(style, size); return true;
    case 'R': *out = Today(); return true;
    case 'X': *out = ShrinkageText(piece->m_dShrinkageX); return true;
    case 'Y': *out = ShrinkageText(piece->m_dShrinkageY); return true;
    default: return false;
    }
}

}  // namespace

std::string ShrinkageText(double shrinkage) {
    return TrimmedFixedText(shrinkage * 100, 4) + "%";
}

std::string ExpandLabelText(const CGPattern* piece, int size, const std::string& text, const CLabelMeasures& m) {
    if (!piece) return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        // The character is consumed here, so it cannot open a code itself: "&&N" comes out
        // unchanged.
        const char code = text[++i];
        std::string value;
        // The value goes straight to the output and is not scanned again, so a piece named "&N"
        // shows exactly that.
        if (Expand(code, piece, size, m, &value)) out += value;
        else {
            out += '&';
            out += code;
        }
    }
    return out;
}

std::string ExpandLabelText(CGPattern* piece, int size, const std::string& text) {
    if (!piece) return text;
    CLabelMeasures m;
    m.area = [piece](int s, int cut) { return piece->GetArea(s, cut); };
    m.perimeter = [piece](int s, int cut) { return piece->GetPerimeter(s, cut); };
    return ExpandLabelText(piece, size, text, m);
}
