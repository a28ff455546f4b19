// CDXFLineSource: the lines of an exchange file held whole in memory, read the
// way the AAMA/ASTM reader reads its files: CR, LF and CR LF all end a line,
// empty lines are skipped, a line is cut after 2048 bytes (the rest comes back
// as the next line). It also scans numbers across line ends for the grade-rule
// deltas, and knows the line number of what it returned last, for messages.
#pragma once

#include "platform/Types.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CDXFLineSource {
public:
    static constexpr std::size_t kMaxLineLength = 2048;

    explicit CDXFLineSource(const std::vector<BYTE>& bytes) : m_bytes(bytes) {}
    // maxLength: where a long line is cut; stopByte (0: none) ends a line
    // like CR and LF do (some writers pad their files with 0xFF).
    CDXFLineSource(const std::vector<BYTE>& bytes, std::size_t maxLength, BYTE stopByte)
        : m_bytes(bytes), m_maxLength(maxLength), m_stopByte(stopByte) {}

    // Reads a whole outside file of at most maxBytes; false when it cannot be
    // read (*tooLarge set when it is larger).
    static bool ReadFile(const std::string& path, std::size_t maxBytes, std::vector<BYTE>* bytes, bool* tooLarge);

    // The next non-empty line into *line; false (and an empty line) when
    // nothing is left.
    bool ReadLine(std::string* line);
    // The next line as it stands, empty or not (a DXF value may be empty):
    // CR LF, CR, LF or the stop byte end it; past maxLength the rest of the
    // line is passed over. False when nothing is left.
    bool ReadRawLine(std::string* line);
    // The same line as a view of the file's bytes (valid as long as they
    // are), for a reader that only looks at it.
    bool ReadRawLineView(std::string_view* line);
    // The line `ahead` lines after the next one (0: the next), as
    // ReadRawLineView would give it, without reading it. False past the end.
    bool PeekRawLineView(std::size_t ahead, std::string_view* line) const;
    bool AtEnd() const { return m_pos >= m_bytes.size(); }
    std::size_t ByteCount() const { return m_bytes.size(); }
    void Rewind() { m_pos = 0, m_lineStart = 0; }

    // The 1-based line number of the last line returned (or of the place the
    // scan stopped); counted on demand from where the last count stopped, so
    // that asking for it at every line (the rule file's reader notes each
    // rule's line) keeps the reading linear.
    int LineNumber() const;

    // Skips blanks and line ends, then reads a decimal number the way the C
    // library does (the longest prefix that is a number); false, with the
    // position unchanged, when no number stands there.
    bool ScanNumber(double* value);
    // Skips blanks only on the current line when sameLine, else line ends too;
    // true and past it when the next byte is c.
    bool ScanChar(char c, bool skipLineEnds);

private:
    void SkipBlanks(bool skipLineEnds);
    // The line starting at pos into *line (cut at maxLength); where the next
    // one starts.
    std::size_t LineAt(std::size_t pos, std::string_view* line) const;
    bool EndsLine(BYTE c) const { return c == '\r' || c == '\n' || (m_stopByte != 0 && c == m_stopByte); }

    const std::vector<BYTE>& m_bytes;
    std::size_t m_pos = 0;
    std::size_t m_lineStart = 0;
    std::size_t m_maxLength = kMaxLineLength;
    BYTE m_stopByte = 0;
    // The running count: line m_nCountedLine starts at or before byte
    // m_countedTo (every line end before that byte counted).
    mutable std::size_t m_countedTo = 0;
    mutable int m_nCountedLine = 1;
};
