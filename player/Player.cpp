#include "player/Player.h"

#include <algorithm>

#include "platform/audio/WaveOut.h"
#include "platform/files/Files.h"
#include "platform/files/Paths.h"
#include "platform/text/Text.h"
#include "player/SpectrumWindow.h"
#include "player/TimeText.h"
#include "player/VolumeCurve.h"

namespace {

constexpr const char16_t* kShowEventName = u"Cadenza2_ShowEvent";
constexpr const char16_t* kSkinFile = u"skin.xml";
constexpr const char16_t* kCardRoot = u"\\SDMMC";
// The FFT has 128 bins; bands beyond them stay empty.
constexpr int32_t kMaxBands = 128;

const char16_t* StatusText(EngineState state) {
    switch (state) {
        case EngineState::Closed:
            return u"状态: 未打开";
        case EngineState::Stopped:
            return u"状态: 停止";
        case EngineState::Playing:
            return u"状态: 播放";
        case EngineState::Paused:
            return u"状态: 暂停";
    }
    return u"";
}

std::string SkinFileName() {
    return HostPathOf(JoinPath(SkinFolderPath(), kSkinFile));
}

}  // namespace

template <void (CPlayer::*Method)()>
int CPlayer::Handler(void* host, CControl*) {
    (static_cast<CPlayer*>(host)->*Method)();
    return 0;
}

// ------------------------------------------------------------------ start and end

CPlayer::CPlayer(HINSTANCE instance) : fft_(InitFFT()) {
    application_.reset(CreateApplication(instance, kShowEventName));
    if (!application_) return;  // another copy runs and has been asked to show itself
    created_ = true;
    application_->SetEventHandler(this, &CPlayer::OnUserMessage);
}

CPlayer::~CPlayer() {
    media_.reset();
    // The engine first: it stops playback, ends its threads and unloads the plug-ins while
    // the window it posts to still exists.
    engine_.reset();
    application_.reset();
    bandBuffer_ = {};
    sampleBuffer_ = {};
    fft_.reset();
}

bool CPlayer::BindControls(std::string* problem) {
    if (!application_->LoadSkin(kSkinFile)) {
        *problem = Utf16ToUtf8(application_->GetLoadProblem());
        return false;
    }
    engine_ = std::make_unique<CPlaybackEngine>(application_->GetWindow());
    if (!LookUpControls(problem)) return false;
    RegisterHandlers();
    StartDesktop();
    return true;
}

void CPlayer::Run() {
    application_->Run();
}

namespace {

// The control of that name when it is of the kind the player uses it as.
template <typename Kind>
bool Find(CLTUI2Application* application, const char16_t* name, const char* kindName, Kind** out,
          std::string* problem) {
    CControl* control = application->FindControl(name);
    *out = dynamic_cast<Kind*>(control);
    if (*out != nullptr) return true;
    if (problem->empty()) {
        *problem = SkinFileName() + ": " +
                   (control == nullptr ? "has no control named \"" + Utf16ToUtf8(name) + "\""
                                       : "the control \"" + Utf16ToUtf8(name) + "\" is not a " + kindName);
    }
    return false;
}

}  // namespace

bool CPlayer::LookUpControls(std::string* problem) {
    CLTUI2Application* app = application_.get();
    problem->clear();
    bool ok = true;
    ok &= Find(app, u"Minimize", "Button", &minimize_, problem);
    ok &= Find(app, u"Exit", "Button", &exit_, problem);
    ok &= Find(app, u"DigitalLed", "DigitalLed", &digitalLed_, problem);
    ok &= Find(app, u"Stereo", "Label", &stereo_, problem);
    ok &= Find(app, u"Status", "Label", &status_, problem);
    ok &= Find(app, u"Progress", "HSlider", &progress_, problem);
    ok &= Find(app, u"Info", "Label", &info_, problem);
    ok &= Find(app, u"Prev", "Button", &prev_, problem);
    ok &= Find(app, u"Play", "Button", &play_, problem);
    ok &= Find(app, u"Pause", "Button", &pause_, problem);
    ok &= Find(app, u"Stop", "Button", &stop_, problem);
    ok &= Find(app, u"Next", "Button", &next_, problem);
    ok &= Find(app, u"Volume", "HSlider", &volume_, problem);
    ok &= Find(app, u"Directory", "Tree", &directory_, problem);
    ok &= Find(app, u"File", "List", &file_, problem);
    ok &= Find(app, u"PlayMode", "Toolbar", &playModeBar_, problem);
    ok &= Find(app, u"FreqSpec", "Spectrum", &freqSpec_, problem);
    return ok;
}

