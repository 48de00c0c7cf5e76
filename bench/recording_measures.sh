# Measures of the sink's recording (16-bit stereo at 44,100 Hz, as
# StartSinkRecording makes it; the left channel is measured) for the bench
# scripts. A moment is marked by the number of samples (frames) the recording
# holds then, so the recorder's own latency (20 ms asked of parec) counts in
# every figure.

# The number of samples recording $1 holds as its next chunk arrives: parec
# adds 20 ms at a time, so a count read at any moment lags the sink by 0 to
# 20 ms more, and moments marked that way scatter by as much. Waiting for the
# chunk and acting at once leaves only the recorder's latency in the mark.
SamplesAtNextChunk() {
  local before now
  before=$(RecordedFrames "$1")
  while now=$(RecordedFrames "$1") && ((now == before)); do :; done
  echo "$now"
}

# Moves the pointer onto control $2 of row $3 in window $1 and clicks it as
# soon as the next chunk of recording $4 arrives; prints the click's mark.
ClickMarked() {
  local mark
  xdotool mousemove --window "$1" $(ControlCentre "$2" "$3")
  mark=$(SamplesAtNextChunk "$4")
  xdotool click 1
  echo "$mark"
}

# The magnitudes of recording $1's left channel from sample $2 on, one a line.
MagnitudesFrom() {
  local frame_bytes=$((2 * SINK_RECORDING_CHANNELS))
  tail -c +$(($2 * frame_bytes + 1)) "$1" | od -An -t d2 -v -w"$frame_bytes" |
    awk '{ print $1 < 0 ? -$1 : $1 }'
}

# Milliseconds from sample $2 of recording $1 to the first loud one (above 64).
# The whole rest is read: stopping early would end the readers with SIGPIPE.
MsToSound() {
  MagnitudesFrom "$1" "$2" |
    awk '!found && $1 > 64 { printf "%.1f\n", (NR - 1) / 44.1; found = 1 } END { if (!found) print "none" }'
}

# The first three samples of recording $1 from sample $2 on that are not
# zero, joined by commas: where a sound begins as written, its first samples.
FirstSamplesFrom() {
  local frame_bytes=$((2 * SINK_RECORDING_CHANNELS))
  tail -c +$(($2 * frame_bytes + 1)) "$1" | od -An -t d2 -v -w"$frame_bytes" |
    awk '$1 != 0 && n < 3 { printf "%s%s", (n ? "," : ""), $1; n++ } END { print "" }'
}

# Milliseconds from sample $2 of recording $1 to the end of its last loud
# sample (0 when none is loud).
MsToSilence() {
  MagnitudesFrom "$1" "$2" | awk '$1 > 64 { last = NR } END { printf "%.1f\n", last / 44.1 }'
}

# "$1: median ... ms (...)" of the times given after it.
MedianLine() { echo "$1: median $(printf '%s\n' "${@:2}" | Median) ms (${*:2})"; }

# The median of numbers given one a line.
Median() { sort -n | awk '{ v[NR] = $1 } END { print (v[int((NR + 1) / 2)] + v[int(NR / 2) + 1]) / 2 }'; }
