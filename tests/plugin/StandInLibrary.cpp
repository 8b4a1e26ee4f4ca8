// A stand-in for one of FFmpeg's libraries that has none of its entry points.
extern "C" __attribute__((visibility("default"))) int StandInLibrary() {
    return 1;
}
