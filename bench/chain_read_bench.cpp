// The game's start-up chain read on the homes that cost it most, against one read of the genuine
// q3config.cfg (tests/fixtures/q3config.cfg) in the same run. Run it from the repository root:
// build/bench/chain_read_bench [ROUNDS [WORD]] (WORD: only the homes whose line holds it, beside
// the reference). The homes are made under $TMPDIR (or /tmp), about 30 MB.
// build/bench/chain_read_bench --make-home DIR writes the looping home alone into DIR/.openarena,
// to start the real program on (HOME=DIR build/marlix).
//
// Each round reads every home once, in an order turned by one each round, so load on the machine
// hits them alike; each figure is the median over the rounds, each ratio the median of the
// round's time over that round's reference.
#include "gamecfg/GameChain.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Repeat(const std::string& piece, std::size_t bytes) {
    std::string out;
    while (out.size() + piece.size() <= bytes)
        out += piece;
    return out;
}

std::string Number(int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", i);
    return buf;
}

// The looping home: autoexec.cfg runs 70 files of more than 128 KiB (more than the file cache
// holds), then a vstr loop that runs ten more of them each round.
void MakeLoopingHome(const fs::path& gameDir) {
    const fs::path base = gameDir / "baseoa";
    Write(base / "q3config.cfg", "seta name \"SetaName\"\n");
    const std::string big = "seta name \"Big\"\n" + Repeat("// padding\n", 130 * 1024);
    std::string autoexec;
    for (int i = 1; i <= 70; ++i) {
        Write(base / ("big" + Number(i) + ".cfg"), big);
        autoexec += "exec big" + Number(i) + ".cfg\n";
    }
    std::string loop;
    for (int i = 1; i <= 10; ++i) {
        Write(base / ("loop" + Number(i) + ".cfg"), big);
        loop += "exec loop" + Number(i) + ".cfg; ";
    }
    autoexec += "seta l \"" + loop + "vstr l\"\nvstr l\n";
    Write(base / "autoexec.cfg", autoexec);
}

// q3config.cfg runs f01.cfg, which runs f02.cfg, and so on to f70.cfg: each 127 KiB, head and
// then piece over and over, ending with next for the next file's number.
void MakeFileChain(const fs::path& gameDir, const std::string& head, const std::string& piece,
                   const char* next) {
    for (int i = 1; i <= 70; ++i) {
        char tail[64] = "";
        if (i < 70)
            std::snprintf(tail, sizeof tail, next, i + 1);
        Write(gameDir / ("baseoa/f" + Number(i) + ".cfg"),
              head + Repeat(piece, 127 * 1024 - head.size() - std::strlen(tail)) + tail);
    }
    Write(gameDir / "baseoa/q3config.cfg", "exec f01.cfg\n");
}

struct THome {
    std::string what;
    std::function<void(const fs::path&)> make;
};

