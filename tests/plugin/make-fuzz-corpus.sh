#!/bin/sh
# Seeds of the decoder fuzzer: one short file of each format the plug-in names (ffmpeg
# has no encoder for the last one, ape).
set -e
dir=$1
mkdir -p "$dir"
tone="-f lavfi -i sine=frequency=440:sample_rate=8000:duration=0.3"
ffmpeg -nostdin -y -v error $tone -c:a libmp3lame "$dir/seed.mp3"
ffmpeg -nostdin -y -v error $tone -c:a wmav2 "$dir/seed.wma"
ffmpeg -nostdin -y -v error $tone -c:a libvorbis "$dir/seed.ogg"
ffmpeg -nostdin -y -v error $tone -c:a tta "$dir/seed.tta"
ffmpeg -nostdin -y -v error $tone -c:a flac "$dir/seed.flac"
