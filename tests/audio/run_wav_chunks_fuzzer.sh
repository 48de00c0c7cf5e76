#!/usr/bin/env bash
# Builds the chunk walker's libFuzzer target with clang and runs it for a
# bounded number of inputs, starting from the kept corpus (inputs a long run
# found, each reaching new code) and a small well-formed image.
# Usage: run_wav_chunks_fuzzer.sh CLANGXX SOURCE_DIR WORK_DIR RUNS
set -euo pipefail
clangxx=$1 source_dir=$2 work_dir=$3 runs=$4

mkdir -p "$work_dir/corpus"
"$clangxx" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$source_dir" "$source_dir/audio/wav_chunks.cc" "$source_dir/tests/audio/wav_chunks_fuzzer.cc" \
  -o "$work_dir/wav_chunks_fuzzer"

# RIFF/WAVE, a 16-byte "fmt " chunk (PCM, mono, 44100, 16-bit), then a
# "data" chunk of four samples.
printf 'RIFF\x2c\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x44\xac\x00\x00\x88\x58\x01\x00\x02\x00\x10\x00data\x08\x00\x00\x00\x64\x00\x38\xff\x2c\x01\x70\xfe' \
  >"$work_dir/corpus/mono_four_samples"

# New inputs go to the work folder; the kept corpus is only read.
"$work_dir/wav_chunks_fuzzer" -runs="$runs" -seed=1 -max_len=256 "$work_dir/corpus" \
  "$source_dir/tests/audio/wav_chunks_corpus"
