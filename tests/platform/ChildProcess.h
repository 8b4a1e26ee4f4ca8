// Runs this test program again as a child process in a given mode, so that a test can
// look at the platform from a second process or from a fresh start of the library.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_child {

// The mode this process was started in, or empty in the ordinary test run.
std::string Mode();
// A value handed to the child (its C2_TEST_ARG), empty when none.
std::string Argument();

// Starts the test program as a child in mode with argument, plus extra "NAME=value"
// environment entries. Returns its process id, or -1.
pid_t Start(const std::string& mode, const std::string& argument,
            const std::vector<std::string>& environment = {});
// Waits for a child; its exit status (0 ... 255), or -1 when it did not exit normally.
int Wait(pid_t child);
// Start and Wait.
int Run(const std::string& mode, const std::string& argument,
        const std::vector<std::string>& environment = {});

}  // namespace testing_child
