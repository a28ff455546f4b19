// The imports over the fixtures' files as other writers made them
// (tests/fixtures/dxf: ezdxf in R12, R2000 and R2013, padded codes, other code
// pages, AutoCAD drawings and TIIP files), beside the peer that reads the same
// bytes: python3-ezdxf's readfile. Per file, BM_OursImport/<file> times the
// reader the program would use (AutoCAD for "acad-", TIIP for "tiip-", AAMA/ASTM
// with its rule file for the rest) and BM_EzdxfReadfile/<file> the peer, timed
// inside one python process per file started before the first iteration, so
// the interpreter's start and its imports are not counted (manual time: the
// seconds python measures around readfile). A file readfile refuses is read
// with ezdxf's recover mode and counted as ezdxf_strict = 0. BM_OursAllFiles
// and BM_EzdxfAllFiles give the totals. Target: ours at least 20 x faster than
// ezdxf over the files. Skipped without python3-ezdxf.
#include "exchange/ASTMReader.h"
#include "exchange/AutoCADDXFReader.h"
#include "exchange/TIIPReader.h"
#include "model/elements/GStyle.h"
#include "settings/Settings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;

std::vector<BYTE> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct COutsideFile {
    std::string name;
    fs::path path;
    std::vector<BYTE> bytes;
};

std::vector<COutsideFile>& Files() {
    static std::vector<COutsideFile> files;
    return files;
}

std::map<std::string, std::vector<BYTE>>& RuleFiles() {
    static std::map<std::string, std::vector<BYTE>> rules;
    return rules;
}

// One import as the program would make it; true when a style came out.
bool ImportOurs(const COutsideFile& f) {
    if (f.name.rfind("acad-", 0) == 0) {
        CAutoCADDXFReader reader;
        const int ok = reader.ImportBytes(f.bytes);
        std::unique_ptr<CGStyle> style = reader.TakeStyle();
        benchmark::DoNotOptimize(style.get());
        return ok != 0;
    }
    if (f.name.rfind("tiip-", 0) == 0) {
        CTIIPReader reader;
        const int ok = reader.ImportBytes(f.bytes);
        std::unique_ptr<CGStyle> style = reader.TakeStyle();
        if (ok) CTIIPReader::FinishStyle(style.get());
        benchmark::DoNotOptimize(style.get());
        return ok != 0;
    }
    CASTMReader reader(f.path.string());
    const int ok = reader.ImportBytes(f.bytes, [](const std::string& name, std::vector<BYTE>* out) {
        const auto it = RuleFiles().find(name);
        if (it == RuleFiles().end()) return false;
        *out = it->second;
        return true;
    });
    std::unique_ptr<CGStyle> style = reader.TakeStyle();
    benchmark::DoNotOptimize(style.get());
    return ok != 0;
}

// The system's python, where python3-ezdxf is installed (not a user's own).
constexpr const char* kPython = "/usr/bin/python3";

// Reads a file with ezdxf on request and answers with the seconds readfile
// took, measured in python; a warm-up read first.
constexpr const char* kPeerScript = R"(import sys, time
import ezdxf
from ezdxf import recover
path = sys.argv[1]
def once():
    try:
        t = time.perf_counter(); ezdxf.readfile(path); return time.perf_counter() - t, 1
    except Exception:
        pass
    try:
        t = time.perf_counter(); recover.readfile(path); return time.perf_counter() - t, 0
    except Exception:
        return -1.0, 0
once()
sys.stdout.write("ready\n"); sys.stdout.flush()
for line in sys.stdin:
    dt, strict = once()
    sys.stdout.write("%r %d\n" % (dt, strict)); sys.stdout.flush()
)";