std::vector<THome> Homes(const std::string& genuine) {
    const auto q3 = [](const fs::path& g, const std::string& text) {
        Write(g / "baseoa/q3config.cfg", text);
    };
    return {
        {"genuine q3config.cfg (reference)",
         [=](const fs::path& g) {
             fs::create_directories(g / "baseoa");
             fs::copy_file(genuine, g / "baseoa/q3config.cfg");
         }},
        {"issue's looping home", MakeLoopingHome},
        {"autoexec.cfg runs itself",
         [=](const fs::path& g) {
             q3(g, "seta name \"SetaName\"\n");
             Write(g / "baseoa/autoexec.cfg", "seta name \"LoopName\"\nexec autoexec.cfg\n");
         }},
        {"autoexec.cfg runs itself, no line end",
         [=](const fs::path& g) {
             q3(g, "seta name \"SetaName\"\n");
             Write(g / "baseoa/autoexec.cfg", "seta name \"LoopName\"\nexec autoexec.cfg");
         }},
        {"70 files of 127 KiB of short commands, each run",
         [](const fs::path& g) { MakeFileChain(g, "", "set a b;", "exec f%02d.cfg\n"); }},
        {"70 files of 127 KiB of empty commands, each run",
         [](const fs::path& g) { MakeFileChain(g, "", ";", "exec f%02d.cfg\n"); }},
        {"70 files of 127 KiB lines cut by the console, each run",
         [](const fs::path& g) { MakeFileChain(g, "/*", "x", "\nexec f%02d.cfg\n"); }},
        {"8,192 settings, then a toggle in a vstr loop",
         [=](const fs::path& g) {
             std::string q3config;
             for (int f = 0; f < 4; ++f) {
                 std::string text;
                 for (int i = 0; i < 2048; ++i)
                     text += "set s" + std::to_string(f * 2048 + i) + " \"" + std::string(40, 'v') +
                             "\"\n";
                 Write(g / ("baseoa/s" + std::to_string(f) + ".cfg"), text);
                 q3config += "exec s" + std::to_string(f) + ".cfg\n";
             }
             q3(g, q3config + "seta l \"toggle t a b c d e f g h i j k l m n o p q r s t u v w x "
                              "y z; vstr l\"\nvstr l\n");
         }},
        {"a vstr loop of 1,000 settings going round",
         [=](const fs::path& g) {
             std::string text;
             for (int i = 0; i < 1000; ++i)
                 text += "set v" + std::to_string(i) + " \"seta name N" + std::to_string(i) +
                         "; vstr v" + std::to_string((i + 1) % 1000) + "\"\n";
             q3(g, text + "vstr v0\n");
         }},
        {"a vstr loop whose text grows by a command each round",
         [=](const fs::path& g) { q3(g, "seta l \"vstr l; seta name Grown\"\nvstr l\n"); }},
    };
}

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string Describe(const TGameName& got) {
    return got.known ? "\"" + got.name + "\"" : "unknown (" + got.reason + ")";
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--make-home") {
        MakeLoopingHome(fs::path(argv[2]) / ".openarena");
        return 0;
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const std::string genuine = "tests/fixtures/q3config.cfg";
    if (!fs::exists(genuine)) {
        std::fprintf(stderr, "run from the repository root: %s not found\n", genuine.c_str());
        return 1;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/marlix-chain-bench-XXXXXX";
    if (!::mkdtemp(tmpl.data()))
        return 1;
    const fs::path scratch = tmpl;
    std::vector<THome> homes = Homes(genuine);
    if (argc > 2)
        homes.erase(std::remove_if(
                        homes.begin() + 1, homes.end(),
                        [&](const THome& h) { return h.what.find(argv[2]) == std::string::npos; }),
                    homes.end());
    std::vector<fs::path> gameDirs;
    std::vector<TGameName> got(homes.size());
    for (std::size_t i = 0; i < homes.size(); ++i) {
        gameDirs.push_back(scratch / std::to_string(i) / ".openarena");
        homes[i].make(gameDirs[i]);
    }
    std::vector<std::vector<double>> ms(homes.size()), ratio(homes.size());
    for (int r = 0; r < rounds; ++r) {
        std::vector<double> now(homes.size());
        for (std::size_t k = 0; k < homes.size(); ++k) {
            const std::size_t i = (k + std::size_t(r)) % homes.size();
            const auto start = Clock::now();
            got[i] = ReadGameName(ChainFolders(gameDirs[i].string(), "baseoa"));
            now[i] = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        for (std::size_t i = 0; i < homes.size(); ++i) {
            ms[i].push_back(now[i]);
            ratio[i].push_back(now[i] / now[0]);
        }
    }
    std::printf("%-55s %10s %10s %10s %10s  %s\n", "home", "median ms", "max ms", "x ref", "work",
                "result");
    for (std::size_t i = 0; i < homes.size(); ++i)
        std::printf("%-55s %10.3f %10.3f %10.1f %10zu  %s\n", homes[i].what.c_str(), Median(ms[i]),
                    *std::max_element(ms[i].begin(), ms[i].end()), Median(ratio[i]), got[i].work,
                    Describe(got[i]).c_str());
    fs::remove_all(scratch);
    return 0;
}