void CPlayer::RegisterHandlers() {
    minimize_->SetClickHandler(&Handler<&CPlayer::OnMinimize>);
    exit_->SetClickHandler(&Handler<&CPlayer::OnExit>);
    play_->SetClickHandler(&Handler<&CPlayer::OnPlay>);
    pause_->SetClickHandler(&Handler<&CPlayer::OnPause>);
    pause_->SetVisible(0);
    stop_->SetClickHandler(&Handler<&CPlayer::OnStop>);
    prev_->SetClickHandler(&Handler<&CPlayer::OnPrev>);
    next_->SetClickHandler(&Handler<&CPlayer::OnNext>);

    bandCount_ = std::max<int32_t>(0, freqSpec_->GetBandCount());
    sampleBuffer_.assign(kSpectrumFrames, 0);
    bandBuffer_.assign(static_cast<size_t>(bandCount_), 0);
    freqSpec_->SetDataSource(&Handler<&CPlayer::OnSpectrumFrame>);

    directory_->SetRootPath(kCardRoot);
    directory_->SetSelectHandler(&Handler<&CPlayer::OnFolderSelect>);
    file_->SetActivateHandler(&Handler<&CPlayer::OnFileActivate>);
    progress_->SetTrackHandler(&Handler<&CPlayer::OnSeekTrack>);
    progress_->SetChangeHandler(&Handler<&CPlayer::OnSeekChange>);
    volume_->SetChangeHandler(&Handler<&CPlayer::OnVolume>);
    volume_->SetTrackHandler(&Handler<&CPlayer::OnVolume>);
    volume_->SetRange(0, kVolumeSteps);
    volume_->SetPos(kVolumeSteps);
    playModeBar_->SetButtonHandler(&Handler<&CPlayer::OnPlayMode>);
    for (int i = 0; i < kPlayModeCount; ++i) playModeBar_->SetButtonState(i, 0);
    playModeBar_->SetButtonState(static_cast<int>(playMode_), 1);
}

// ------------------------------------------------------------------ engine messages

int32_t CPlayer::OnUserMessage(void* host, UINT message, WPARAM wParam, LPARAM lParam) {
    CPlayer* player = static_cast<CPlayer*>(host);
    if (player->engine_ == nullptr) return 1;  // not bound (yet): nothing to show
    if (message == WM_PLAYER_POSITION) {
        player->OnPosition(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));
    } else if (message == WM_PLAYER_END) {
        // A run that a command ended since the message was posted is not followed.
        if (player->engine_->EndsCurrentRun(wParam)) player->OnTrackEnd();
    } else if (message == WM_APP_KEYDOWN) {
        player->OnKey(wParam);
    } else if (message == WM_APP_MEDIA) {
        player->OnCommand(static_cast<MediaCommand>(wParam), lParam);
    }
    return 1;
}

void CPlayer::OnPosition(uint32_t seconds, uint32_t length) {
    progress_->SetRange(0, static_cast<int>(length));
    progress_->SetPos(static_cast<int>(seconds));
    progressShown_ = static_cast<int>(seconds);
    digitalLed_->SetText(MinutesSecondsText(seconds).c_str());
    mediaStatus_.positionUs = int64_t{seconds} * 1000000;
    PublishState();
}

void CPlayer::OnTrackEnd() {
    OnStop();
    OnNext();
}

