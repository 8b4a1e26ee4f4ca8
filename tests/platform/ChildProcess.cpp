/*
 * Starts the running test binary again and passes it a mode and an argument in two environment
 * variables. Start builds the environment and command line, and Wait turns the child's end into an
 * exit code. Run does both in turn, while Mode and Argument read the variables back inside the
 * child.
 */
#include "ChildProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

extern char** environ;

namespace testing_child {

std::string Mode() {
    const char* mode = std::getenv("C2_TEST_CHILD");
    return mode ? mode : "";
}

std::string Argument() {
    const char* argument = std::getenv("C2_TEST_ARG");
    return argument ? argument : "";
}

pid_t Start(const std::string& mode, const std::string& argument,
            const std::vector<std::string>& environment) {
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e) entries.emplace_back(*e);
    entries.push_back("C2_TEST_CHILD=" + mode);
    entries.push_back("C2_TEST_ARG=" + argument);
    entries.insert(entries.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    // The pointers lead into the strings, so entries must be complete by now; adding one later
    // could move them.
    for (std::string& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);
    // A cross build's tests run under an emulator (C2_TEST_EMULATOR), which must start the
    // child as well; it is handed the program's real path, not its own /proc/self/exe.
    char self[PATH_MAX] = "/proc/self/exe";
    char* emulator = std::getenv("C2_TEST_EMULATOR");
    // Replaces the link in self with the resolved path.
    if (emulator && !realpath("/proc/self/exe", self)) return -1;
    std::vector<char*> argv;
    if (emulator) argv.push_back(emulator);
    argv.push_back(self);
    argv.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    return child;
}

int Wait(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    // A child ended by a signal has no exit code and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Run(const std::string& mode, const std::string& argument, const std::vector<std::string>& environment) {
    pid_t child = Start(mode, argument, environment);
    return child < 0 ? -1 : Wait(child);
}

}  // namespace testing_child
