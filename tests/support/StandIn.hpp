// A stand-in for a running game: a copy of /bin/sleep under the game's executable name, started
// by the test (optionally through a wrapper such as setpriv) and ended by its id. It runs with
// HOME set to its folder, as the game of a player whose home that is: it counts for the configs
// under folder/.openarena.
#pragma once

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

class TStandIn {
  public:
    // Copies /bin/sleep to folder/name and runs wrapper..., folder/name, "300". pid() is 0 when
    // it could not be started.
    TStandIn(const std::string& folder, const std::string& name,
             std::vector<std::string> wrapper = {}) {
        const std::string exe = folder + "/" + name;
        std::error_code ec;
        std::filesystem::copy_file("/bin/sleep", exe,
                                   std::filesystem::copy_options::overwrite_existing, ec);
        std::vector<std::string> args = std::move(wrapper);
        args.push_back(exe);
        args.push_back("300");
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = {"HOME=" + folder};
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("HOME=", 0) != 0)
                env.push_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        if (ec || ::posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
            pid_ = 0;
        // A wrapper execs the copy a moment later; the new program's name shows before its
        // environment does.
        for (int i = 0; pid_ && i < 200 && (Comm() != name.substr(0, 15) || !HasEnvironment()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~TStandIn() { Stop(); }
    TStandIn(const TStandIn&) = delete;
    TStandIn& operator=(const TStandIn&) = delete;

    int pid() const { return pid_; }

    // Ends it; with reap false it stays a zombie until Stop is called again with true.
    void Stop(bool reap = true) {
        if (!pid_)
            return;
        if (!killed_)
            ::kill(pid_, SIGKILL);
        killed_ = true;
        if (!reap)
            return;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
    }

    // Waits until the kill has turned it into a zombie.
    void WaitUntilExited() const {
        siginfo_t info{};
        ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT);
    }

  private:
    bool HasEnvironment() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/environ");
        return in.get() != std::char_traits<char>::eof();
    }
    std::string Comm() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/comm");
        std::string comm;
        std::getline(in, comm);
        return comm;
    }

    pid_t pid_ = 0;
    bool killed_ = false;
};
