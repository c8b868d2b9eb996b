// Running a shell command from a test: its exit status and everything it wrote to standard
// output (and whatever the command line sends there).
#pragma once

#include <cstdio>
#include <string>

#include <sys/wait.h>

namespace test_support {

struct CommandRun {
    int status = -1; // the exit status; -1 if it could not run or did not exit
    std::string output;
};

inline CommandRun runCommand(const std::string& cmd) {
    CommandRun r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.output.append(buf, n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

} // namespace test_support
