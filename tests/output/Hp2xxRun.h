// hp2xx as the tests run it: one page of a plot file read, with the coordinate
// range it reports for that page in plotter units.
#pragma once

#include "platform/TempDir.h"

#include <cstdlib>
#include <ostream>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <vector>

struct CRange {
    int x0, y0, x1, y1;
    bool operator==(const CRange&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const CRange& r) {
    return os << "(" << r.x0 << ", " << r.y0 << ") ... (" << r.x1 << ", " << r.y1 << ")";
}

// Runs hp2xx on one page; the exit code and the drawn page's coordinate ranges
// (hp2xx also prints an empty range for every page it skips).
inline int RunHp2xx(const CTempDir& dir, const std::string& file, int page, bool ignoreSize, std::vector<CRange>* ranges) {
    const std::string log = dir.Path("hp2xx.log");
    const std::string command = std::string(HP2XX) + " -t -m eps" + (ignoreSize ? " -N" : "") + " -P " +
                                std::to_string(page) + ":" + std::to_string(page) + " -f '" + dir.Path("out.eps") +
                                "' '" + file + "' > '" + log + "' 2>&1 < /dev/null";
    const int status = std::system(command.c_str());
    static const std::regex line(R"(Coordinate range: \((-?[0-9.e+]+), (-?[0-9.e+]+)\) \.\.\. \((-?[0-9.e+]+), (-?[0-9.e+]+)\))");
    const std::string text = dir.ReadFile("hp2xx.log");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it) {
        if ((*it)[1].str().find('e') != std::string::npos) continue;
        ranges->push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4])});
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
