/*
 * Runs an sd-bus connection on a thread of its own and links it to the player through a
 * mutex-guarded MediaStatus and an eventfd. Inward, the loop in Serve dispatches bus calls to
 * handlers; a command for the player leaves them as a posted window message, and the reply does
 * not wait for it to be carried out. Outward, MediaControlsUpdate stores a status and wakes the
 * loop, SignalChanges compares it with what was last announced, and the status getters answer from
 * a Snapshot. MediaControlsClose must be the last call on a handle, since it joins the thread and
 * frees the object.
 */
#include "platform/media/MediaControls.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/text/Text.h"

namespace {

constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";
constexpr const char* kRootInterface = "org.mpris.MediaPlayer2";
constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
constexpr const char* kNoTrack = "/org/mpris/MediaPlayer2/TrackList/NoTrack";

using Clock = std::chrono::steady_clock;

// Track 42 becomes "/org/cadenza2/track/42". OnSetPosition compares a caller's path with this
// text, so GetMetadata and that check must keep using the same function.
std::string TrackPath(uint64_t id) {
    return id == 0 ? kNoTrack : "/org/cadenza2/track/" + std::to_string(id);
}

// A value outside the enumeration also comes out as "Stopped", so the bus is never given an empty
// status.
const char* PlaybackText(MediaPlayback playback) {
    switch (playback) {
        case MediaPlayback::Playing:
            return "Playing";
        case MediaPlayback::Paused:
            return "Paused";
        case MediaPlayback::Stopped:
            break;
    }
    return "Stopped";
}

// Compares the fields GetMetadata builds its reply from. A field added there has to be added here
// too, or a change in it alone would not be signalled.
bool SameTrack(const MediaStatus& a, const MediaStatus& b) {
    return a.trackId == b.trackId && a.title == b.title && a.artist == b.artist && a.album == b.album &&
           a.lengthUs == b.lengthUs;
}

}  // namespace

// Shared by the caller's thread and the bus thread. The strings, window and wakeFd are set before
// the thread starts and not changed while it runs, so they are read without the mutex.
struct MediaControlsObject {
    HWND window = nullptr;
    std::string name;
    std::string identity;
    std::string desktopEntry;
    // An eventfd that gets Serve out of poll when there is a new status or a request to quit.
    int wakeFd = -1;
    std::thread thread;

    std::mutex mutex;
    MediaStatus status;       // under mutex
    Clock::time_point stamp;  // under mutex: when status.positionUs held
    bool pending = false;     // under mutex: a published status not yet signalled
    bool quit = false;        // under mutex

    // Bus thread only.
    sd_bus* bus = nullptr;
    // The status peers were last told about. It starts at the defaults, so the first publication
    // signals just what differs from a stopped player with no track at full volume.
    MediaStatus signalled;

    void Serve();
    bool Connect();
    void SignalChanges();
    void Post(MediaCommand command, LPARAM argument = 0) {
        PostMessageW(window, WM_APP_MEDIA, static_cast<WPARAM>(command), argument);
    }
    // Returns a copy of the published status and, through positionUs when it is not null, the
    // position as of now; the copy's own positionUs stays as published. Playing from 10000000 with
    // a stamp 2.5 s old gives 12500000, or 12000000 if that is the track's length. A length of 0
    // sets no upper limit. It locks the mutex, which is not recursive, so the caller must not hold
    // it.
    MediaStatus Snapshot(int64_t* positionUs) {
        std::lock_guard<std::mutex> lock(mutex);
        int64_t position = status.positionUs;
        if (status.playback == MediaPlayback::Playing) {
            position += std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - stamp).count();
            if (status.lengthUs > 0 && position > status.lengthUs) position = status.lengthUs;
        }
        if (positionUs) *positionUs = position;
        return status;
    }
};

