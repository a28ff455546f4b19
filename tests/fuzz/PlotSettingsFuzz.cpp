// libFuzzer target over the plot settings readers: any bytes read as
// "plotset.ini" and as "plotter.lst" without fault, and a plotter list that
// was written once reads back and writes the same lines again.
#include "output/PlotSettingsFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> lines =
        SettingsLinesFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)PlotSettingsFromLines(lines);
    int width = 0, length = 0;
    for (const std::string& line : lines) (void)ParseCustomPaper(line, &width, &length);
    // Written as the settings files are (GB18030, CRLF) and read back.
    auto reread = [](const std::vector<std::string>& written) {
        return PlotterListLines(ParsePlotterList(SettingsLinesFromBytes(SettingsBytesFromLines(written))));
    };
    const std::vector<std::string> once = PlotterListLines(ParsePlotterList(lines));
    const std::vector<std::string> twice = reread(once);
    if (reread(twice) != twice) std::abort();
    return 0;
}
