// Rewriting a large config against a plain copy of the same file, and the peak memory of a save.
// Run by hand: build/bench/config_rewrite_bench. Writes up to ~110 MB under $TMPDIR (or /tmp).
#include "common/MessageBoxes.hpp"
#include "gamecfg/ConfigRewrite.hpp"
#include "platform/FileOps.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::string ScratchDir() {
    static std::string dir = [] {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/marlix-bench-XXXXXX";
        return std::string(::mkdtemp(tmpl.data()) ? tmpl : "/tmp");
    }();
    return dir;
}

// A config of lines lines of 50 bytes each, one of them the name line; written line by line.
std::string MakeConfig(const std::string& name, long lines) {
    const std::string path = ScratchDir() + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "w");
    for (long i = 0; i < lines && f; ++i) {
        if (i == lines / 2)
            std::fprintf(f, "seta name \"%-37s\"\n", "^1Bench");
        else
            std::fprintf(f, "seta cvar%07ld \"%-29ld\"\n", i, i * 7919);
    }
    if (f)
        std::fclose(f);
    return path;
}

const std::string& BigConfig() {
    static const std::string path = MakeConfig("q3config.cfg", 1000000); // 50 MB
    return path;
}

void BM_SaveNameToConfig(benchmark::State& state) {
    const std::string& path = BigConfig();
    SetMessagePresenter(
        [&](const std::string&, const std::string& text, TMsgKind, const TStringList&) {
            state.SkipWithError(text.c_str());
            return 0;
        });
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveNameToConfig(path, "^2Benched"));
    state.SetBytesProcessed(state.iterations() * 50000000LL);
}
BENCHMARK(BM_SaveNameToConfig)->Unit(benchmark::kMillisecond);

// The floor: the same bytes read and written through 64 KiB, fsynced and renamed, no line work.
void BM_PlainCopy(benchmark::State& state) {
    const std::string& path = BigConfig();
    const std::string copy = ScratchDir() + "/copy.cfg";
    const std::string temp = ScratchDir() + "/copy.new";
    std::vector<char> buf(64 * 1024);
    for (auto _ : state) {
        const int in = ::open(path.c_str(), O_RDONLY);
        const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ssize_t n;
        while ((n = ::read(in, buf.data(), buf.size())) > 0)
            WriteAll(out, buf.data(), static_cast<std::size_t>(n));
        ::fsync(out);
        ::close(out);
        ::close(in);
        ::rename(temp.c_str(), copy.c_str());
    }
    state.SetBytesProcessed(state.iterations() * 50000000LL);
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

// The reference a save is held to: a durable copy of the same file, cp and then fsync of the copy.
void DurableCopy(const std::string& from, const std::string& to) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execlp("cp", "cp", from.c_str(), to.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const int fd = ::open(to.c_str(), O_RDONLY);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || fd < 0 || ::fsync(fd) != 0)
        std::abort();
    ::close(fd);
}

double Seconds(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A save of the 50 MB config against a durable copy of it, in alternating turns (state.range(0)
// of each) in one run: the medians and the median ratio of the two in each pair of turns.
void BM_SaveAgainstDurableCopy(benchmark::State& state) {
    const std::string& path = BigConfig();
    const std::string copy = ScratchDir() + "/copy.cfg";
    std::vector<double> saves;
    std::vector<double> copies;
    std::vector<double> ratios;
    for (auto _ : state) {
        for (long turn = 0; turn < state.range(0); ++turn) {
            const double save = Seconds([&] {
                if (!SaveNameToConfig(path, turn % 2 ? "^2Benched" : "^3Bench").Ok())
                    state.SkipWithError("save failed");
            });
            const double cp = Seconds([&] { DurableCopy(path, copy); });
            saves.push_back(save);
            copies.push_back(cp);
            ratios.push_back(save / cp);
        }
    }
    state.counters["save_ms"] = Median(saves) * 1e3;
    state.counters["durable_copy_ms"] = Median(copies) * 1e3;
    state.counters["ratio"] = Median(ratios);
}
BENCHMARK(BM_SaveAgainstDurableCopy)->Arg(21)->Iterations(1)->Unit(benchmark::kMillisecond);

// Peak resident memory of one save in a fresh child process, for a 5 MB and a 50 MB file: a
// streaming rewrite needs the same for both.
void BM_SavePeakMemory(benchmark::State& state) {
    const long lines = state.range(0);
    const std::string path = MakeConfig("peak-" + std::to_string(lines) + ".cfg", lines);
    long peakKb = 0;
    for (auto _ : state) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::_exit(SaveNameToConfig(path, "^3Peak").Ok() ? 0 : 1);
        }
        int status = 0;
        struct rusage usage {};
        ::wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("save failed");
        peakKb = usage.ru_maxrss;
    }
    state.counters["file_MB"] = static_cast<double>(lines) * 50 / 1e6;
    state.counters["peak_rss_KB"] = static_cast<double>(peakKb);
}
BENCHMARK(BM_SavePeakMemory)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const std::string dir = ScratchDir();
    for (const char* f :
         {"q3config.cfg", "q3config.cfg.bak", "copy.cfg", "copy.new", "peak-100000.cfg",
          "peak-1000000.cfg", "peak-100000.cfg.bak", "peak-1000000.cfg.bak"})
        ::unlink((dir + "/" + f).c_str());
    ::rmdir(dir.c_str());
    return 0;
}