namespace {

// The vtables are registered with the object as userdata and their entries use offset 0, so
// handlers and getters receive the object pointer itself.
MediaControlsObject* Self(void* userdata) {
    return static_cast<MediaControlsObject*>(userdata);
}

// ------------------------------------------------------------------ methods

int OnSimpleMethod(sd_bus_message* message, void* userdata, sd_bus_error*) {
    struct Entry {
        const char* member;
        MediaCommand command;
    };
    static const Entry kEntries[] = {
        {"PlayPause", MediaCommand::PlayPause}, {"Play", MediaCommand::Play},
        {"Pause", MediaCommand::Pause},         {"Stop", MediaCommand::Stop},
        {"Next", MediaCommand::Next},           {"Previous", MediaCommand::Previous},
        {"Raise", MediaCommand::Raise},         {"Quit", MediaCommand::Quit},
    };
    const char* member = sd_bus_message_get_member(message);
    for (const Entry& e : kEntries) {
        if (member && std::strcmp(member, e.member) == 0) Self(userdata)->Post(e.command);
    }
    return sd_bus_reply_method_return(message, "");
}

int OnSeek(sd_bus_message* message, void* userdata, sd_bus_error*) {
    int64_t offset = 0;
    const int r = sd_bus_message_read(message, "x", &offset);
    // A negative return makes sd-bus answer the caller with an error, so a failed read posts
    // nothing.
    if (r < 0) return r;
    // The offset is passed on unchecked: it may be negative or reach past either end of the track,
    // and the window's handler has to cope with that.
    Self(userdata)->Post(MediaCommand::Seek, static_cast<LPARAM>(offset));
    return sd_bus_reply_method_return(message, "");
}

int OnSetPosition(sd_bus_message* message, void* userdata, sd_bus_error*) {
    const char* track = nullptr;
    int64_t position = 0;
    const int r = sd_bus_message_read(message, "ox", &track, &position);
    if (r < 0) return r;
    // With track 7 of length 180000000 playing, the path ending in /7 and position 60000000 are
    // posted, while 200000000 is not. An ignored request still gets the ordinary empty reply.
    const MediaStatus now = Self(userdata)->Snapshot(nullptr);
    // A position for another track, or outside this one, is ignored, as the interface asks.
    if (now.trackId != 0 && TrackPath(now.trackId) == track && position >= 0 && position <= now.lengthUs) {
        Self(userdata)->Post(MediaCommand::SetPosition, static_cast<LPARAM>(position));
    }
    return sd_bus_reply_method_return(message, "");
}

int OnOpenUri(sd_bus_message* message, void*, sd_bus_error* error) {
    // The player plays from its card only: nobody on the bus names files for it.
    (void)message;
    return sd_bus_error_set(error, SD_BUS_ERROR_NOT_SUPPORTED,
                            "Cadenza2 plays files from its own folder tree");
}

// ------------------------------------------------------------------ properties

int GetTrue(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
    return sd_bus_message_append(reply, "b", 1);
}

int GetFalse(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
    return sd_bus_message_append(reply, "b", 0);
}

int GetRate(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
    return sd_bus_message_append(reply, "d", 1.0);
}

int SetRate(sd_bus*, const char*, const char*, const char*, sd_bus_message* value, void*, sd_bus_error*) {
    // One rate only; the value is read and left.
    double rate = 1.0;
    return sd_bus_message_read(value, "d", &rate);
}

int GetNoStrings(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                 sd_bus_error*) {
    // For an array the argument after the signature is the element count, so 0 appends an empty
    // list.
    return sd_bus_message_append(reply, "as", 0);
}

int GetIdentity(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata,
                sd_bus_error*) {
    return sd_bus_message_append(reply, "s", Self(userdata)->identity.c_str());
}

int GetDesktopEntry(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata,
                    sd_bus_error*) {
    return sd_bus_message_append(reply, "s", Self(userdata)->desktopEntry.c_str());
}

int GetPlaybackStatus(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata,
                      sd_bus_error*) {
    return sd_bus_message_append(reply, "s", PlaybackText(Self(userdata)->Snapshot(nullptr).playback));
}

int GetPosition(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata,
                sd_bus_error*) {
    int64_t position = 0;
    Self(userdata)->Snapshot(&position);
    return sd_bus_message_append(reply, "x", position);
}

int GetVolume(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata,
              sd_bus_error*) {
    return sd_bus_message_append(reply, "d", Self(userdata)->Snapshot(nullptr).volume);
}

int SetVolume(sd_bus*, const char*, const char*, const char*, sd_bus_message* value, void* userdata,
              sd_bus_error* error) {
    double volume = 0;
    const int r = sd_bus_message_read(value, "d", &volume);
    if (r < 0) return r;
    // This has to precede the clamp: NaN fails both comparisons there and would reach lround,
    // whose result for it is unspecified.
    if (!std::isfinite(volume))
        return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "volume is not a number");
    // The scaled level travels as an integer: 0.5 is posted as 500000, and 1.7 is first cut to 1
    // and posted as 1000000. The stored status is left alone, so GetVolume reports the new level
    // once the player publishes it.
    volume = volume < 0 ? 0 : volume > 1 ? 1 : volume;
    Self(userdata)->Post(MediaCommand::SetVolume,
                         static_cast<LPARAM>(std::lround(volume * kMediaVolumeScale)));
    return 0;
}