void CPlayer::OnMinimize() {
    application_->Minimize();
}

void CPlayer::OnExit() {
    application_->Quit();
}

// ------------------------------------------------------------------ transport

bool CPlayer::PlayFile(const std::u16string& path) {
    CPlaybackEngine& engine = *engine_;
    if (engine.State() != EngineState::Closed) {
        engine.SendCommand(EngineCommand::Stop);
        engine.SendCommand(EngineCommand::Close);
    }
    engine.SetRequestPath(path);
    engine.SendCommand(EngineCommand::Open);
    if (!engine.Succeeded()) {
        // The previous file is closed now: the screen must not go on showing it.
        ShowNothingOpen();
        return false;
    }

    ICodec* codec = engine.SelectedCodec();
    directory_->SetCurrentPath(FolderOf(path).c_str());
    file_->SetCurrentPath(path.c_str());
    file_->ScrollToCurrent();
    const char16_t* tags = codec->GetInfo();
    info_->SetText((TitleOf(path) + u"\r\n" + (tags != nullptr ? tags : u"")).c_str());
    stereo_->SetText(codec->GetFormat()->nChannels == 1 ? u"单声道" : u"立体声");
    NoteTrack(path);
    RefreshStatus();
    OnPlay();
    return true;
}

// The look of a player with no file open, as at start, but with the status said.
void CPlayer::ShowNothingOpen() {
    info_->SetText(u"");
    stereo_->SetText(u"");
    digitalLed_->SetText(u"");
    progress_->SetPos(0);
    progressShown_ = 0;
    RefreshStatus();
}

// Nothing plays: no folder and no file is marked as the one playing.
void CPlayer::ClearMarks() {
    directory_->SetCurrentPath(u"");
    file_->SetCurrentPath(u"");
}

// The status, the spectrum and the Play/Pause pair, all from the engine's own state.
void CPlayer::RefreshStatus() {
    const EngineState state = engine_->State();
    const bool playing = state == EngineState::Playing;
    freqSpec_->SetFrozen(playing ? 0 : 1);
    status_->SetText(StatusText(state));
    seekPreview_ = false;
    play_->SetVisible(playing ? 0 : 1);
    pause_->SetVisible(playing ? 1 : 0);
    PublishState();
}

void CPlayer::OnPlay() {
    engine_->SendCommand(EngineCommand::Play);
    RefreshStatus();
}

void CPlayer::OnPause() {
    engine_->SendCommand(EngineCommand::Pause);
    RefreshStatus();
}

void CPlayer::OnStop() {
    engine_->SetSeekTarget(0);
    engine_->SendCommand(EngineCommand::Stop);
    RefreshStatus();
}

void CPlayer::OnSeekTrack() {
    if (!seekPreview_) statusBeforeSeek_ = status_->GetText();
    seekPreview_ = true;
    const int v = std::max(0, progress_->GetPos());
    status_->SetText((u"移动: " + MinutesSecondsText(static_cast<uint32_t>(v))).c_str());
}

void CPlayer::OnSeekChange() {
    const int v = std::max(0, progress_->GetPos());
    ICodec* codec = engine_->SelectedCodec();
    if (codec == nullptr || engine_->State() == EngineState::Closed) {
        // Nothing is open to seek in: the thumb and the status go back to what they showed.
        progress_->SetPos(progressShown_);
        if (seekPreview_) status_->SetText(statusBeforeSeek_.c_str());
        seekPreview_ = false;
        return;
    }
    engine_->SetSeekTarget(static_cast<uint32_t>(v) * codec->GetFormat()->nSamplesPerSec);
    const EngineState state = engine_->State();
    if (state == EngineState::Playing || state == EngineState::Paused) {
        engine_->SendCommand(EngineCommand::Stop);
        engine_->SendCommand(EngineCommand::Play);
    }
    // While stopped only the target is kept: the next Play starts there.
    RefreshStatus();
}

