// Dialog texts of lengths and numbers.
#include "tooldialogs/DialogText.h"

#include "geometry/LengthUnits.h"
#include "geometry/TextMeasure.h"
#include "model/CurrentUnits.h"
#include "model/file/StoredForm.h"
#include "platform/NumberText.h"
#include "settings/ViewSettings.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

std::string DialogLengthText(int length) {
    std::string text = LengthToTextCurrent(length);
    TrimTrailingZeros(text);
    return text;
}

int DialogTextLength(const std::string& text) {
    return TextToLengthCurrent(text);
}

std::string DialogNumberText(double value, int decimals) {
    return TrimmedFixedText(std::isfinite(value) ? value : 0.0, decimals);
}

namespace {

// A decimal number after blanks and an optional '+'; with whole, nothing but
// blanks may follow it. 0 for text that is no finite number.
double ReadDialogNumber(const std::string& text, bool whole) {
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return 0.0;
    std::size_t from = start;
    if (text[from] == '+') ++from;
    double value = 0.0;
    const char* last = text.data() + (whole ? text.find_last_not_of(" \t") + 1 : text.size());
    const auto result = std::from_chars(text.data() + from, last, value);
    return result.ec == std::errc() && (!whole || result.ptr == last) && std::isfinite(value) ? value : 0.0;
}

}  // namespace

double DialogTextNumber(const std::string& text) { return ReadDialogNumber(text, false); }

double StrictTextNumber(const std::string& text) { return ReadDialogNumber(text, true); }

int StrictTextLength(const std::string& text) {
    // Inch fractions ("3 1/2") are read by the unit's own rules.
    if (g_LengthUnit != kUnitInchFraction && StrictTextNumber(text) == 0.0) return 0;
    return TextToLengthCurrent(text);
}

int TypedLengthOrZero(const std::string& text) {
    const int v = TextToLengthCurrent(text);
    return v > kModelValueLimit || v < -kModelValueLimit ? 0 : v;
}

int TypedSizeOr(const std::string& text, int before) {
    const int v = std::abs(TextToLengthCurrent(text));
    return v > kModelValueLimit ? before : v;
}
