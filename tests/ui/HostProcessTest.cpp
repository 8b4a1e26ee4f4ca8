// The library in a program of its own (lattice2_host): a real window through SDL under
// Xvfb, the single instance across processes, and a new start after the first one was
// killed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/ui/BasicSkin.h"

// Starts the host program as a child process, drives it with a script file named in
// CADENZA2_SCRIPT, and judges it by its piped stdout, its exit code and the screenshot it leaves
// on disk. Child owns the process and the read end of the pipe. A test writes the skin and script
// first, starts the child, asserts Started(), and then calls WaitFor(), Finish() or Kill(). Both
// WaitFor() and Finish() feed one growing buffer, so text read by one is still there for the other
// and for Output(). Screenshots are converted to RGB565 so they can be compared directly with the
// screen BasicSkin composes.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Not copyable, because the destructor kills the process and closes the pipe. Only stdout is
// piped; stderr stays that of the test program.
class Child {
public:
    // Starts argv with the current environment plus env ("NAME=value"), stdout piped.
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
        // If no pipe can be made, pid_ and out_ keep their -1, so Started() is false and the
        // destructor has nothing to do.
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        std::vector<std::string> environment = env;
        // Ours first: getenv takes the first of two equal names.
        for (char** e = environ; *e; ++e) environment.emplace_back(*e);
        // The pointers refer into argv and environment, so environment must be complete before
        // this point: growing it later could move its strings.
        std::vector<char*> args, envs;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        for (const std::string& e : environment) envs.push_back(const_cast<char*>(e.c_str()));
        args.push_back(nullptr);
        envs.push_back(nullptr);
        // The p variant searches PATH, which lets a bare "xvfb-run" work as argv[0]. After a
        // failed spawn the pid is unspecified, hence the reset to -1.
        if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envs.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent must drop its copy of the write end, or read() would never report the end of
        // the output and Finish() would run into its time limit.
        close(pipeFds[1]);
        out_ = pipeFds[0];
    }
    ~Child() {
        // Covers a test that returns early from a failed ASSERT. Once reaped, the pid may belong
        // to another process, so it must not be signalled again.
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // Reads stdout until text appears or the time is up.
    bool WaitFor(const std::string& text, int seconds) {
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        while (output_.find(text) == std::string::npos) {
            const int left =
                int(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count());
            if (left <= 0 || !ReadSome(left)) return false;
        }
        return true;
    }
    // Collects the rest of stdout and the exit code; -1 when it did not end in time.
    int Finish(int seconds) {
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        while (true) {
            const int left =
                int(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count());
            if (left <= 0) return -1;
            if (!ReadSome(left)) break;
        }
        int status = 0;
        while (Clock::now() < until) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            usleep(10000);
        }
        return -1;
    }
    // Needs a started child, since kill() with pid -1 addresses every process it may signal. The
    // blocking wait means the process is gone before the caller starts the next one.
    void Kill() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        reaped_ = true;
    }
    const std::string& Output() const { return output_; }

private:
    // False at the end of the output.
    bool ReadSome(int timeoutMs) {
        pollfd fd{out_, POLLIN, 0};
        if (poll(&fd, 1, timeoutMs) <= 0) return true;
        char buffer[4096];
        const ssize_t n = read(out_, buffer, sizeof buffer);
        if (n <= 0) return false;
        output_.append(buffer, size_t(n));
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    bool reaped_ = false;
    std::string output_;
};

std::string HostProgram() {
    return ProgramFolder() + "/lattice2_host";
}

std::string WriteScript(const SkinFolder& folder, const std::string& name, const std::string& text) {
    folder.WriteText(name, text);
    return folder.HostPath(name);
}

std::string Headless() {
    return "CADENZA2_VIDEO=headless";
}

// Row by row from the top, so pixel (x, y) is at y * width + x: (30, 30) in a 320 wide shot is
// element 9630. Alpha is ignored.
std::vector<uint16_t> ShotPixels(const std::string& path, int* width, int* height) {
    const PixelImage shot = ReadPng(path);
    *width = shot.width;
    *height = shot.height;
    std::vector<uint16_t> pixels;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x)
            pixels.push_back(Rgb565(shot.At(x, y)[0], shot.At(x, y)[1], shot.At(x, y)[2]));
    }
    return pixels;
}

