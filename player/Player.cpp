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
constexpr int kPlayModes = 5;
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
    playMode_ = 2;
}

CPlayer::~CPlayer() {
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
    mute_ = app->FindControl(u"Mute");  // any control, or none: the player never uses it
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
    for (int i = 0; i < kPlayModes; ++i) playModeBar_->SetButtonState(i, 0);
    playModeBar_->SetButtonState(playMode_, 1);
}

// ------------------------------------------------------------------ engine messages

int32_t CPlayer::OnUserMessage(void* host, UINT message, WPARAM wParam, LPARAM lParam) {
    CPlayer* player = static_cast<CPlayer*>(host);
    if (player->engine_ == nullptr) return 1;  // not bound (yet): nothing to show
    if (message == WM_PLAYER_POSITION) {
        player->OnPosition(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));
    } else if (message == WM_PLAYER_END) {
        player->OnTrackEnd();
    }
    return 1;
}

void CPlayer::OnPosition(uint32_t seconds, uint32_t length) {
    progress_->SetRange(0, static_cast<int>(length));
    progress_->SetPos(static_cast<int>(seconds));
    digitalLed_->SetText(MinutesSecondsText(seconds).c_str());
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

void CPlayer::PlayFile(std::u16string path) {
    CPlaybackEngine& engine = *engine_;
    if (engine.State() != EngineState::Closed) {
        engine.SendCommand(CmdStop);
        engine.SendCommand(CmdClose);
    }
    engine.SetRequestPath(path);
    engine.SendCommand(CmdOpen);
    if (!engine.Succeeded()) return;

    ICodec* codec = engine.SelectedCodec();
    directory_->SetCurrentPath(FolderOf(path).c_str());
    file_->SetCurrentPath(path.c_str());
    file_->ScrollToCurrent();
    const char16_t* tags = codec->GetInfo();
    info_->SetText((TitleOf(path) + u"\r\n" + (tags != nullptr ? tags : u"")).c_str());
    stereo_->SetText(codec->GetFormat()->nChannels == 1 ? u"单声道" : u"立体声");
    RefreshStatus();
    OnPlay();
}

void CPlayer::RefreshStatus() {
    const EngineState state = engine_->State();
    freqSpec_->SetFrozen(state != EngineState::Playing ? 1 : 0);
    status_->SetText(StatusText(state));
}

void CPlayer::OnPlay() {
    engine_->SendCommand(CmdPlay);
    play_->SetVisible(0);
    pause_->SetVisible(1);
    RefreshStatus();
}

void CPlayer::OnPause() {
    engine_->SendCommand(CmdPause);
    pause_->SetVisible(0);
    play_->SetVisible(1);
    RefreshStatus();
}

void CPlayer::OnStop() {
    engine_->SetSeekTarget(0);
    engine_->SendCommand(CmdStop);
    pause_->SetVisible(0);
    play_->SetVisible(1);
    RefreshStatus();
}

void CPlayer::OnSeekTrack() {
    const int v = std::max(0, progress_->GetPos());
    status_->SetText((u"移动: " + MinutesSecondsText(static_cast<uint32_t>(v))).c_str());
}

void CPlayer::OnSeekChange() {
    const int v = std::max(0, progress_->GetPos());
    ICodec* codec = engine_->SelectedCodec();
    // Without a codec there is no sample rate to seek by: the release does nothing.
    if (codec == nullptr) return;
    engine_->SetSeekTarget(static_cast<uint32_t>(v) * codec->GetFormat()->nSamplesPerSec);
    const EngineState state = engine_->State();
    if (state == EngineState::Playing || state == EngineState::Paused) {
        engine_->SendCommand(CmdStop);
        engine_->SendCommand(CmdPlay);
    }
    play_->SetVisible(0);
    pause_->SetVisible(1);
    RefreshStatus();
}

void CPlayer::OnVolume() {
    const int v = std::clamp(volume_->GetPos(), 0, kVolumeSteps);
    engine_->SetVolume(v);
    waveOutSetVolume(engine_->WaveOut(), StereoVolumeOf(v));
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
    if (path != nullptr) PlayFile(path);
}

void CPlayer::OnPlayMode() {
    const int m = playModeBar_->GetClickedButton();
    if (m >= 0 && m < kPlayModes && m != playMode_) playMode_ = m;
    for (int i = 0; i < kPlayModes; ++i) playModeBar_->SetButtonState(i, 0);
    playModeBar_->SetButtonState(playMode_, 1);
}

void CPlayer::OnNext() {
    switch (playMode_) {
        case 0:
            return;
        case 2:
            if (!file_->MoveNext()) return;
            break;
        case 3:
            if (!file_->MoveNext() && !file_->MoveFirst()) return;
            break;
        default:  // 1 and 4: the current entry again
            break;
    }
    PlayCurrentEntry();
}

void CPlayer::OnPrev() {
    switch (playMode_) {
        case 3:
            if (!file_->MovePrev() && !file_->MoveLast()) return;
            break;
        case 4:  // the current entry again
            break;
        default:  // the other modes step back without wrapping
            if (!file_->MovePrev()) return;
            break;
    }
    PlayCurrentEntry();
}

// With no current entry this plays the empty path: the playing file stops and closes.
void CPlayer::PlayCurrentEntry() {
    const char16_t* path = file_->GetCurrentPath();
    PlayFile(path != nullptr ? path : u"");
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
