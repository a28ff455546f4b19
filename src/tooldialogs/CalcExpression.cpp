/*
 * Works in two passes: the tokenizer turns the text into a flat list of numbers, operators and
 * parentheses, and the parser reduces that list on a stack by comparing ranks. Names and inch
 * fractions become plain numbers in the first pass, so the parser knows nothing of units or
 * styles. Both passes stop at the first thing they can't accept, and the caller's value is written
 * only at the very end, so it keeps its old content on failure. The backspace helper stands apart
 * from this and works on bytes alone.
 */
#include "tooldialogs/CalcExpression.h"

#include "geometry/LengthUnits.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Bytes above 127 are parts of multi-byte UTF-8 characters. The cast matters: where char is signed
// they would compare as negative.
bool IsWide(char c) { return static_cast<unsigned char>(c) > 127; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

int OperatorKind(char c) {
    switch (c) {
    case '+': return CALC_PLUS;
    case '-': return CALC_MINUS;
    case '*': return CALC_TIMES;
    case '/': return CALC_DIVIDE;
    case '(': return CALC_OPEN;
    case ')': return CALC_CLOSE;
    default: return CALC_NONE;
    }
}

std::size_t SkipDigits(const std::string& text, std::size_t i) {
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i;
}

// Ranks of the operator-precedence table.
int StackRank(int kind) {
    // A stacked operator ranks above an equal one arriving, which groups from the left: in 8-3-2
    // the first minus (5) beats the second (3), so 8-3 gives 5 first, then 5-2 gives 3.
    switch (kind) {
    case CALC_PLUS:
    case CALC_MINUS: return 5;
    case CALC_TIMES:
    case CALC_DIVIDE: return 9;
    case CALC_OPEN: return 2;
    default: return 0;
    }
}
int IncomingRank(int kind) {
    switch (kind) {
    case CALC_PLUS:
    case CALC_MINUS: return 3;
    case CALC_TIMES:
    case CALC_DIVIDE: return 7;
    case CALC_OPEN: return 11;
    // Lower than the four stacked arithmetic operators, so everything pending inside a group is
    // reduced before the closing parenthesis meets its opening one, also at 2.
    case CALC_CLOSE: return 2;
    default: return 0;
    }
}

bool Apply(int kind, double a, double b, double* out) {
    switch (kind) {
    case CALC_PLUS: *out = a + b; break;
    case CALC_MINUS: *out = a - b; break;
    case CALC_TIMES: *out = a * b; break;
    case CALC_DIVIDE:
        if (b == 0.0) return false;
        *out = a / b;
        break;
    default: return false;
    }
    // A result that overflowed to infinity fails here, before a later step can calculate with it.
    return std::isfinite(*out);
}

}  // namespace

bool TokenizeCalcExpression(const std::string& expression, const CCalcContext& context, std::vector<CCalcToken>* out) {
    out->clear();
    const std::size_t first = expression.find_first_not_of(" \t\r\n");
    // Blank text succeeds with no tokens; the parser is what refuses it, because its parentheses
    // then enclose no number.
    if (first == std::string::npos) return true;
    const std::size_t last = expression.find_last_not_of(" \t\r\n");
    const std::string text = expression.substr(first, last - first + 1);
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // A point starts a number only with a digit behind it, as in .5; a lone point falls
        // through to the operators and is refused.
        if (IsDigit(c) || (c == '.' && i + 1 < text.size() && IsDigit(text[i + 1]))) {
            const std::size_t start = i;
            i = SkipDigits(text, i);
            if (i < text.size() && text[i] == '.') {
                i = SkipDigits(text, i + 1);
            } else if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
                // Whole inches, the mark, numerator, slash and denominator.
                if (context.m_nUnit != kUnitInchFraction) return false;
                const std::size_t numerator = i + 1;
                const std::size_t slash = SkipDigits(text, numerator);
                if (slash == numerator || slash >= text.size() || text[slash] != '/') return false;
                const std::size_t end = SkipDigits(text, slash + 1);
                if (end == slash + 1) return false;
                // A zero denominator is refused before the fraction is converted.
                if (ReadLeadingNumber(text.substr(slash + 1, end - slash - 1)) == 0.0) return false;
                // Read straight to inches: a detour through model units would
                // round 5"3/8 to the nearest hundredth of a millimetre.
                out->emplace_back(ParseInchText(text.substr(start, end - start), context.m_nFractionOption,
                                                context.m_nDefaultDenominator));
                i = end;
                continue;
            }
            out->emplace_back(ReadLeadingNumber(text.substr(start, i - start)));
            continue;
        }
        // A name may contain digits and blanks but not start with them: "Hip 2+1" gives the name
        // "Hip 2", a plus and 1. Blanks left before an operator are trimmed off before the lookup.
        if (IsLetter(c) || IsWide(c)) {
            const std::size_t start = i;
            while (i < text.size() && (IsLetter(text[i]) || IsDigit(text[i]) || IsBlank(text[i]) || IsWide(text[i]))) ++i;
            std::string name = text.substr(start, i - start);
            name.erase(name.find_last_not_of(" \t\r\n") + 1);
            double value = 0.0;
            if (!context.m_lookup || !context.m_lookup(name, &value) || !std::isfinite(value)) return false;
            out->emplace_back(value);
            continue;
        }
        const int kind = OperatorKind(c);
        if (kind == CALC_NONE) return false;
        out->emplace_back(kind);
        ++i;
    }
    return true;
}