TEST(HostProgram, SdlWindowUnderXvfbTakesATapAndWritesAScreenshot) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    BasicSkin skin("host_sdl");
    const std::string shot = skin.Folder().HostPath("shot.png");
    // The tap falls inside Play (20,20 to 60,50). The wait after it leaves time for the button to
    // be drawn at rest again, as ExpectedScreen() has it.
    const std::string script =
        WriteScript(skin.Folder(), "script.txt", "wait 500\ntap 30 30\nwait 300\nshot " + shot + "\nquit\n");
    // The X11 libraries that SDL loads and unloads again keep allocations no suppression
    // can name; leaks are checked by the headless runs.
    Child host({"xvfb-run", "-a", "env", "ASAN_OPTIONS=detect_leaks=0", "CADENZA2_VIDEO=sdl",
                "CADENZA2_SCRIPT=" + script, HostProgram(), skin.Folder().SkinName("skin.xml"),
                UniqueEventName("hostSdl"), "Play"},
               {});
    ASSERT_TRUE(host.Started());
    EXPECT_EQ(host.Finish(60), 0) << host.Output();
    EXPECT_NE(host.Output().find("click Play"), std::string::npos) << host.Output();
    int width = 0, height = 0;
    const std::vector<uint16_t> pixels = ShotPixels(shot, &width, &height);
    ASSERT_EQ(width, BasicSkin::kWidth);
    ASSERT_EQ(height, BasicSkin::kHeight);
    EXPECT_TRUE(pixels == skin.ExpectedScreen()) << "the screenshot differs from the skin";
}

TEST(HostProgram, SecondStartEndsAtOnceAndShowsTheFirstWindow) {
    BasicSkin skin("host_second");
    const std::string skinName = skin.Folder().SkinName("skin.xml");
    // A minimized first instance presents nothing on its own.
    {
        const std::string script = WriteScript(skin.Folder(), "alone.txt", "wait 700\nquit\n");
        Child alone({HostProgram(), skinName, UniqueEventName("hostAlone"), "--minimize"},
                    {Headless(), "CADENZA2_SCRIPT=" + script});
        ASSERT_TRUE(alone.Started());
        EXPECT_EQ(alone.Finish(30), 0);
        EXPECT_NE(alone.Output().find("presents 0\n"), std::string::npos) << alone.Output();
    }
    const std::string shot = skin.Folder().HostPath("shot.png");
    const std::string script =
        WriteScript(skin.Folder(), "first.txt", "wait 3000\nshot " + shot + "\nquit\n");
    // Both starts must pass the same event name; that is how the second finds the first. The 3 s
    // wait keeps the first alive meanwhile.
    Child first({HostProgram(), skinName, UniqueEventName("hostSecond"), "--minimize"},
                {Headless(), "CADENZA2_SCRIPT=" + script});
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(first.WaitFor("loaded\n", 20)) << first.Output();

    const auto started = Clock::now();
    Child second({HostProgram(), skinName, UniqueEventName("hostSecond")}, {Headless()});
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(second.Finish(20), 0);
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(3));
    EXPECT_EQ(second.Output(), "another instance runs\n");

    EXPECT_EQ(first.Finish(30), 0);
    // The run above presented nothing while minimized, so any frame here comes from the second
    // start. A count such as "presents 10" does not contain "presents 0".
    EXPECT_EQ(first.Output().find("presents 0\n"), std::string::npos) << first.Output();
    int width = 0, height = 0;
    EXPECT_TRUE(ShotPixels(shot, &width, &height) == skin.ExpectedScreen())
        << "the first instance came back with a full frame";
}

TEST(HostProgram, ANewStartRunsAfterTheFirstWasKilled) {
    BasicSkin skin("host_killed");
    const std::string skinName = skin.Folder().SkinName("skin.xml");
    const std::string longScript = WriteScript(skin.Folder(), "long.txt", "wait 30000\nquit\n");
    Child first({HostProgram(), skinName, UniqueEventName("hostKilled")},
                {Headless(), "CADENZA2_SCRIPT=" + longScript});
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(first.WaitFor("loaded\n", 20)) << first.Output();
    first.Kill();

    const std::string tapScript =
        WriteScript(skin.Folder(), "tap.txt", "wait 200\ntap 100 30\nwait 100\nquit\n");
    Child next({HostProgram(), skinName, UniqueEventName("hostKilled"), "Stop"},
               {Headless(), "CADENZA2_SCRIPT=" + tapScript});
    ASSERT_TRUE(next.Started());
    EXPECT_EQ(next.Finish(30), 0);
    // The two lines must be adjacent: the new process got past the instance check, loaded the skin
    // and took the tap at (100, 30), inside Stop.
    EXPECT_NE(next.Output().find("loaded\nclick Stop\n"), std::string::npos) << next.Output();
}

}  // namespace
