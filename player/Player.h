// The player program's top-level object: a thin host around the skinned application and
// the playback engine. It binds the skin's named controls to its handlers, turns the
// engine's window messages into progress, time and track advance, and feeds the spectrum.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AvPlug.h"
#include "Lattice2.h"
#include "platform/media/MediaControls.h"
#include "player/engine/PlaybackEngine.h"

class IButton;
class ILabel;
class IDigitalLed;
class IHSlider;
class IList;
class ITree;
class IToolbar;
class ISpectrum;

// What follows the end of a track and what Next and Prev play; the toolbar's buttons 0..4.
enum class PlayMode : int32_t {
    PlayOnce = 0,   // the end and Next stop; Prev plays the previous file
    RepeatOne = 1,  // the end and Next play this track again; Prev the previous file
    InOrder = 2,    // the next and previous file, nothing past either end
    RepeatAll = 3,  // the next and previous file, round from one end to the other
    HoldTrack = 4,  // everything plays this track again
};
constexpr int kPlayModeCount = 5;

class CPlayer {
public:
    // Creates the application; when another copy of the program runs, that copy is asked to
    // show its window and this player is not created (IsCreated is false).
    explicit CPlayer(HINSTANCE instance);
    // Stops the engine and its threads, unloads the plug-ins, releases the application.
    ~CPlayer();
    CPlayer(const CPlayer&) = delete;
    CPlayer& operator=(const CPlayer&) = delete;

    bool IsCreated() const { return created_; }
    // Loads "skin.xml", creates the engine and binds the eighteen named controls. false when
    // the skin cannot be used; *problem then tells why, naming the skin file.
    bool BindControls(std::string* problem);
    // The application's loop; returns when "Exit" is pressed or the window is closed.
    void Run();

private:
    struct ApplicationRelease {
        void operator()(CLTUI2Application* application) const { application->Release(); }
    };
    struct MediaControlsRelease {
        void operator()(MediaControlsObject* controls) const { MediaControlsClose(controls); }
    };
    struct FFTRelease {
        void operator()(FFTContext* fft) const { FreeFFT(fft); }
    };

    // Handlers registered on the controls: Handler<&CPlayer::OnPlay> calls OnPlay on the
    // player given as host context.
    template <void (CPlayer::*Method)()>
    static int Handler(void* host, CControl* control);
    static int32_t OnUserMessage(void* host, UINT message, WPARAM wParam, LPARAM lParam);

    bool LookUpControls(std::string* problem);
    void RegisterHandlers();

    // Transport, status and volume.
    // Opens and plays the file; false (and nothing open) when it cannot be opened.
    bool PlayFile(const std::u16string& path);
    void ShowNothingOpen();
    void ClearMarks();
    void RefreshStatus();
    void OnPlay();
    void OnPause();
    void OnStop();
    void OnSeekTrack();
    void OnSeekChange();
    void OnVolume();
    // Folder and file lists, play modes.
    void OnFolderSelect();
    void OnFileActivate();
    void OnPlayMode();
    void OnNext();
    void OnPrev();
    enum class Step { None, Same, Moved };
    Step StepEntry(bool forward);
    void Advance(bool forward);
    bool PlayCurrentEntry();
    // Spectrum feed.
    void OnSpectrumFrame();
    // Engine messages.
    void OnPosition(uint32_t seconds, uint32_t length);
    void OnTrackEnd();
    void OnMinimize();
    void OnExit();
    // Keys, desktop media controls and the window title: one way in, through the handlers
    // the buttons and sliders call (PlayerDesktop.cpp).
    void StartDesktop();
    void OnKey(WPARAM key);
    void OnCommand(MediaCommand command, LPARAM argument);
    void StepVolume(int delta);
    void SeekTo(int64_t microseconds);
    void NoteTrack(const std::u16string& path);
    void PublishState(bool seeked = false);

    std::unique_ptr<CLTUI2Application, ApplicationRelease> application_;
    std::unique_ptr<CPlaybackEngine> engine_;
    PlayMode playMode_ = PlayMode::InOrder;
    std::unique_ptr<FFTContext, FFTRelease> fft_;
    int32_t bandCount_ = 0;
    std::vector<int32_t> sampleBuffer_;  // 128 mixed frames, the FFT's input
    std::vector<int32_t> bandBuffer_;    // bandCount levels, the FFT's output
    bool created_ = false;
    int progressShown_ = 0;     // the position the player last gave "Progress"
    bool seekPreview_ = false;  // "Status" shows the seek preview
    std::u16string statusBeforeSeek_;
    // Closed first of all, so that no bus call arrives while the engine shuts down.
    std::unique_ptr<MediaControlsObject, MediaControlsRelease> media_;
    MediaStatus mediaStatus_;
    std::u16string windowTitle_;

    // Borrowed from the application, looked up once.
    IButton* minimize_ = nullptr;
    IButton* exit_ = nullptr;
    IDigitalLed* digitalLed_ = nullptr;
    ILabel* stereo_ = nullptr;
    ILabel* status_ = nullptr;
    IHSlider* progress_ = nullptr;
    ILabel* info_ = nullptr;
    IButton* prev_ = nullptr;
    IButton* play_ = nullptr;
    IButton* pause_ = nullptr;
    IButton* stop_ = nullptr;
    IButton* next_ = nullptr;
    IHSlider* volume_ = nullptr;
    ITree* directory_ = nullptr;
    IList* file_ = nullptr;
    IToolbar* playModeBar_ = nullptr;
    ISpectrum* freqSpec_ = nullptr;
};
