#include "platform/kernel/NamedEventChannel.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "platform/text/Text.h"

namespace {

constexpr int kRequestTimeoutMs = 1000;  // a silent peer never holds up the owner for longer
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
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// "\0Cadenza2.event.<uid>.<name>"; a name too long for the address is replaced by its hash.
socklen_t AddressOf(const std::u16string& name, sockaddr_un* address) {
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    std::string text = "Cadenza2.event." + std::to_string(getuid()) + ".";
    std::string utf8 = Utf16ToUtf8(name);
    if (text.size() + utf8.size() + 1 > sizeof address->sun_path) {
        uint64_t hash = 1469598103934665603ull;
        for (char16_t c : name) hash = (hash ^ c) * 1099511628211ull;
        char hex[20];
        std::snprintf(hex, sizeof hex, "#%016llx", static_cast<unsigned long long>(hash));
        utf8 = hex;
    }
    text += utf8;
    std::memcpy(address->sun_path + 1, text.data(), text.size());
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + text.size());
}

bool PeerIsSameUser(int fd) {
    ucred credentials;
    socklen_t length = sizeof credentials;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && credentials.uid == getuid();
}

// A connection to the owner of the name, checked to belong to this user; -1 when none.
int ConnectToOwner(const std::u16string& name) {
    sockaddr_un address;
    socklen_t length = AddressOf(name, &address);
    Fd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.get() < 0) return -1;
    if (connect(fd.get(), reinterpret_cast<sockaddr*>(&address), length) != 0) return -1;
    if (!PeerIsSameUser(fd.get())) return -1;
    return fd.release();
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

NamedEventChannel::BindResult NamedEventChannel::Bind(const std::u16string& name,
                                                      std::function<void(Request)> onRequest,
                                                      std::unique_ptr<NamedEventChannel>* channel) {
    sockaddr_un address;
    socklen_t length = AddressOf(name, &address);
    Fd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.get() < 0) return BindResult::kFailed;
    // An owner may end between a failed bind and the check that it lives: try again then.
    for (int attempt = 0; bind(fd.get(), reinterpret_cast<sockaddr*>(&address), length) != 0; ++attempt) {
        if (errno != EADDRINUSE) return BindResult::kFailed;
        // Held by a live process; it counts only when that process is this user's.
        if (Exists(name)) return BindResult::kTaken;
        if (attempt == 2) return BindResult::kFailed;
    }
    if (listen(fd.get(), 16) != 0) return BindResult::kFailed;
    Fd stop(eventfd(0, EFD_CLOEXEC));
    if (stop.get() < 0) return BindResult::kFailed;
    channel->reset(new NamedEventChannel(fd.release(), stop.release(), std::move(onRequest)));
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

NamedEventChannel::NamedEventChannel(int listenFd, int stopFd, std::function<void(Request)> onRequest)
    : listenFd_(listenFd), stopFd_(stopFd), onRequest_(std::move(onRequest)) {
    listener_ = std::thread([this] { Listen(); });
}

NamedEventChannel::~NamedEventChannel() {
    uint64_t one = 1;
    if (write(stopFd_, &one, sizeof one) != static_cast<ssize_t>(sizeof one)) {
        // An eventfd write only fails on overflow, which one write cannot cause.
    }
    listener_.join();
    close(listenFd_);
    close(stopFd_);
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
