// The player on a desktop: keys of the window, the desktop's media controls and the
// window title. Every key and every bus call ends in the handler that the matching
// button or slider calls, so there is one set of state changes for all of them.
#include <algorithm>
#include <cmath>

#include "Lattice2.h"
#include "platform/files/Paths.h"
#include "platform/text/Text.h"
#include "player/Player.h"
#include "player/VolumeCurve.h"

namespace {

constexpr const char16_t* kProgramTitle = u"Cadenza2";
// Microseconds in one second: Progress counts whole seconds, the media status microseconds. The
// 64-bit type keeps the products below from being computed in 32 bits.
constexpr int64_t kMicroseconds = 1000000;

// The text after "label" on a line of the plug-in's info text, or empty.
std::u16string InfoLine(const char16_t* info, std::u16string_view label) {
    if (info == nullptr) return {};
    const std::u16string_view text(info);
    size_t start = 0;
    // The test admits start == size, which a text ending in a line break reaches; substr is still
    // valid there and gives an empty line. After the last line, start becomes size + 2 and the
    // loop ends before substr could throw.
    while (start <= text.size()) {
        size_t end = text.find(u"\r\n", start);
        if (end == std::u16string_view::npos) end = text.size();
        const std::u16string_view line = text.substr(start, end - start);
        // The first matching line wins. A label with nothing after it gives the same empty result
        // as a missing label.
        if (line.substr(0, label.size()) == label) return std::u16string(line.substr(label.size()));
        start = end + 2;
    }
    return {};
}

}  // namespace

// BindControls calls this last, because the first PublishState already reads the engine and the
// position of the volume slider.
void CPlayer::StartDesktop() {
    media_.reset(MediaControlsOpen(application_->GetWindow(), "cadenza2", "Cadenza2", "cadenza2"));
    PublishState();
}

void CPlayer::OnKey(WPARAM key) {
    switch (key) {
        case VK_SPACE:
        case VK_MEDIA_PLAY_PAUSE:
            return OnCommand(MediaCommand::PlayPause, 0);
        case VK_PLAY:
            return OnCommand(MediaCommand::Play, 0);
        case VK_PAUSE:
            return OnCommand(MediaCommand::Pause, 0);
        case VK_S:
        case VK_MEDIA_STOP:
            return OnCommand(MediaCommand::Stop, 0);
        case VK_LEFT:
        case VK_MEDIA_PREV_TRACK:
            return OnCommand(MediaCommand::Previous, 0);
        case VK_RIGHT:
        case VK_MEDIA_NEXT_TRACK:
            return OnCommand(MediaCommand::Next, 0);
        case VK_UP:
        case VK_VOLUME_UP:
            return OnCommand(MediaCommand::VolumeUp, 0);
        case VK_DOWN:
        case VK_VOLUME_DOWN:
            return OnCommand(MediaCommand::VolumeDown, 0);
        default:
            return;
    }
}

// Shared by OnKey and the WM_APP_MEDIA branch of OnUserMessage. The argument counts only for
// SetVolume, Seek and SetPosition; keys pass 0.
void CPlayer::OnCommand(MediaCommand command, LPARAM argument) {
    switch (command) {
        case MediaCommand::PlayPause:
            // Play and Pause share one spot; this is a tap on whichever is shown.
            if (pause_->IsVisible()) {
                OnPause();
            } else {
                OnPlay();
            }
            break;
        case MediaCommand::Play:
            // RefreshStatus shows exactly one of the pair, Pause while playing and Play otherwise,
            // so a Play that arrives during playback does nothing.
            if (play_->IsVisible()) OnPlay();
            break;
        case MediaCommand::Pause:
            if (pause_->IsVisible()) OnPause();
            break;
        case MediaCommand::Stop:
            OnStop();
            break;
        case MediaCommand::Next:
            OnNext();
            break;
        case MediaCommand::Previous:
            OnPrev();
            break;
        case MediaCommand::VolumeUp:
            StepVolume(1);
            break;
        case MediaCommand::VolumeDown:
            StepVolume(-1);
            break;
        case MediaCommand::SetVolume: {
            const LPARAM level = std::clamp<LPARAM>(argument, 0, kMediaVolumeScale);
            // Adding half the scale rounds to the nearest slider step; level 0 gives 0 and the
            // full scale gives kVolumeSteps. The slider must be set first, since OnVolume reads
            // the level back from it.
            volume_->SetPos(
                static_cast<int>((level * kVolumeSteps + kMediaVolumeScale / 2) / kMediaVolumeScale));
            OnVolume();
            break;
        }
        case MediaCommand::Seek:
            // The argument is a signed offset from the slider's position: at 30 s, -5000000 seeks
            // to 25000000, that is 25 s.
            SeekTo(int64_t{progress_->GetPos()} * kMicroseconds + argument);
            break;
        case MediaCommand::SetPosition:
            SeekTo(argument);
            break;
        case MediaCommand::Raise:
            // As a second start does.
            ShowWindow(application_->GetWindow(), SW_SHOW);
            SetForegroundWindow(application_->GetWindow());
            break;
        case MediaCommand::Quit:
            OnExit();
            break;
    }
}

