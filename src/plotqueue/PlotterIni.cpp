// Reading and writing "Plotter.ini" and the data folder rule.
#include "plotqueue/PlotterIni.h"

#include "plotqueue/SpindrelPaths.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

// Turns the settings text into optional fields and back, and picks the data folder. Read loads a
// bounded piece of the file and hands it to Parse, which takes each line by its position, so a
// short file simply leaves the later fields unset. FillSerial then lays the values that were found
// over a caller's defaults. Write goes the other way through Format, and ResolveDataFolder checks
// a stored folder against what is on disk.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        // Steps over the line break, so a final one adds no empty line: "a\nb\n" gives two lines,
        // while "a\n\nb" gives three with an empty one in the middle.
        start = end + 1;
    }
    return lines;
}

// The carriage return counts as a space, so the port word of a file with CRLF line ends comes out
// without it.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Reads integers separated by commas the way "%d,%d,..." does: values up to the first
// mismatch are taken, the rest stay unset. Out-of-range numbers end the line too.
void ReadIntegers(const std::string& line, std::optional<int>* const* fields, int count) {
    const char* p = line.data();
    const char* end = p + line.size();
    // "9600, 8,x,1" sets the first two fields and stops at the x, so the fourth stays unset
    // although its text is a number. Spaces may stand before a number but not before a comma.
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (p == end || *p != ',') return;
            ++p;
        }
        while (p != end && IsSpace(*p)) ++p;
        // std::from_chars accepts a minus sign but no plus sign.
        if (p != end && *p == '+') ++p;
        int value = 0;
        auto [next, ec] = std::from_chars(p, end, value);
        // This covers both a missing number and one too large for an int.
        if (ec != std::errc()) return;
        *fields[i] = value;
        p = next;
    }
}

}  // namespace

std::optional<CPlotterIni> CPlotterIni::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(kMaxBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Cuts off the zero bytes that a file shorter than the buffer leaves at its end.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return Parse(text);
}

CPlotterIni CPlotterIni::Parse(std::string_view bytes) {
    CPlotterIni ini;
    const std::vector<std::string> lines = SplitLines(bytes.substr(0, kMaxBytes));
    if (lines.size() > 0) {
        const std::string& line = lines[0];
        std::size_t b = 0;
        while (b < line.size() && IsSpace(line[b])) ++b;
        std::size_t e = b;
        while (e < line.size() && !IsSpace(line[e])) ++e;
        // A blank first line has e equal to b and leaves the port unset.
        if (e > b) ini.m_strPort = line.substr(b, e - b);
    }
    if (lines.size() > 1) {
        std::optional<int>* fields[] = {&ini.m_nBaudRate, &ini.m_nDataBits, &ini.m_nParity,
                                        &ini.m_nStopBits};
        ReadIntegers(lines[1], fields, 4);
    }
    if (lines.size() > 2) {
        // DTR/DSR comes before RTS/CTS here, unlike in CSerialSettings. Format writes the same
        // order, so change both together.
        std::optional<int>* fields[] = {&ini.m_bDtrDsr, &ini.m_bRtsCts, &ini.m_bXonXoff};
        ReadIntegers(lines[2], fields, 3);
    }
    // Taken whole, since folder names may contain spaces.
    if (lines.size() > 3 && !lines[3].empty()) ini.m_strDataFolder = lines[3];
    return ini;
}

void CPlotterIni::FillSerial(CSerialSettings* serial) const {
    // A stored 0 is a value too and replaces the default.
    serial->m_nBaudRate = m_nBaudRate.value_or(serial->m_nBaudRate);
    serial->m_nDataBits = m_nDataBits.value_or(serial->m_nDataBits);
    serial->m_nParity = m_nParity.value_or(serial->m_nParity);
    serial->m_nStopBits = m_nStopBits.value_or(serial->m_nStopBits);
    serial->m_bDtrDsr = m_bDtrDsr.value_or(serial->m_bDtrDsr);
    serial->m_bRtsCts = m_bRtsCts.value_or(serial->m_bRtsCts);
    serial->m_bXonXoff = m_bXonXoff.value_or(serial->m_bXonXoff);
}

bool CPlotterIni::Write(const std::string& path, const std::string& port,
                        const CSerialSettings& serial, const std::string& dataFolder) {
    // A line break inside a value would shift every later line.
    if (port.find('\n') != std::string::npos || dataFolder.find('\n') != std::string::npos)
        return false;
    const std::string text = Format(port, serial, dataFolder);

    // Next to the target, so the rename stays within one file system.
    const std::string temp = path + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Brings out a write error, such as a full disk, before the old file is replaced.
        out.flush();
        if (!out) {
            out.close();
            unlink(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return true;
}

std::string CPlotterIni::Format(const std::string& port, const CSerialSettings& serial,
                                const std::string& dataFolder) {
    std::string text = port + "\n";
    // Seven ints of at most 11 characters, five commas and two line breaks make 84 characters, 85
    // with the terminator.
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%d,%d,%d,%d\n%d,%d,%d\n", serial.m_nBaudRate,
                  serial.m_nDataBits, serial.m_nParity, serial.m_nStopBits, serial.m_bDtrDsr,
                  serial.m_bRtsCts, serial.m_bXonXoff);
    text += buffer;
    return text + dataFolder + "\n";
}

std::string ResolveDataFolder(const std::optional<std::string>& line, const std::string& root) {
    const std::string base = WithSlash(root);
    // The length test demands at least one character of name before the final slash: with the base
    // "/srv/", "/srv/a/" passes and "/srv//" does not.
    if (line && line->size() > base.size() + 1 && line->back() == '/' &&
        EqualNoCase(line->substr(0, base.size()), base)) {
        const std::string name = line->substr(base.size(), line->size() - base.size() - 1);
        std::error_code ec;
        for (std::filesystem::directory_iterator it(base, ec), end; !ec && it != end;
             it.increment(ec)) {
            const std::string entry = it->path().filename().string();
            // An entry name holds no slash, so a deeper path such as "a/b" matches nothing and
            // falls through to the default.
            if (EqualNoCase(entry, name) && it->is_directory(ec)) return base + entry + "/";
        }
    }
    // Also reached when the root cannot be listed; whether this folder exists is not checked here.
    return base + "Plot/";
}
