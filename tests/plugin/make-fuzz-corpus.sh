#!/bin/sh
# Seeds of the decoder fuzzers. The first folder is avplug's: one short file of each
# format it names (ffmpeg has no encoder for the last one, ape), and the kinds of files met
# in the wild: low-rate mp3, a single-frame FLAC, a chained Ogg, damaged frames and legacy
# ID3 tags. The second, when given, is avplug_extra's: one short file of each format ffmpeg
# can write (not Musepack or DSD).
set -e
dir=$1
extra=$2
mkdir -p "$dir"
tone="-f lavfi -i sine=frequency=440:sample_rate=8000:duration=0.3"
ffmpeg -nostdin -y -v error $tone -c:a libmp3lame "$dir/seed.mp3"
ffmpeg -nostdin -y -v error $tone -c:a wmav2 "$dir/seed.wma"
ffmpeg -nostdin -y -v error $tone -c:a libvorbis "$dir/seed.ogg"
ffmpeg -nostdin -y -v error $tone -c:a tta "$dir/seed.tta"
ffmpeg -nostdin -y -v error $tone -c:a flac "$dir/seed.flac"

ffmpeg -nostdin -y -v error -f lavfi -i sine=frequency=440:sample_rate=11025:duration=0.5 -c:a libmp3lame "$dir/low.mp3"
ffmpeg -nostdin -y -v error -f lavfi -i sine=frequency=440:sample_rate=44100 -af atrim=end_sample=1000 \
  -c:a flac "$dir/short.flac"
ffmpeg -nostdin -y -v error -f lavfi -i sine=frequency=660:sample_rate=8000:duration=0.2 -c:a libvorbis "$dir/part.ogg"
cat "$dir/seed.ogg" "$dir/part.ogg" > "$dir/chained.ogg"
rm "$dir/part.ogg"

# Twenty bytes of zeros over the middle of a file.
damage() {  # source, target
  cp "$1" "$2"
  size=$(wc -c < "$2")
  dd if=/dev/zero of="$2" bs=1 seek=$((size / 2)) count=20 conv=notrunc 2>/dev/null
}
damage "$dir/seed.mp3" "$dir/damaged.mp3"
damage "$dir/seed.flac" "$dir/damaged.flac"
damage "$dir/seed.tta" "$dir/damaged.tta"

# 测试标题 in GBK: an ID3v1 title, and an ID3v2.3 TIT2 frame marked Latin-1.
gbk='\262\342\312\324\261\352\314\342'
ffmpeg -nostdin -y -v error $tone -c:a libmp3lame -id3v2_version 0 "$dir/untagged.mp3"
{ cat "$dir/untagged.mp3"; printf "TAG$gbk"; head -c 116 /dev/zero; printf '\377'; } > "$dir/id3v1.mp3"
{ printf "ID3\003\000\000\000\000\000\023TIT2\000\000\000\011\000\000\000$gbk"; cat "$dir/untagged.mp3"; } > "$dir/id3v2.mp3"
rm "$dir/untagged.mp3"

[ -n "$extra" ] || exit 0
mkdir -p "$extra"
wide="-f lavfi -i sine=frequency=440:sample_rate=48000:duration=0.2"
ffmpeg -nostdin -y -v error $tone -c:a aac "$extra/seed.m4a"
ffmpeg -nostdin -y -v error $tone -c:a alac "$extra/seed-alac.m4a"
ffmpeg -nostdin -y -v error $tone -c:a aac "$extra/seed.aac"
ffmpeg -nostdin -y -v error $wide -c:a libopus "$extra/seed.opus"
ffmpeg -nostdin -y -v error $tone -c:a flac "$extra/seed.oga"
ffmpeg -nostdin -y -v error $tone -c:a pcm_s16le "$extra/seed.wav"
ffmpeg -nostdin -y -v error $tone -c:a pcm_s16be "$extra/seed.aiff"
ffmpeg -nostdin -y -v error $tone -c:a wavpack "$extra/seed.wv"
ffmpeg -nostdin -y -v error $tone -c:a libvorbis "$extra/seed.mka"
ffmpeg -nostdin -y -v error $wide -c:a ac3 "$extra/seed.ac3"