int AppendText(sd_bus_message* reply, const char* key, const std::u16string& text) {
    return sd_bus_message_append(reply, "{sv}", key, "s", Utf16ToUtf8(text).c_str());
}

int GetMetadata(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata,
                sd_bus_error*) {
    // One snapshot serves the whole reply, so the title, artist and length belong to the same
    // track even if an update arrives meanwhile.
    const MediaStatus s = Self(userdata)->Snapshot(nullptr);
    int r = sd_bus_message_open_container(reply, 'a', "{sv}");
    if (r < 0) return r;
    const std::string track = TrackPath(s.trackId);
    r = sd_bus_message_append(reply, "{sv}", "mpris:trackid", "o", track.c_str());
    // With no track the dictionary holds the track id alone. From here r carries the first failure
    // past the remaining appends to the check before the container is closed.
    if (r >= 0 && s.trackId != 0) {
        r = sd_bus_message_append(reply, "{sv}", "mpris:length", "x", s.lengthUs);
        if (r >= 0) r = AppendText(reply, "xesam:title", s.title);
        if (r >= 0 && !s.artist.empty()) {
            // The artist is sent as a list of strings, here with one element, hence the count 1
            // before the text.
            r = sd_bus_message_append(reply, "{sv}", "xesam:artist", "as", 1, Utf16ToUtf8(s.artist).c_str());
        }
        if (r >= 0 && !s.album.empty()) r = AppendText(reply, "xesam:album", s.album);
    }
    if (r < 0) return r;
    return sd_bus_message_close_container(reply);
}

