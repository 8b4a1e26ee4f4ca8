#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ChildProcess.h"
#include "platform/kernel/Kernel.h"
#include "platform/system/Errors.h"
#include "platform/text/Text.h"

namespace {

// Child processes: "set" opens the named event as a second start does and sets it;
// "own" creates it and keeps it until killed.
int RunChildMode() {
    std::string mode = testing_child::Mode();
    if (mode.empty()) return 0;
    std::u16string name = Utf8ToUtf16(testing_child::Argument());
    if (mode == "set") {
        HANDLE event = CreateEventW(FALSE, FALSE, name.c_str());
        if (!event) _exit(10);
        if (GetLastError() != ERROR_ALREADY_EXISTS) _exit(11);
        if (!SetEvent(event)) _exit(12);
        HANDLE opened = OpenEventW(name.c_str());
        if (!opened) _exit(13);
        CloseHandle(opened);
        CloseHandle(event);
        _exit(0);
    }
    if (mode == "own") {
        HANDLE event = CreateEventW(FALSE, FALSE, name.c_str());
        if (!event || GetLastError() != ERROR_SUCCESS) _exit(20);
        for (;;) pause();
    }
    return 0;
}
[[maybe_unused]] const int kChildMode = RunChildMode();

std::u16string UniqueName(const char* what) {
    static int serial = 0;
    return Utf8ToUtf16("Cadenza2Test_" + std::to_string(getpid()) + "_" + what + "_" +
                       std::to_string(++serial));
}

std::string Narrow(const std::u16string& name) {
    return Utf16ToUtf8(name);
}

TEST(NamedEvents, ASecondProcessSetsTheOwnersEvent) {
    std::u16string name = UniqueName("show");
    SetLastError(ERROR_ALREADY_EXISTS);  // must be cleared by a fresh creation
    HANDLE event = CreateEventW(FALSE, FALSE, name.c_str());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);

    EXPECT_EQ(testing_child::Run("set", Narrow(name)), 0);
    EXPECT_EQ(WaitForSingleObject(event, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);  // auto-reset: taken once
    // A second start from the same process sees the same event.
    HANDLE again = CreateEventW(FALSE, FALSE, name.c_str());
    EXPECT_EQ(again, event);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(OpenEventW(name.c_str()), event);
    CloseHandle(again);
    CloseHandle(event);
    CloseHandle(event);
    // Every handle closed: the name is free again.
    EXPECT_EQ(OpenEventW(name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(testing_child::Run("set", Narrow(name)), 11);
}

TEST(NamedEvents, AKilledOwnerFreesTheName) {
    std::u16string name = UniqueName("killed");
    pid_t owner = testing_child::Start("own", Narrow(name));
    ASSERT_GT(owner, 0);
    HANDLE remote = nullptr;
    for (int i = 0; i < 500 && !remote; ++i) {
        remote = OpenEventW(name.c_str());
        if (!remote) Sleep(10);
    }
    ASSERT_NE(remote, nullptr) << "the owner never created its event";
    HANDLE second = CreateEventW(FALSE, FALSE, name.c_str());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(SetEvent(second));
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_FAILED);  // only the owner waits for it

    ASSERT_EQ(kill(owner, SIGKILL), 0);
    EXPECT_EQ(testing_child::Wait(owner), -1);
    EXPECT_FALSE(SetEvent(remote));  // nobody to set any more, and it says so
    CloseHandle(remote);
    CloseHandle(second);

    // The next start owns the name.
    HANDLE mine = CreateEventW(FALSE, FALSE, name.c_str());
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(testing_child::Run("set", Narrow(name)), 0);
    EXPECT_EQ(WaitForSingleObject(mine, 5000), WAIT_OBJECT_0);
    CloseHandle(mine);
}

TEST(NamedEvents, OpeningAnUnknownNameFails) {
    EXPECT_EQ(OpenEventW(UniqueName("none").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // A name too long for a socket address still works.
    std::u16string longName = UniqueName("long") + std::u16string(200, u'x');
    HANDLE event = CreateEventW(TRUE, FALSE, longName.c_str());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(testing_child::Run("set", Narrow(longName)), 0);
    EXPECT_EQ(WaitForSingleObject(event, 5000), WAIT_OBJECT_0);
    CloseHandle(event);
}

// Sets an environment variable for one scope, then puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

std::string MakeFolder(const std::string& path, mode_t mode) {
    std::filesystem::create_directories(path);
    chmod(path.c_str(), mode);
    return path;
}

// The channel's socket lives where only this user can go: XDG_RUNTIME_DIR when that is
// private, else a private folder under TMPDIR; a folder that is not this user's own and
// closed is never used, and the name then works inside this process only.
TEST(NamedEvents, ChannelsLiveOnlyInAFolderClosedToOthers) {
    char base[] = "/tmp/c2ne-XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    const std::string root = base;
    const std::string user = "cadenza2-" + std::to_string(getuid());
    const std::string longRuntime = MakeFolder(root + "/" + std::string(100, 'l'), 0700);
    struct Case {
        const char* what;
        std::string runtime, tmp;
        std::string socketFolder;  // empty: no folder is safe
    };
    std::vector<Case> cases = {
        {"private runtime folder", MakeFolder(root + "/run", 0700), root, root + "/run"},
        {"runtime folder open to others", MakeFolder(root + "/open", 0755), MakeFolder(root + "/t1", 01777),
         root + "/t1/" + user},
        {"runtime folder path longer than a socket address", longRuntime, root, longRuntime},
    };
    // The folder under TMPDIR made beforehand: open to others, or a link to a private one.
    MakeFolder(root + "/t2", 01777);
    MakeFolder(root + "/t2/" + user, 0777);
    cases.push_back({"tmp folder open to others", "", root + "/t2", ""});
    MakeFolder(root + "/t3", 01777);
    std::filesystem::create_directory_symlink(root + "/run", root + "/t3/" + user);
    cases.push_back({"tmp folder is a link", "", root + "/t3", ""});
    if (geteuid() == 0) {
        MakeFolder(root + "/t4/" + user, 0700);
        ASSERT_EQ(chown((root + "/t4/" + user).c_str(), 65534, 65534), 0);
        cases.push_back({"tmp folder of another user", "", root + "/t4", ""});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtime);
        ScopedEnv tmp("TMPDIR", c.tmp);
        std::u16string name = UniqueName("where");
        HANDLE event = CreateEventW(FALSE, FALSE, name.c_str());
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
        const std::string socket = c.socketFolder + "/" + Narrow(name) + ".sock";
        if (c.socketFolder.empty()) {
            EXPECT_EQ(testing_child::Run("set", Narrow(name)), 11) << "another process reached the name";
        } else {
            EXPECT_TRUE(std::filesystem::is_socket(socket)) << socket;
            struct stat info;
            ASSERT_EQ(stat(c.socketFolder.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 077, 0u);
            EXPECT_EQ(testing_child::Run("set", Narrow(name)), 0);
            EXPECT_EQ(WaitForSingleObject(event, 5000), WAIT_OBJECT_0);
        }
        CloseHandle(event);
        if (!c.socketFolder.empty()) {
            EXPECT_FALSE(std::filesystem::exists(socket)) << "left behind";
        }
    }
    std::filesystem::remove_all(root);
}

}  // namespace