void CPlayer::OnVolume() {
    const int v = std::clamp(volume_->GetPos(), 0, kVolumeSteps);
    waveOutSetVolume(engine_->WaveOut(), StereoVolumeOf(v));
    PublishState();
}

// ------------------------------------------------------------------ lists and play modes

void CPlayer::OnFolderSelect() {
    const char16_t* folder = directory_->GetSelectedPath();
    if (folder == nullptr) return;
    file_->LoadFolder(folder, engine_->Codecs().ExtensionTable());
    if (engine_->State() != EngineState::Closed) file_->SetCurrentPath(engine_->RequestPath().c_str());
}

void CPlayer::OnFileActivate() {
    const char16_t* path = file_->GetSelectedPath();
    if (path != nullptr && !PlayFile(path)) ClearMarks();
}

void CPlayer::OnPlayMode() {
    const int m = playModeBar_->GetClickedButton();
    if (m >= 0 && m < kPlayModeCount) playMode_ = static_cast<PlayMode>(m);
    for (int i = 0; i < kPlayModeCount; ++i) playModeBar_->SetButtonState(i, 0);
    playModeBar_->SetButtonState(static_cast<int>(playMode_), 1);
}

void CPlayer::OnNext() {
    Advance(true);
}

void CPlayer::OnPrev() {
    Advance(false);
}

// Moves the list's current entry one step the way the play mode goes: Moved to another
// entry, Same when the mode plays the current one again, None when it plays nothing.
CPlayer::Step CPlayer::StepEntry(bool forward) {
    switch (playMode_) {
        case PlayMode::PlayOnce:
            if (forward) return Step::None;
            return file_->MovePrev() ? Step::Moved : Step::None;
        case PlayMode::RepeatOne:
            if (forward) return Step::Same;
            return file_->MovePrev() ? Step::Moved : Step::None;
        case PlayMode::InOrder:
            return (forward ? file_->MoveNext() : file_->MovePrev()) ? Step::Moved : Step::None;
        case PlayMode::RepeatAll:
            if (forward) return file_->MoveNext() || file_->MoveFirst() ? Step::Moved : Step::None;
            return file_->MovePrev() || file_->MoveLast() ? Step::Moved : Step::None;
        case PlayMode::HoldTrack:
            return Step::Same;
    }
    return Step::None;
}

// Next, Prev and the end of a track. A file that cannot be opened is passed over in the
// same direction; after one pass over the list the walk gives up, so a folder of broken
// files ends with nothing open instead of going round for ever.
void CPlayer::Advance(bool forward) {
    const Step first = StepEntry(forward);
    if (first == Step::None) return;
    if (PlayCurrentEntry()) return;
    if (first == Step::Moved) {
        for (int tried = 1; tried < file_->GetCount(); ++tried) {
            if (StepEntry(forward) != Step::Moved) break;
            if (PlayCurrentEntry()) return;
        }
    }
    ClearMarks();
}

// With no current entry this plays the empty path: the playing file stops and closes.
bool CPlayer::PlayCurrentEntry() {
    const char16_t* path = file_->GetCurrentPath();
    return PlayFile(path != nullptr ? path : u"");
}

// ------------------------------------------------------------------ spectrum feed

void CPlayer::OnSpectrumFrame() {
    if (engine_->State() != EngineState::Playing) return;
    ICodec* codec = engine_->SelectedCodec();
    if (codec == nullptr || fft_ == nullptr) return;
    const uint32_t frameBytes = codec->GetFormat()->nBlockAlign;
    MMTIME time{};
    time.wType = TIME_SAMPLES;
    waveOutGetPosition(engine_->WaveOut(), &time, sizeof time);
    MixRingWindow(engine_->Decoder().Ring(), engine_->Decoder().RingLength(), frameBytes, time.u.sample,
                  sampleBuffer_.data());
    CalcFFT(fft_.get(), std::min(bandCount_, kMaxBands), sampleBuffer_.data(), bandBuffer_.data());
    freqSpec_->SetBandValues(bandBuffer_.data());
}
