// The grade-rule file of the AAMA/ASTM import: its header (sizes, sample
// size) and its rules (one x, y delta per size and rule number).
#include "exchange/ASTMReader.h"
#include "exchange/ASTMReaderLists.h"

#include "exchange/ASTMText.h"
#include "exchange/ASTMWriter.h"
#include "exchange/DXFEntity.h"
#include "exchange/DXFLineSource.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

using namespace astm;

bool CASTMReader::ReadRuleHeader(CDXFLineSource& src, std::vector<std::string>* sizes) {
    sizes->clear();
    int count = -1, countLine = 0;
    int listed = -1;  // the names the size list gave, -1 before it
    std::string line;
    // The rule file's own sample size and its line: the sizes of the file
    // are taken about it, and one its list lacks leaves the file unread.
    const std::string dxfSample = m_strSampleSize;
    std::string sample;
    int sampleLine = 0;
    // What is wrong with a header that cannot be taken as it stands: its
    // sizes would name none of the DXF's pieces, or invent or double a size.
    // The DXF's pieces then keep the DXF's sample size and come in ungraded,
    // warned with the line at fault.
    CRuleHeaderFault fault;
    auto fail = [&](UINT id, int at, std::vector<std::string> values) {
        if (fault.id == 0) fault = {id, at, std::move(values)};
    };
    auto sampleListed = [&] {
        return std::any_of(sizes->begin(), sizes->end(), [&](const std::string& s) { return EqualsNoCase(s, sample); });
    };
    // A header left unread whose sample size is not among the sizes it gave
    // (a list it lacks, one cut or damaged) names no size of the DXF's
    // pieces either.
    auto unread = [&] {
        if (sampleLine > 0 && !sampleListed()) fail(IDS_ASTM_RULES_BAD_SAMPLE, sampleLine, {sample});
        if (fault.id != 0) {
            m_strSampleSize = dxfSample;
            m_RuleHeaderFault = fault;
        }
        return false;
    };
    // The sample size's pieces are the only ones read with rules: a sample
    // size of none of the DXF's blocks would leave the file without a piece.
    auto sampleOfDxf = [&] {
        if (sampleLine == 0 || m_SizeList.empty()) return true;
        return std::any_of(m_BlockSizes.begin(), m_BlockSizes.end(),
                           [&](const std::string& s) { return EqualsNoCase(s, sample); });
    };
    auto dxfSizes = [this] {
        std::string names;
        for (const std::string& s : m_SizeList) names += (names.empty() ? "" : ", ") + s;
        return names;
    };
    if (!src.ReadLine(&line)) return false;
    do {
        if (line.find("RULE") != std::string::npos && line.find("DELTA") != std::string::npos) {
            if (sizes->size() < 2 || (sampleLine > 0 && !sampleListed())) return unread();
            if (!sampleOfDxf()) fail(IDS_ASTM_RULES_SAMPLE_NOT_DXF, sampleLine, {sample, dxfSizes()});
            return fault.id != 0 ? unread() : true;
        }
        if (StartsWithNoCase(line, "UNITS")) continue;
        const std::size_t colon = line.find(':');
        // Size names are in the DXF file's encoding.
        const std::string value =
            colon == std::string::npos ? std::string() : m_entities->ToUtf8(Trim(line.substr(colon + 1)));
        if (StartsWithNoCase(line, "SAMPLE SIZE") && colon != std::string::npos) {
            // A second sample size that names another leaves the file's sizes
            // about nothing certain.
            if (sampleLine > 0 && !EqualsNoCase(value, sample))
                fail(IDS_ASTM_RULES_TWO_SAMPLES, src.LineNumber(), {value, sample});
            m_strSampleSize = value;
            sample = value;
            sampleLine = src.LineNumber();
        } else if (line.compare(0, 15, "NUMBER OF SIZES") == 0) {
            count = GroupCode(value);
            countLine = src.LineNumber();
            if (count <= 1) return unread();
            if (count > CASTMLimits::kMaxSizes) RefuseInRuleFile(46252, src.LineNumber());
            if (listed >= 0 && listed != count)
                fail(IDS_ASTM_RULES_COUNT_NOT_LIST, countLine, {std::to_string(count), std::to_string(listed)});
        } else if (StartsWithNoCase(line, "SIZE NAME") && colon != std::string::npos) {
            // Our own export's "SIZE NAME: <the list's form> <the name as it
            // stands>" for a name with blanks, which the list holds with underscores.
            const std::string after = line.substr(colon + 1);
            const std::size_t form = after.find_first_not_of(' ');
            const std::size_t end = form == std::string::npos ? form : after.find(' ', form);
            if (end != std::string::npos) {
                const std::string listForm = m_entities->ToUtf8(after.substr(form, end - form));
                const std::string own = m_entities->ToUtf8(after.substr(end + 1));
                if (FileSizeName(own) == listForm) m_OwnSizeNames.emplace(listForm, own);
            }
        } else if (line.compare(0, 9, "SIZE LIST") == 0) {
            // The sizes are the names the list gives, each once: a count that
            // asks for more or fewer, or a name given twice, would make a
            // size up or lose one.
            sizes->clear();
            std::istringstream names(value);
            std::string name;
            while (names >> name) {
                if (std::find(sizes->begin(), sizes->end(), name) != sizes->end())
                    fail(IDS_ASTM_RULES_SIZE_TWICE, src.LineNumber(), {name});
                sizes->push_back(name);
                if (static_cast<int>(sizes->size()) > CASTMLimits::kMaxSizes) RefuseInRuleFile(46252, src.LineNumber());
            }
            listed = static_cast<int>(sizes->size());
            if (count > 0 && listed != count)
                fail(IDS_ASTM_RULES_COUNT_NOT_LIST, countLine, {std::to_string(count), std::to_string(listed)});
            if (sizes->size() <= 1) return unread();
        }
    } while (src.ReadLine(&line));
    return unread();
}