bool ParseCalcTokens(const std::vector<CCalcToken>& tokens, double* value) {
    std::vector<CCalcToken> input;
    input.reserve(tokens.size() + 2);
    // The added outer pair spares a special case for the end of input, since its closing
    // parenthesis forces the last reductions. In 2+3*4 the stacked + (5) is below the arriving *
    // (7) and waits; the closing parenthesis then reduces 3*4 to 12 and 2+12 to 14.
    input.emplace_back(CALC_OPEN);
    input.insert(input.end(), tokens.begin(), tokens.end());
    input.emplace_back(CALC_CLOSE);
    std::vector<CCalcToken> stack{input.front()};
    std::size_t next = 1;
    while (next < input.size()) {
        const CCalcToken& token = input[next];
        if (token.m_nKind == CALC_NUMBER) {
            stack.push_back(token);
            ++next;
            continue;
        }
        if (token.m_nKind == CALC_NONE) return false;
        // The topmost operator and the numbers above it.
        std::size_t numbers = 0;
        std::size_t at = stack.size();
        while (at > 0 && stack[at - 1].m_nKind == CALC_NUMBER) {
            --at;
            ++numbers;
        }
        // No operator is left once the outer parenthesis has been closed too early, as in 1)+(2.
        if (at == 0) return false;
        const std::size_t op = at - 1;
        const int stackKind = stack[op].m_nKind;
        const int stackRank = StackRank(stackKind), incomingRank = IncomingRank(token.m_nKind);
        if (stackRank < incomingRank) {
            const bool sign = numbers == 0 && stackKind == CALC_OPEN &&
                              (token.m_nKind == CALC_OPEN || token.m_nKind == CALC_PLUS || token.m_nKind == CALC_MINUS);
            if (numbers != 1 && !sign) return false;
            stack.push_back(token);
            ++next;
        } else if (stackRank == incomingRank) {
            // Exactly one number must remain inside, so () fails. Erasing the opening parenthesis
            // leaves that number as an operand of whatever lies below.
            if (stackKind != CALC_OPEN || token.m_nKind != CALC_CLOSE || numbers != 1) return false;
            stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(op));
            ++next;
        } else {
            // A reduction does not advance next: the same token is compared again with the
            // operator now on top, until it can be pushed or closes its group.
            if (numbers != 1 || op == 0) return false;
            const CCalcToken below = stack[op - 1];
            const double top = stack.back().m_dValue;
            double result = 0.0;
            if (below.m_nKind == CALC_NUMBER) {
                if (!Apply(stackKind, below.m_dValue, top, &result)) return false;
                stack.resize(op - 1);
            } else if (below.m_nKind == CALC_OPEN && (stackKind == CALC_PLUS || stackKind == CALC_MINUS)) {
                // A sign has the opening parenthesis below it instead of a left operand. For -3+5
                // the stack "( - 3" becomes "( -3", and the plus is then compared afresh.
                result = stackKind == CALC_MINUS ? -top : top;
                stack.resize(op);
            } else {
                return false;
            }
            stack.emplace_back(result);
        }
    }
    // An unclosed parenthesis shows up here: (1 uses the added closing one for itself and leaves
    // two entries on the stack.
    if (stack.size() != 1 || stack.front().m_nKind != CALC_NUMBER || !std::isfinite(stack.front().m_dValue))
        return false;
    *value = stack.front().m_dValue;
    return true;
}

bool EvaluateCalcExpression(const std::string& expression, const CCalcContext& context, double* value) {
    std::vector<CCalcToken> tokens;
    return TokenizeCalcExpression(expression, context, &tokens) && ParseCalcTokens(tokens, value);
}

// The ends may come in either order and outside the text. For a caret at 4 behind a one-byte and a
// three-byte character, start steps from 3 over two continuation bytes to 1, so the whole second
// character goes and the caret becomes 1. At caret 0 without a selection nothing changes.
std::string CalcBackspace(const std::string& text, int selectionStart, int selectionEnd, int* caret) {
    const int size = static_cast<int>(text.size());
    int start = std::clamp(std::min(selectionStart, selectionEnd), 0, size);
    const int end = std::clamp(std::max(selectionStart, selectionEnd), 0, size);
    if (start == end && start > 0) {
        // Back over continuation bytes to the lead byte of the character.
        --start;
        while (start > 0 && (static_cast<unsigned char>(text[static_cast<std::size_t>(start)]) & 0xC0) == 0x80) --start;
    }
    *caret = start;
    return text.substr(0, static_cast<std::size_t>(start)) + text.substr(static_cast<std::size_t>(end));
}