class CPeerProcess {
public:
    explicit CPeerProcess(const fs::path& file) {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(toChild[0], 0);
            dup2(fromChild[1], 1);
            close(toChild[1]);
            close(fromChild[0]);
            execl(kPython, kPython, "-c", kPeerScript, file.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        m_in = fdopen(toChild[1], "w");
        m_out = fdopen(fromChild[0], "r");
        char line[64] = {};
        m_ready = m_out && std::fgets(line, sizeof line, m_out) && std::string(line) == "ready\n";
    }
    ~CPeerProcess() {
        if (m_in) std::fclose(m_in);
        if (m_out) std::fclose(m_out);
        if (m_pid > 0) waitpid(m_pid, nullptr, 0);
    }
    CPeerProcess(const CPeerProcess&) = delete;
    CPeerProcess& operator=(const CPeerProcess&) = delete;
    bool Ready() const { return m_ready; }
    // The seconds of one readfile, negative when ezdxf could not read it.
    double ReadOnce(bool* strict) {
        std::fputs("go\n", m_in);
        std::fflush(m_in);
        char line[64] = {};
        double seconds = -1.0;
        int s = 0;
        if (!std::fgets(line, sizeof line, m_out) || std::sscanf(line, "%lf %d", &seconds, &s) != 2) return -1.0;
        *strict = s != 0;
        return seconds;
    }

private:
    pid_t m_pid = -1;
    FILE* m_in = nullptr;
    FILE* m_out = nullptr;
    bool m_ready = false;
};

CPeerProcess* Peer(const COutsideFile& f) {
    static std::map<std::string, std::unique_ptr<CPeerProcess>> peers;
    std::unique_ptr<CPeerProcess>& p = peers[f.name];
    if (!p) p = std::make_unique<CPeerProcess>(f.path);
    return p->Ready() ? p.get() : nullptr;
}

void RunOurs(benchmark::State& state, const std::vector<const COutsideFile*>& files) {
    SetDefaultSettings();
    int imported = 0;
    for (auto _ : state) {
        imported = 0;
        for (const COutsideFile* f : files) imported += ImportOurs(*f);
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["imported"] = imported;
}

void RunPeer(benchmark::State& state, const std::vector<const COutsideFile*>& files) {
    std::vector<CPeerProcess*> peers;
    for (const COutsideFile* f : files) {
        CPeerProcess* p = Peer(*f);
        if (!p) {
            state.SkipWithError("python3 with ezdxf did not start");
            return;
        }
        peers.push_back(p);
    }
    int strict = 0, read = 0;
    for (auto _ : state) {
        double seconds = 0.0;
        strict = read = 0;
        for (CPeerProcess* p : peers) {
            bool s = false;
            const double t = p->ReadOnce(&s);
            if (t < 0.0) continue;
            seconds += t;
            ++read;
            strict += s;
        }
        if (read == 0) {  // nothing timed: the iterations would never add up
            state.SkipWithError("ezdxf could not read the file, not even with recover");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["ezdxf_read"] = read;
    state.counters["ezdxf_strict"] = strict;
}

bool PeerAvailable() {
    return std::system((std::string(kPython) + " -c 'import ezdxf' > /dev/null 2>&1").c_str()) == 0;
}

void RegisterAll() {
    const fs::path dir = VL_DXF_FIXTURES;
    std::vector<fs::path> paths;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        if (e.path().extension() == ".dxf") paths.push_back(e.path());
        if (e.path().extension() == ".rul") RuleFiles()[e.path().filename().string()] = ReadAll(e.path());
    }
    std::sort(paths.begin(), paths.end());
    for (const fs::path& p : paths) Files().push_back({p.filename().string(), p, ReadAll(p)});
    std::vector<const COutsideFile*> all;
    for (const COutsideFile& f : Files()) all.push_back(&f);
    const bool peer = PeerAvailable();
    benchmark::RegisterBenchmark("BM_OursAllFiles", [all](benchmark::State& s) { RunOurs(s, all); })
        ->Unit(benchmark::kMicrosecond);
    if (peer)
        benchmark::RegisterBenchmark("BM_EzdxfAllFiles", [all](benchmark::State& s) { RunPeer(s, all); })
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    for (const COutsideFile* f : all) {
        benchmark::RegisterBenchmark(("BM_OursImport/" + f->name).c_str(),
                                     [f](benchmark::State& s) { RunOurs(s, {f}); })
            ->Unit(benchmark::kMicrosecond);
        if (peer)
            benchmark::RegisterBenchmark(("BM_EzdxfReadfile/" + f->name).c_str(),
                                         [f](benchmark::State& s) { RunPeer(s, {f}); })
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
    }
}
}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);  // a peer that died is reported, not fatal
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