void CASTMReader::ReadRules(CDXFLineSource& src, int sizeCount) {
    if (sizeCount < 1) return;
    const bool lectra = m_strAuthor.find("LECTRA") != std::string::npos;
    std::size_t entries = 0;
    auto toModel = [&](double dx, double dy) {
        const double x = dx * m_dFactor, y = -dy * m_dFactor;
        if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > CASTMLimits::kMaxModelValue ||
            std::fabs(y) > CASTMLimits::kMaxModelValue)
            RefuseInRuleFile(46250, src.LineNumber());
        return CPoint(static_cast<int>(std::trunc(x)), static_cast<int>(std::trunc(y)));
    };
    // The rules are every rule line of the file; the header before the first
    // one holds none, so the file is walked again from its start.
    std::string line;
    src.Rewind();
    while (src.ReadLine(&line)) {
        while (line.find("RULE") != std::string::npos && line.find("DELTA") != std::string::npos) {
            const std::size_t a = line.find('A');
            const std::string after = a == std::string::npos ? std::string() : line.substr(a + 1);
            const std::string afterTrim = Trim(after);
            const long long number = std::llabs(static_cast<long long>(GroupCode(afterTrim)));
            // The rest of the rule line after the number.
            std::size_t i = 0;
            while (i < afterTrim.size() && (afterTrim[i] == '-' || afterTrim[i] == '+')) ++i;
            while (i < afterTrim.size() && afterTrim[i] >= '0' && afterTrim[i] <= '9') ++i;
            const std::string rest = afterTrim.substr(i);
            std::vector<CPoint> deltas(static_cast<std::size_t>(sizeCount));
            // Pairs on the following lines: x, a comma right after it, y.
            int pairs = 0;
            for (; pairs < sizeCount; ++pairs) {
                double x = 0.0, y = 0.0;
                if (!src.ScanNumber(&x)) break;
                if (!src.ScanChar(',', false) || !src.ScanNumber(&y)) {
                    // Half a pair: the x stays unread for the line loop.
                    break;
                }
                if (lectra) {
                    if (std::fabs(x) > 1000.0) x = 0.0;
                    if (std::fabs(y) > 1000.0) y = 0.0;
                }
                deltas[static_cast<std::size_t>(pairs)] = toModel(x, y);
            }
            const bool cutShort = pairs > 0 && pairs < sizeCount;
            if (pairs == 0) {
                // No pair follows: the deltas stand on the rule line itself.
                std::size_t at = 0;
                for (int s = 0; s < sizeCount; ++s) {
                    double v[2] = {0.0, 0.0};
                    for (double& d : v) {
                        std::size_t took = 0;
                        const double value = ParseNumber(rest.substr(at), &took);
                        if (took == 0) break;
                        d = value;
                        at += took;
                    }
                    deltas[static_cast<std::size_t>(s)] = toModel(v[0], v[1]);
                }
            }
            if (number <= CASTMLimits::kMaxRuleNumber) {
                if (m_Rules.find(static_cast<int>(number)) == m_Rules.end()) {
                    entries += static_cast<std::size_t>(sizeCount);
                    if (entries > CASTMLimits::kMaxRuleEntries) RefuseInRuleFile(46252, src.LineNumber());
                }
                m_Rules[static_cast<int>(number)] = std::move(deltas);
                m_bGraded = 1;
            }
            // The scan may have stopped inside a line; what is left of it is
            // the next line to look at.
            if (!src.ReadLine(&line)) {
                // A file that ends inside its last rule was cut: that rule's
                // missing sizes are not zero deltas, so it is not used.
                if (cutShort && number <= CASTMLimits::kMaxRuleNumber) {
                    m_Rules.erase(static_cast<int>(number));
                    m_bLastRuleCut = true;
                    if (m_Rules.empty()) m_bGraded = 0;
                } else if (number <= CASTMLimits::kMaxRuleNumber) {
                    m_nLastWholeRule = static_cast<int>(number);
                }
                return;
            }
            if (number <= CASTMLimits::kMaxRuleNumber) m_nLastWholeRule = static_cast<int>(number);
        }
    }
}
