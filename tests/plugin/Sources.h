// ffmpeg arguments that make the test tones.
#pragma once

#include <string>

// A stereo tone (440 Hz left, 660 Hz right) of the given rate and length.
inline std::string StereoTone(int rate, double seconds) {
    return "-f lavfi -i 'aevalsrc=0.5*sin(2*PI*440*t)|0.4*sin(2*PI*660*t):s=" + std::to_string(rate) +
           ":d=" + std::to_string(seconds) + "'";
}

inline std::string MonoTone(int rate, double seconds) {
    return "-f lavfi -i 'sine=frequency=440:sample_rate=" + std::to_string(rate) +
           ":duration=" + std::to_string(seconds) + "'";
}

// Six channels (5.1), a different tone in each.
inline std::string SixChannelTone(int rate, double seconds) {
    return "-f lavfi -i 'aevalsrc=0.3*sin(2*PI*300*t)|0.3*sin(2*PI*400*t)|0.3*sin(2*PI*500*t)|"
           "0.3*sin(2*PI*60*t)|0.3*sin(2*PI*700*t)|0.3*sin(2*PI*800*t):c=5.1:s=" +
           std::to_string(rate) + ":d=" + std::to_string(seconds) + "'";
}

// 440 Hz for the first two seconds, 1000 Hz after: the time of a stretch shows in its pitch.
inline std::string PitchStep(int rate, double seconds) {
    return "-f lavfi -i 'aevalsrc=0.5*sin(2*PI*if(lt(t\\,2)\\,440\\,1000)*t)|0.5*sin(2*PI*if(lt(t\\,2)\\,440\\,1000)*t):s=" +
           std::to_string(rate) + ":d=" + std::to_string(seconds) + "'";
}