const sd_bus_vtable kRootVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Raise", "", "", OnSimpleMethod, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Quit", "", "", OnSimpleMethod, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("CanQuit", "b", GetTrue, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("CanRaise", "b", GetTrue, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("HasTrackList", "b", GetFalse, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Identity", "s", GetIdentity, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("DesktopEntry", "s", GetDesktopEntry, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("SupportedUriSchemes", "as", GetNoStrings, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("SupportedMimeTypes", "as", GetNoStrings, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_VTABLE_END,
};

// The names flagged EMITS_CHANGE are the ones SignalChanges may announce, so the two must be kept
// in step. Position has no such flag: clients read it when they need it and learn of jumps from
// Seeked.
const sd_bus_vtable kPlayerVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Next", "", "", OnSimpleMethod, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Previous", "", "", OnSimpleMethod, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Pause", "", "", OnSimpleMethod, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("PlayPause", "", "", OnSimpleMethod, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Stop", "", "", OnSimpleMethod, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Play", "", "", OnSimpleMethod, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Seek", "x", "", OnSeek, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SetPosition", "ox", "", OnSetPosition, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("OpenUri", "s", "", OnOpenUri, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_SIGNAL("Seeked", "x", 0),
    SD_BUS_PROPERTY("PlaybackStatus", "s", GetPlaybackStatus, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_WRITABLE_PROPERTY("Rate", "d", GetRate, SetRate, 0, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("Metadata", "a{sv}", GetMetadata, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_WRITABLE_PROPERTY("Volume", "d", GetVolume, SetVolume, 0,
                             SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE | SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("Position", "x", GetPosition, 0, 0),
    SD_BUS_PROPERTY("MinimumRate", "d", GetRate, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("MaximumRate", "d", GetRate, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("CanGoNext", "b", GetTrue, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("CanGoPrevious", "b", GetTrue, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("CanPlay", "b", GetTrue, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("CanPause", "b", GetTrue, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("CanSeek", "b", GetTrue, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("CanControl", "b", GetTrue, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_VTABLE_END,
};

}  // namespace

bool MediaControlsObject::Connect() {
    // The session bus is the user's own: any peer on it may drive the player, as any
    // program of the user's may press its keys.
    if (sd_bus_open_user(&bus) < 0) return false;
    // The objects are registered before the name is requested, so a peer that sees the name appear
    // can already call them.
    if (sd_bus_add_object_vtable(bus, nullptr, kObjectPath, kRootInterface, kRootVtable, this) < 0 ||
        sd_bus_add_object_vtable(bus, nullptr, kObjectPath, kPlayerInterface, kPlayerVtable, this) < 0) {
        return false;
    }
    const std::string wanted = "org.mpris.MediaPlayer2." + name;
    // With flags 0 the request fails at once if the name is taken, instead of queueing for it. A
    // process 4242 then tries the same name ending in ".instance4242".
    if (sd_bus_request_name(bus, wanted.c_str(), 0) >= 0) return true;
    const std::string instance = wanted + ".instance" + std::to_string(getpid());
    return sd_bus_request_name(bus, instance.c_str(), 0) >= 0;
}

// Turns the latest unsignalled status into bus signals. Several updates between two rounds of the
// loop collapse into one comparison, so intermediate values are not announced.
void MediaControlsObject::SignalChanges() {
    MediaStatus now;
    int64_t position = 0;
    {
        // The lock is confined to this block because Snapshot takes the same mutex.
        std::lock_guard<std::mutex> lock(mutex);
        if (!pending) return;
        pending = false;
    }
    now = Snapshot(&position);
    std::vector<const char*> names;
    if (now.playback != signalled.playback) names.push_back("PlaybackStatus");
    if (!SameTrack(now, signalled)) names.push_back("Metadata");
    if (now.volume != signalled.volume) names.push_back("Volume");
    if (!names.empty()) {
        // sd-bus expects a null-terminated list of names and calls the getters for the values.
        // Those lock the mutex through Snapshot, so it must not be held during the emit.
        names.push_back(nullptr);
        sd_bus_emit_properties_changed_strv(bus, kObjectPath, kPlayerInterface,
                                            const_cast<char**>(names.data()));
    }
    if (now.seeked) sd_bus_emit_signal(bus, kObjectPath, kPlayerInterface, "Seeked", "x", position);
    signalled = now;
}

// The body of the bus thread. Handlers and getters run inside sd_bus_process or the emit calls, so
// the connection is used from this thread alone. Once the loop ends it does not reconnect; the
// object remains until MediaControlsClose.
void MediaControlsObject::Serve() {
    if (!Connect()) {
        // No session bus (a device, a headless run), or it refused us: stay off, quietly.
        if (bus) bus = sd_bus_flush_close_unref(bus);
        return;
    }
    for (;;) {
        int r = 0;
        // Each call handles at most one message. The queue is drained before sleeping because
        // messages sd-bus has already read would not make the descriptor readable again.
        while ((r = sd_bus_process(bus, nullptr)) > 0) {}
        if (r < 0) break;  // the bus went away
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Tested before SignalChanges, so a status published just before closing may go
            // unannounced.
            if (quit) break;
        }
        SignalChanges();
        if (sd_bus_flush(bus) < 0) break;
        uint64_t timeoutUs = UINT64_MAX;
        // The timeout is an absolute CLOCK_MONOTONIC time in microseconds, with UINT64_MAX for
        // none, whereas poll wants a relative number of milliseconds.
        sd_bus_get_timeout(bus, &timeoutUs);
        int timeoutMs = -1;
        if (timeoutUs != UINT64_MAX) {
            struct timespec ts {};
            clock_gettime(CLOCK_MONOTONIC, &ts);
            const uint64_t nowUs =
                static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
            // Rounds up so that poll does not return just short of the deadline and spin: 1500 us
            // left gives 2 ms. The cap of 60000 keeps the value within int and merely costs an
            // extra round.
            timeoutMs = timeoutUs <= nowUs
                            ? 0
                            : static_cast<int>(std::min<uint64_t>((timeoutUs - nowUs + 999) / 1000, 60000));
        }
        const int events = sd_bus_get_events(bus);
        // If the wanted events cannot be obtained, waiting for input is the fallback. A wake-up
        // written after the checks above leaves wakeFd readable, so this poll returns at once and
        // nothing is missed.
        pollfd fds[2] = {{sd_bus_get_fd(bus), static_cast<short>(events < 0 ? POLLIN : events), 0},
                         {wakeFd, POLLIN, 0}};
        if (poll(fds, 2, timeoutMs) < 0 && errno != EINTR) break;
        if (fds[1].revents & POLLIN) {
            uint64_t count = 0;
            // Reading resets the counter, however many writes it gathered; left unread it would
            // keep poll from ever sleeping.
            [[maybe_unused]] const ssize_t n = read(wakeFd, &count, sizeof count);
        }
    }
    bus = sd_bus_flush_close_unref(bus);
}

// Returns null for a missing window, a null or empty name, or when no eventfd can be made. A
// handle does not mean the bus was reached, since that is found out later on the thread.
HMEDIACONTROLS MediaControlsOpen(HWND window, const char* name, const char* identity,
                                 const char* desktopEntry) {
    if (window == nullptr || name == nullptr || name[0] == 0) return nullptr;
    auto* controls = new MediaControlsObject;
    controls->window = window;
    controls->name = name;
    controls->identity = identity ? identity : name;
    controls->desktopEntry = desktopEntry ? desktopEntry : name;
    controls->wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (controls->wakeFd < 0) {
        delete controls;
        return nullptr;
    }
    controls->stamp = Clock::now();
    // Started last, because Serve reads the fields set above without locking.
    controls->thread = std::thread([controls] { controls->Serve(); });
    return controls;
}

void MediaControlsUpdate(HMEDIACONTROLS controls, const MediaStatus& status) {
    if (controls == nullptr) return;
    {
        std::lock_guard<std::mutex> lock(controls->mutex);
        // A seek not yet signalled stays to be signalled.
        const bool seeked = controls->pending && controls->status.seeked;
        controls->status = status;
        controls->status.seeked = status.seeked || seeked;
        // Taken together with the new status under the lock, since Snapshot adds the time elapsed
        // since stamp to positionUs.
        controls->stamp = Clock::now();
        // Also tells the next update whether the stored seeked flag is still owed to the bus; once
        // SignalChanges has cleared pending, an old flag is not carried over.
        controls->pending = true;
    }
    const uint64_t one = 1;
    // Written after the mutex is released, so the woken thread does not run straight into a held
    // lock.
    [[maybe_unused]] const ssize_t n = write(controls->wakeFd, &one, sizeof one);
}

void MediaControlsClose(HMEDIACONTROLS controls) {
    if (controls == nullptr) return;
    {
        std::lock_guard<std::mutex> lock(controls->mutex);
        controls->quit = true;
    }
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(controls->wakeFd, &one, sizeof one);
    // The join must precede closing the descriptor and deleting the object, both of which the
    // thread uses until it ends. It also works when the thread has already finished for want of a
    // bus.
    controls->thread.join();
    close(controls->wakeFd);
    delete controls;
}
