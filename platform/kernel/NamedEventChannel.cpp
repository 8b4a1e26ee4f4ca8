#include "platform/kernel/NamedEventChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/text/Text.h"

namespace {

constexpr int kRequestTimeoutMs = 1000;  // a silent peer never holds up the owner for longer
constexpr int kConnectTimeoutMs = 1000;  // nor a busy owner a second start
constexpr char kDone = 'K';

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void reset(int fd) {
        if (fd_ >= 0) close(fd_);
        fd_ = fd;
    }
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

bool IsPrivateFolder(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & 077) == 0;
}

// The socket and lock files of a name; a name that is not a plain file name, or too long
// for a socket address, is replaced by its hash.
struct NamePaths {
    std::string folder;
    std::string socketFile;
    std::string socket;  // folder/socketFile
    std::string lock;
};

bool PathsOf(const std::u16string& name, NamePaths* paths) {
    const std::string folder = NamedEventChannel::Folder();
    if (folder.empty()) return false;
    std::string file = Utf16ToUtf8(name);
    bool plain = !file.empty() && file[0] != '.' && file.size() <= 64;
    for (char c : file)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) plain = false;
    if (!plain) {
        uint64_t hash = 1469598103934665603ull;
        for (char16_t c : name) hash = (hash ^ c) * 1099511628211ull;
        char hex[20];
        std::snprintf(hex, sizeof hex, "#%016llx", static_cast<unsigned long long>(hash));
        file = hex;
    }
    paths->folder = folder;
    paths->socketFile = file + ".sock";
    paths->socket = folder + "/" + paths->socketFile;
    paths->lock = folder + "/" + file + ".lock";
    return true;
}

// The address of a name's socket file. A path too long for an address is reached through
// a descriptor of its folder instead, held while the address is in use.
class SocketAddress {
public:
    explicit SocketAddress(const NamePaths& paths) {
        std::string path = paths.socket;
        if (path.size() >= sizeof address_.sun_path) {
            folder_.reset(open(paths.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (folder_.get() < 0) return;
            path = "/proc/self/fd/" + std::to_string(folder_.get()) + "/" + paths.socketFile;
            if (path.size() >= sizeof address_.sun_path) return;
        }
        address_.sun_family = AF_UNIX;
        std::memcpy(address_.sun_path, path.data(), path.size());
        size_ = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    }
    bool Valid() const { return size_ != 0; }
    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&address_); }
    socklen_t Size() const { return size_; }

private:
    Fd folder_;
    sockaddr_un address_{};
    socklen_t size_ = 0;
};