void CPlayer::StepVolume(int delta) {
    volume_->SetPos(std::clamp(volume_->GetPos() + delta, 0, kVolumeSteps));
    OnVolume();
}

// Moves the Progress slider there and lets it go, in whole seconds as the slider counts.
void CPlayer::SeekTo(int64_t microseconds) {
    if (engine_->State() == EngineState::Closed || engine_->SelectedCodec() == nullptr) return;
    int min = 0, max = 0;
    progress_->GetRange(&min, &max);
    // The last second counts as inside the track: with max 200, 200999999 still seeks and
    // 201000000 moves on to the next file.
    if (microseconds >= int64_t{max} * kMicroseconds + kMicroseconds) {
        OnNext();  // past the end, as the media controls' rules ask
        return;
    }
    // Rounds to the nearest second after raising negative targets to 0: 12499999 gives 12 and
    // 12500000 gives 13. The clamp below brings a result of 201 back to a max of 200.
    const int64_t seconds = (std::max<int64_t>(0, microseconds) + kMicroseconds / 2) / kMicroseconds;
    progress_->SetPos(static_cast<int>(std::clamp<int64_t>(seconds, min, max)));
    OnSeekChange();
    // OnSeekChange has already published through RefreshStatus, but with the old position and
    // without the seek flag, so the new position is stored and published once more.
    mediaStatus_.positionUs = int64_t{progress_->GetPos()} * kMicroseconds;
    PublishState(true);
}

// PlayFile calls this once the codec is open and before RefreshStatus, which publishes what is
// stored here. The track id rises for each opened file, even when the same path is played again.
void CPlayer::NoteTrack(const std::u16string& path) {
    ICodec* codec = engine_->SelectedCodec();
    const char16_t* info = codec != nullptr ? codec->GetInfo() : nullptr;
    ++mediaStatus_.trackId;
    mediaStatus_.title = InfoLine(info, u"标题: ");
    if (mediaStatus_.title.empty()) mediaStatus_.title = TitleOf(path);
    mediaStatus_.artist = InfoLine(info, u"歌手: ");
    mediaStatus_.album = InfoLine(info, u"专辑: ");
    const uint32_t rate = codec != nullptr ? codec->GetFormat()->nSamplesPerSec : 0;
    // Length and seek target are in samples, so dividing by the rate gives time: 441000 samples at
    // 44100 are 10000000 microseconds. Multiplying first keeps the fractions of a second, and a
    // rate of 0 is never divided by.
    mediaStatus_.lengthUs = rate != 0 ? int64_t{codec->GetLength()} * kMicroseconds / rate : 0;
    mediaStatus_.positionUs = int64_t{engine_->SeekTarget()} * kMicroseconds / (rate != 0 ? rate : 1);
}

void CPlayer::PublishState(bool seeked) {
    if (engine_ == nullptr) return;
    const EngineState state = engine_->State();
    // The changes below go to a copy, so mediaStatus_ keeps its track and position for later
    // calls.
    MediaStatus status = mediaStatus_;
    status.playback = state == EngineState::Playing  ? MediaPlayback::Playing
                      : state == EngineState::Paused ? MediaPlayback::Paused
                                                     : MediaPlayback::Stopped;
    // This reset clears the whole status, so volume and the seek flag have to be filled in after
    // it.
    if (state == EngineState::Closed) status = MediaStatus{};
    if (state == EngineState::Stopped) status.positionUs = 0;
    status.volume = static_cast<double>(std::clamp(volume_->GetPos(), 0, kVolumeSteps)) / kVolumeSteps;
    status.seeked = seeked;
    MediaControlsUpdate(media_.get(), status);

    const bool showsTrack = state == EngineState::Playing || state == EngineState::Paused;
    std::u16string title = showsTrack ? mediaStatus_.title + u" - " + kProgramTitle : kProgramTitle;
    // Each position message from the engine ends up here, so the window is touched only when the
    // title differs from the last one set.
    if (title != windowTitle_) {
        windowTitle_ = std::move(title);
        SetWindowTextW(application_->GetWindow(), windowTitle_.c_str());
    }
}
