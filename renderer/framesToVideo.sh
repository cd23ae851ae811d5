#!/bin/sh
# Turns one scan's rendered images into a video.
# Usage: framesToVideo.sh <sceneId> <saveFileName> <saveFilePath>
# Run in the renderer's folder, whose "data/Data/<sceneId>/images" holds Cam-0-<model>-0x0-<number>.<ext>
# numbered from 000 without gaps.
set -eu

if [ "$#" -ne 3 ]; then
    echo "usage: framesToVideo.sh <sceneId> <saveFileName> <saveFilePath>" >&2
    exit 2
fi
scene_id=$1
save_name=$2
save_path=$3
images="data/Data/$scene_id/images"

first=$(find "$images" -maxdepth 1 -type f -name 'Cam-0-*-0x0-000.*' | head -n 1)
if [ -z "$first" ]; then
    echo "no images in $images" >&2
    exit 1
fi
prefix=${first%-000.*}
extension=${first##*.}

mkdir -p -- "$save_path"
# The frames were captured at 30 per second of scene time. Even sizes keep H.264 in 4:2:0 happy.
# Rendered scenes are flat and slow-moving: a fast preset, a short look-ahead, one B-frame and a few threads
# keep the quality, and keep x264's memory to a fraction of what its defaults take on a many-core machine:
# every frame thread, look-ahead frame and B-frame holds whole pictures (at 1080p: 200 MB against 260 MB with
# three B-frames and the threads' own look-ahead, for a file 1% larger).
exec ffmpeg -nostdin -hide_banner -loglevel error -y \
    -framerate 30 -start_number 0 -i "$prefix-%03d.$extension" \
    -vf "pad=ceil(iw/2)*2:ceil(ih/2)*2" -c:v libx264 -preset veryfast -crf 20 -threads 3 \
    -x264-params rc-lookahead=5:sync-lookahead=0:bframes=1 -pix_fmt yuv420p \
    "$save_path/$save_name"
