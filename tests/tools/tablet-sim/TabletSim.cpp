// tablet-sim: a digitizer tablet on a serial line, for demonstrations and
// tests. It writes the packets of a model as the tablet would, from a script
// read from a file or standard input, to a device (a pseudo-terminal end) or
// to standard output ("-").
//
//   tablet-sim DEVICE|- [SCRIPT]
//
// Script lines (positions in millimetres on the tablet, y from the near edge
// as the program shows it; '#' starts a comment):
//   model N         tablet model 0-25 (default 23)
//   size N          tablet size index for the far-edge flip (default 1)
//   press KEY X Y   the puck key labelled KEY (1 2 3 C 4 5 6 D 7 8 9 E A 0 B F) goes down at X, Y
//   release X Y     no key, at X, Y
//   move X Y        the same as release: a report without a key
//   click KEY X Y   press, then release at the same place
//   pause MS        waits
//   split N         writes each following packet in pieces of N bytes, 1 ms apart (0: whole)
//   menu X0 Y0 X2 Y2 COLUMNS
//                   the paper menu lies upright from its corner X0, Y0 to X2, Y2 with
//                   COLUMNS columns and (COLUMNS + 151) / COLUMNS rows
//   teach           clicks key 1 on the menu's three corners, as set-menu asks
//   cell N          clicks key 1 in the middle of menu cell N
#include "digitize/TabletPackets.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

int KeyIndex(const std::string& label) {
    for (int i = 0; i < 16; ++i)
        if (label == tablet_packets::kLabels[i]) return i;
    return -1;
}

struct CSim {
    int fd = 1;
    int model = 23;
    int size = 1;
    int split = 0;
    double menu[4] = {0, 0, 0, 0};
    int columns = 0;

    bool Click(int key, double x, double y) const {
        return Write(tablet_packets::Press(model, key, Counts(x), CountsY(y))) &&
               Write(tablet_packets::Release(model, Counts(x), CountsY(y)));
    }

    // Millimetres to the raw counts the decoder turns back into them.
    int Counts(double mm) const {
        const double perMM = tablet_packets::LinesPerMM(model);
        const double factor = tablet_packets::IsInchModel(model) ? 1.016 : 1.0;
        return static_cast<int>(std::lround(mm * perMM / factor));
    }
    int CountsY(double mm) const {
        static const int heights[] = {44, 36, 24, 18, 12, 12};
        int h = size >= 0 && size <= 5 ? heights[size] : 0;
        if (model == 16 || model == 20) h = 12;
        if (!tablet_packets::IsFlipped(model) || h == 0) return Counts(mm);
        const double farEdgeMM = h * 25.4;
        return Counts(farEdgeMM - mm);
    }
    bool Write(const tablet_packets::Bytes& bytes) const {
        const size_t step = split > 0 ? static_cast<size_t>(split) : bytes.size();
        for (size_t at = 0; at < bytes.size(); at += step) {
            const size_t n = std::min(step, bytes.size() - at);
            if (write(fd, bytes.data() + at, n) != static_cast<ssize_t>(n)) return false;
            if (split > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: tablet-sim DEVICE|- [SCRIPT]\n");
        return 2;
    }
    CSim sim;
    if (std::strcmp(argv[1], "-") != 0) {
        sim.fd = open(argv[1], O_RDWR | O_NOCTTY);
        if (sim.fd < 0) {
            std::perror(argv[1]);
            return 1;
        }
        termios tio {};
        if (tcgetattr(sim.fd, &tio) == 0) {
            cfmakeraw(&tio);
            tcsetattr(sim.fd, TCSANOW, &tio);
        }
    }
    std::ifstream file;
    if (argc == 3) {
        file.open(argv[2]);
        if (!file) {
            std::perror(argv[2]);
            return 1;
        }
    }
    std::istream& in = argc == 3 ? static_cast<std::istream&>(file) : std::cin;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb)) continue;
        bool ok = true;
        if (verb == "model") {
            ok = static_cast<bool>(words >> sim.model) && sim.model >= 0 && sim.model < 26;
        } else if (verb == "size") {
            ok = static_cast<bool>(words >> sim.size);
        } else if (verb == "split") {
            ok = static_cast<bool>(words >> sim.split) && sim.split >= 0;
        } else if (verb == "pause") {
            int ms = 0;
            ok = static_cast<bool>(words >> ms) && ms >= 0;
            if (ok) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        } else if (verb == "press" || verb == "click") {
            std::string label;
            double x = 0, y = 0;
            ok = static_cast<bool>(words >> label >> x >> y) && KeyIndex(label) >= 0 &&
                 KeyIndex(label) < tablet_packets::KeyCount(sim.model);
            if (ok) ok = sim.Write(tablet_packets::Press(sim.model, KeyIndex(label), sim.Counts(x), sim.CountsY(y)));
            if (ok && verb == "click") ok = sim.Write(tablet_packets::Release(sim.model, sim.Counts(x), sim.CountsY(y)));
        } else if (verb == "menu") {
            ok = static_cast<bool>(words >> sim.menu[0] >> sim.menu[1] >> sim.menu[2] >> sim.menu[3] >> sim.columns) &&
                 sim.columns > 0 && sim.menu[2] > sim.menu[0] && sim.menu[3] > sim.menu[1];
        } else if (verb == "teach") {
            ok = sim.columns > 0 && sim.Click(0, sim.menu[0], sim.menu[1]) && sim.Click(0, sim.menu[0], sim.menu[3]) &&
                 sim.Click(0, sim.menu[2], sim.menu[3]);
        } else if (verb == "cell") {
            int cell = -1;
            ok = static_cast<bool>(words >> cell) && sim.columns > 0 && cell >= 0;
            if (ok) {
                const int rows = (sim.columns + 151) / sim.columns;
                const double w = (sim.menu[2] - sim.menu[0]) / sim.columns, h = (sim.menu[3] - sim.menu[1]) / rows;
                ok = cell / sim.columns < rows &&
                     sim.Click(0, sim.menu[0] + (cell % sim.columns + 0.5) * w, sim.menu[1] + (cell / sim.columns + 0.5) * h);
            }
        } else if (verb == "release" || verb == "move") {
            double x = 0, y = 0;
            ok = static_cast<bool>(words >> x >> y);
            if (ok) ok = sim.Write(tablet_packets::Move(sim.model, sim.Counts(x), sim.CountsY(y)));
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "tablet-sim: line %d: cannot do \"%s\"\n", number, line.c_str());
            return 1;
        }
    }
    return 0;
}
