// The AAMA/ASTM line writer.
#include "exchange/ASTMWriter.h"

#include "platform/NumberText.h"
#include "platform/Text.h"

#include <charconv>
#include <system_error>

CASTMUnits::CASTMUnits(int unitsPerMM, bool inch) : m_bInch(inch) {
    // With 40 units per mm the divisor is 40, or 40 * 25.4 = 1016 for inches, so a model length of
    // 1016 becomes 25.4 or 1.
    m_dDivisor = inch ? unitsPerMM * 25.4 : static_cast<double>(unitsPerMM);
    // A unit count of zero or below falls back to 1, so the conversions never divide by zero or
    // flip their sign.
    if (!(m_dDivisor > 0.0)) m_dDivisor = 1.0;
}

namespace {

// Group codes of the entities, as the format writes them.
constexpr std::string_view kCode0 = "  0";
constexpr std::string_view kLayer = "  8";
constexpr std::string_view kX = " 10";
constexpr std::string_view kY = " 20";

}  // namespace

std::string FormatFixed4(double value) { return FixedText(value, 4); }

std::string FormatFixed2(double value, int width) { return FixedText(value, 2, width); }

std::string FileText(std::string_view utf8, bool sevenBit) {
    std::string bytes = Utf8ToGbk(utf8);
    for (char& c : bytes) {
        auto b = static_cast<unsigned char>(c);
        // This has to come before the test for control bytes: 0x8A turns into 0x0A here, and left
        // as a line feed it would break the value in two and shift every pair after it.
        if (sevenBit && b > 127) b = static_cast<unsigned char>(b - 128);
        if (b < 32) b = ' ';
        c = static_cast<char>(b);
    }
    return bytes;
}

std::string FileTextCut(std::string_view utf8, bool sevenBit, std::size_t maxBytes) {
    // The cut is made before the conversion because bytes cut afterwards could end in half a
    // character. The 7-bit step replaces byte for byte and adds no length.
    return FileText(TruncateForGbk(utf8, maxBytes), sevenBit);
}

std::string FileSizeName(std::string_view utf8) {
    std::string name(utf8);
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
}

void CASTMWriter::Line(std::string_view bytes) {
    m_pOut->append(bytes);
    m_pOut->append("\r\n");
}

void CASTMWriter::Pair(std::string_view code, std::string_view value) {
    // Readers tell codes from values only by their alternation, so a value must not hold a line
    // break, and an empty one still takes its line.
    Line(code);
    Line(value);
}

void CASTMWriter::BeginSection(std::string_view name) {
    Pair(kCode0, "SECTION");
    Pair("  2", name);
}

void CASTMWriter::EndSection() { Pair(kCode0, "ENDSEC"); }

void CASTMWriter::Point(int layer, CFilePoint p) {
    Pair(kCode0, "POINT");
    Int(kLayer, layer);
    Real(kX, p.x);
    Real(kY, p.y);
}

void CASTMWriter::NotchPoint(int layer, CFilePoint p, float depth, float width, double degrees) {
    Point(layer, p);
    // These groups belong to the POINT just begun, so they must follow before anything writes the
    // next group 0.
    Real(" 30", depth);
    if (layer != 4) Real(" 39", width);
    // Real would round the angle to single precision first, so it is formatted directly.
    Pair(" 50", FormatFixed4(degrees));
}

void CASTMWriter::HolePoint(int layer, CFilePoint p, float diameter) {
    Point(layer, p);
    Real(" 30", diameter);
}

void CASTMWriter::LineEntity(int layer, CFilePoint a, CFilePoint b) {
    Pair(kCode0, "LINE");
    Int(kLayer, layer);
    Real(kX, a.x);
    Real(kY, a.y);
    Real(" 11", b.x);
    Real(" 21", b.y);
}

void CASTMWriter::Polyline(int layer, const CFilePoint* points, std::size_t count, bool closed) {
    Pair(kCode0, "POLYLINE");
    Int(kLayer, layer);
    Pair(" 66", "1");
    Pair(" 70", closed ? "1" : "0");
    auto vertex = [&](CFilePoint p) {
        Pair(kCode0, "VERTEX");
        Int(kLayer, layer);
        Real(kX, p.x);
        Real(kY, p.y);
    };
    for (std::size_t i = 0; i < count; ++i) vertex(points[i]);
    // The comparison is exact. Four different corners give five vertices, and five points that
    // already end on the first also give five. The test of count guards points[count - 1] when
    // there are no points.
    if (closed && count > 0 && (points[count - 1].x != points[0].x || points[count - 1].y != points[0].y))
        vertex(points[0]);
    Pair(kCode0, "SEQEND");
}

void CASTMWriter::TextEntity(int layer, CFilePoint p, float height, std::string_view fileText, bool modelForm,
                             double degrees) {
    Pair(kCode0, "TEXT");
    Int(kLayer, layer);
    Real(kX, p.x);
    Real(kY, p.y);
    Real(" 40", height);
    Pair(modelForm ? "  50" : " 50", FormatFixed4(degrees));
    Pair("  1", fileText);
    Pair("  7", "STANDARD");
}

std::size_t CASTMWriter::RuleText(int layer, CFilePoint p, float height, int rule) {
    Pair(kCode0, "TEXT");
    Int(kLayer, layer);
    Real(kX, p.x);
    Real(kY, p.y);
    Real(" 40", height);
    const std::string number = std::to_string(rule);
    Pair("  1", "# " + number);
    // The value line has just been written, so the digits end 2 bytes (CR LF) before the end of
    // the output. For rule 12 the offset points at the "1" of "# 12". Taken after the next Pair it
    // would be wrong, and it holds only while the bytes before it keep their length.
    const std::size_t digits = m_pOut->size() - 2 - number.size();
    Pair("  7", "STANDARD");
    return digits;
}

void CASTMWriter::NotchLink(CFilePoint from, CFilePoint to, float height, int notchLayer) {
    Pair(kCode0, "ATTDEF");
    Pair(kLayer, "1");
    Real(kX, from.x);
    Real(kY, from.y);
    Real(" 11", to.x);
    Real(" 21", to.y);
    Real(" 40", height);
    Pair("  1", "Link:" + std::to_string(notchLayer));
    Pair("  2", "Dependency");
    Pair("  3", "");
    Pair("  70", "2");
    Pair("  72", "3");
}

void CASTMWriter::Insert(std::string_view blockName, CFilePoint p) {
    Pair(kCode0, "INSERT");
    Pair(kLayer, "1");
    Pair("  2", blockName);
    Real(kX, p.x);
    Real(kY, p.y);
}

std::string BlockNameCharacters(std::string_view text) {
    std::string name(text);
    constexpr std::string_view kRefused = "<>/\\\":;?*|,=`";
    for (char& c : name)
        if (kRefused.find(c) != std::string_view::npos) c = '_';
    return name;
}

// Each call takes a new name, so the same text passed twice gives two results: call it once per
// block and keep what it returns.
std::string CASTMBlockNames::Make(std::string_view fileBytes) {
    std::string name = BlockNameCharacters(fileBytes);
    if (name.empty()) name = "_";
    auto upper = [](std::string s) {
        for (char& c : s)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return s;
    };
    std::string candidate = name;
    // The number is always added to the plain name, not to the last candidate. "Front", "FRONT"
    // and "front" in turn give "Front", "FRONT_2" and "front_3". Capitals serve only for the
    // lookup, and the returned name keeps its own case.
    for (int n = 2; m_used.count(upper(candidate)) != 0; ++n) candidate = name + "_" + std::to_string(n);
    m_used.insert(upper(candidate));
    return candidate;
}