// Whether a live process holds the name's lock.
bool IsOwned(const std::string& lockPath) {
    Fd lock(open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (lock.get() < 0) return false;
    if (flock(lock.get(), LOCK_SH | LOCK_NB) == 0) return false;
    return errno == EWOULDBLOCK;
}

bool PeerIsSameUser(int fd) {
    ucred credentials;
    socklen_t length = sizeof credentials;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && credentials.uid == getuid();
}

// A connection to the owner of the name, checked to belong to this user; -1 when none.
// The connect never blocks: an owner that is just starting to listen, or too busy to take
// the connection, is tried again until the time-out.
int ConnectToOwner(const std::u16string& name) {
    NamePaths paths;
    if (!PathsOf(name, &paths)) return -1;
    const SocketAddress address(paths);
    if (!address.Valid()) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
    for (;;) {
        Fd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (fd.get() < 0) return -1;
        if (connect(fd.get(), address.Get(), address.Size()) == 0)
            return PeerIsSameUser(fd.get()) ? fd.release() : -1;
        if (errno != EAGAIN && errno != ECONNREFUSED && errno != ENOENT) return -1;
        if (!IsOwned(paths.lock) || std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool WaitReadable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    int r;
    do {
        r = poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    return r > 0;
}

}  // namespace

std::string NamedEventChannel::Folder(std::string* problem) {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime && runtime[0] == '/' && IsPrivateFolder(runtime))
        return runtime;
    const char* tmp = std::getenv("TMPDIR");
    std::string folder =
        std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/cadenza2-" + std::to_string(getuid());
    // mkdir fails on anything already there, so what is found is checked, not trusted.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        if (problem) *problem = folder + ": " + std::strerror(errno);
        return {};
    }
    if (!IsPrivateFolder(folder)) {
        if (problem) *problem = folder + " is not a folder of this user closed to others";
        return {};
    }
    return folder;
}

NamedEventChannel::BindResult NamedEventChannel::Bind(const std::u16string& name,
                                                      std::function<void(Request)> onRequest,
                                                      std::unique_ptr<NamedEventChannel>* channel) {
    NamePaths paths;
    if (!PathsOf(name, &paths)) {
        std::string problem;
        if (Folder(&problem).empty()) {
            // The name then works inside this process only; said once, as it holds for all.
            static std::once_flag said;
            std::call_once(said, [&] {
                std::fprintf(stderr, "Cadenza2: %s; named events reach no other process\n", problem.c_str());
            });
        }
        return BindResult::kFailed;
    }
    // An owner may remove its lock file as it ends, after another start opened it: a lock
    // on a file no longer under the name counts for nothing, so try again then.
    Fd lock;
    for (int attempt = 0;; ++attempt) {
        if (attempt == 3) return BindResult::kFailed;
        lock.reset(open(paths.lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (lock.get() < 0) return BindResult::kFailed;
        if (flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK) return BindResult::kFailed;
            // Held by a live process of this user, the only one who can enter the folder.
            return BindResult::kTaken;
        }
        struct stat held, named;
        if (fstat(lock.get(), &held) == 0 && stat(paths.lock.c_str(), &named) == 0 &&
            held.st_ino == named.st_ino && held.st_dev == named.st_dev)
            break;
    }
    // A socket file left by an owner that was killed goes; the lock says it is dead.
    unlink(paths.socket.c_str());
    const SocketAddress address(paths);
    Fd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!address.Valid() || fd.get() < 0) return BindResult::kFailed;
    if (bind(fd.get(), address.Get(), address.Size()) != 0) return BindResult::kFailed;
    if (listen(fd.get(), 16) != 0) {
        unlink(paths.socket.c_str());
        return BindResult::kFailed;
    }
    Fd stop(eventfd(0, EFD_CLOEXEC));
    if (stop.get() < 0) {
        unlink(paths.socket.c_str());
        return BindResult::kFailed;
    }
    channel->reset(new NamedEventChannel(fd.release(), stop.release(), lock.release(), paths.socket,
                                         paths.lock, std::move(onRequest)));
    return BindResult::kOwned;
}

bool NamedEventChannel::Send(const std::u16string& name, Request request) {
    Fd fd(ConnectToOwner(name));
    if (fd.get() < 0) return false;
    char byte = request;
    if (send(fd.get(), &byte, 1, MSG_NOSIGNAL) != 1) return false;
    // The owner answers once the request has taken effect.
    char answer = 0;
    return WaitReadable(fd.get(), kRequestTimeoutMs) && recv(fd.get(), &answer, 1, 0) == 1 && answer == kDone;
}

bool NamedEventChannel::Exists(const std::u16string& name) {
    Fd fd(ConnectToOwner(name));
    return fd.get() >= 0;
}

NamedEventChannel::NamedEventChannel(int listenFd, int stopFd, int lockFd, std::string socketPath,
                                     std::string lockPath, std::function<void(Request)> onRequest)
    : listenFd_(listenFd),
      stopFd_(stopFd),
      lockFd_(lockFd),
      socketPath_(std::move(socketPath)),
      lockPath_(std::move(lockPath)),
      onRequest_(std::move(onRequest)) {
    listener_ = std::thread([this] { Listen(); });
}

NamedEventChannel::~NamedEventChannel() {
    uint64_t one = 1;
    if (write(stopFd_, &one, sizeof one) != static_cast<ssize_t>(sizeof one)) {
        // An eventfd write only fails on overflow, which one write cannot cause.
    }
    listener_.join();
    // The files go while the lock still says who owns them.
    unlink(socketPath_.c_str());
    unlink(lockPath_.c_str());
    close(listenFd_);
    close(stopFd_);
    close(lockFd_);
}

void NamedEventChannel::Listen() {
    for (;;) {
        pollfd p[2] = {{listenFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
        if (poll(p, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (p[1].revents) return;
        if (!(p[0].revents & POLLIN)) continue;
        Fd connection(accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC));
        if (connection.get() < 0) continue;
        if (PeerIsSameUser(connection.get())) ServeConnection(connection.get());
    }
}

void NamedEventChannel::ServeConnection(int fd) {
    if (!WaitReadable(fd, kRequestTimeoutMs)) return;
    char byte = 0;
    if (recv(fd, &byte, 1, 0) != 1) return;
    if (byte != kSet && byte != kReset) return;
    onRequest_(static_cast<Request>(byte));
    char done = kDone;
    send(fd, &done, 1, MSG_NOSIGNAL);
}
