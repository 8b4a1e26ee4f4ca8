#!/usr/bin/env python3
"""Makes the demo card: short tracks of our own synthesized music in every format the
decoder plug-in plays, with title, artist and album tags, in a few folders.

    python3 tools/make_card.py OUTPUT_FOLDER

Each track is a melody of plucked notes (a few harmonics under a decaying envelope) over
a bass line, written as an ffmpeg aevalsrc expression and encoded by the ffmpeg command.
"""
import os
import subprocess
import sys

NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def freq(name):
    """A note such as A4, C#5 or Bb3 to hertz; "-" is a rest."""
    if name == "-":
        return 0.0
    pitch = NOTE[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        pitch, rest = pitch + 1, rest[1:]
    elif rest.startswith("b"):
        pitch, rest = pitch - 1, rest[1:]
    midi = 12 * (int(rest) + 1) + pitch
    return 440.0 * 2 ** ((midi - 69) / 12)


def voice(notes, beat, decay, harmonics):
    """An expression for one voice: note k sounds from k*beat, plucked and decaying."""
    n = len(notes)
    k = f"mod(floor(t/{beat}),{n})"
    f = "+".join(f"eq({k},{i})*{freq(x):.3f}" for i, x in enumerate(notes) if x != "-") or "0"
    since = f"(t-floor(t/{beat})*{beat})"
    env = f"min(1,{since}*300)*exp(-{decay}*{since})"
    tone = "+".join(f"{a}*sin({h}*2*PI*({f})*t)" for h, a in harmonics)
    return f"({env})*({tone})"


def track(melody, bass, beat, seconds, stereo=True):
    lead = voice(melody, beat, 3.5, [(1, 0.55), (2, 0.2), (3, 0.08)])
    low = voice(bass, beat * 2, 1.8, [(1, 0.5), (2, 0.12)])
    fade = f"min(1,({seconds}-t)*2)"
    if not stereo:
        return f"0.6*({fade})*(0.7*{lead}+0.5*{low})"
    left = f"0.6*({fade})*(0.8*{lead}+0.35*{low})"
    right = f"0.6*({fade})*(0.45*{lead}+0.6*{low})"
    return f"{left}|{right}"


TRACKS = [
    # folder, file, title, artist, album, seconds, stereo, melody, bass, beat
    ("Music", "晨曦.mp3", "晨曦", "示例乐队", "清晨演示", 14, True,
     "E5 G5 A5 G5 E5 D5 C5 D5 E5 G5 C6 B5 A5 G5 E5 -".split(), "C3 A2 F2 G2".split(), 0.25),
    ("Music", "Evening Walk.flac", "Evening Walk", "The Demo Players", "Walks", 12, True,
     "A4 C5 E5 A5 G5 E5 D5 C5 B4 D5 G5 B5 A5 E5 C5 -".split(), "A2 F2 C3 G2".split(), 0.3),
    ("Music", "Rain Drops.ogg", "雨滴 Rain Drops", "Cadenza2", "声音小品", 10, True,
     "C6 G5 E5 G5 D6 A5 F5 A5 E6 B5 G5 B5 C6 - G5 -".split(), "C3 D3 E3 G2".split(), 0.2),
    ("Music/Chiptune", "Pixel March.wma", "Pixel March", "8-Bit Choir", "Chiptune", 10, True,
     "G4 G4 D5 D5 E5 E5 D5 - C5 C5 B4 B4 A4 A4 G4 -".split(), "G2 D3 C3 G2".split(), 0.22),
    ("Music/Chiptune", "Bit Waltz.tta", "Bit Waltz", "8-Bit Choir", "Chiptune", 9, True,
     "D5 F#5 A5 D6 A5 F#5 E5 G5 B5 E6 B5 G5".split(), "D3 A2 E3 A2".split(), 0.25),
    ("Voice", "单声道测试.mp3", "单声道测试", "示例", "录音", 8, False,
     "C5 E5 G5 C6 G5 E5 C5 -".split(), "C3 G2".split(), 0.3),
]


def make(out, entry):
    folder, name, title, artist, album, seconds, stereo, melody, bass, beat = entry
    os.makedirs(os.path.join(out, folder), exist_ok=True)
    path = os.path.join(out, folder, name)
    expr = track(melody, bass, beat, seconds, stereo)
    codec = {
        ".mp3": ["-c:a", "libmp3lame", "-b:a", "128k", "-id3v2_version", "3"],
        ".flac": ["-c:a", "flac"],
        ".ogg": ["-c:a", "libvorbis", "-q:a", "4"],
        ".wma": ["-c:a", "wmav2", "-b:a", "128k"],
        ".tta": ["-c:a", "tta", "-f", "tta"],
    }[os.path.splitext(name)[1]]
    cmd = ["ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y",
           "-f", "lavfi", "-i", f"aevalsrc=exprs='{expr}':s=44100:d={seconds}",
           "-metadata", f"title={title}", "-metadata", f"artist={artist}", "-metadata", f"album={album}",
           *codec, path]
    subprocess.run(cmd, check=True)


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: make_card.py OUTPUT_FOLDER\n")
        return 2
    out = sys.argv[1]
    for entry in TRACKS:
        make(out, entry)
    with open(os.path.join(out, "Music", "说明.txt"), "w", encoding="utf-8") as f:
        f.write("Not a track: the file list shows playable files only.\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
