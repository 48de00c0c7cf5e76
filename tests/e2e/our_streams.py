#!/usr/bin/env python3
"""Looks at the streams a program plays on the sound server, as a mixer shows
them (pactl list sink-inputs), and checks what a mixer would show of them.

Usage:
  our_streams.py PID sounding          prints the index of each stream of PID
                                       that is not corked, one a line
  our_streams.py PID quiet             exits 0 when no stream of PID sounds
                                       (each is corked, or there is none)
  our_streams.py PID named NAME        exits 0 when exactly one stream of PID
                                       sounds under media.name NAME, with the
                                       program's own name and icon, the
                                       application.id that name is given (the
                                       program's for "Sounds", its alarm's own
                                       for "Alarm") and no media.role, and
                                       prints its index
  our_streams.py PID level [NAME]      prints the mixer's level of the one
                                       stream of PID (under media.name NAME,
                                       corked or not) as "40% muted" or
                                       "100% unmuted": its loudest channel
Exits 1 when the check fails, saying what was seen.
"""
import json
import subprocess
import sys

# What a mixer shows of the program's streams.
APPLICATION = {
    "application.name": "Lullbrook Compact",
    "application.icon_name": "org.lullbrook.Lullbrook",
}
# The application.id of each stream, under which the sound server keeps what
# the user sets for it: the program's for the sounds, one of the alarm's own
# beside it, so that a setting saved for one never reaches the other. Neither
# has a media.role, which sound servers would key first, and which every
# program's alarm shares.
IDS = {"Sounds": "org.lullbrook.Lullbrook", "Alarm": "org.lullbrook.Lullbrook.Alarm"}


def streams_of(pid):
    listing = subprocess.run(["pactl", "-f", "json", "list", "sink-inputs"], check=True,
                             capture_output=True, text=True).stdout
    return [stream for stream in json.loads(listing or "[]")
            if stream["properties"].get("application.process.id") == pid]


def describe(stream):
    shown = {key: stream["properties"].get(key)
             for key in ["media.name", "media.role", "application.id", *APPLICATION]}
    return f"#{stream['index']} corked={stream['corked']} mute={stream['mute']} {shown}"


def faults_of(stream):
    properties = stream["properties"]
    faults = [f"{key} is {properties.get(key)!r}, not {value!r}"
              for key, value in APPLICATION.items() if properties.get(key) != value]
    wanted_id = IDS.get(properties.get("media.name"))
    if properties.get("application.id") != wanted_id:
        faults.append(f"its application.id is {properties.get('application.id')!r}, "
                      f"not {wanted_id!r}")
    if "media.role" in properties:
        faults.append(f"it has the media.role {properties['media.role']!r}")
    return faults


def level_of(stream):
    percents = [int(channel["value_percent"].rstrip("%"))
                for channel in stream["volume"].values()]
    return f"{max(percents)}% {'muted' if stream['mute'] else 'unmuted'}"


def main(pid, check, *names):
    streams = streams_of(pid)
    if check == "level":
        chosen = [stream for stream in streams
                  if not names or stream["properties"].get("media.name") == names[0]]
        if len(chosen) != 1:
            print(f"our_streams: {len(chosen)} stream(s) of {pid} named {names}", file=sys.stderr)
            return 1
        print(level_of(chosen[0]))
        return 0
    for stream in streams:
        print(f"our_streams: {describe(stream)}", file=sys.stderr)
    sounding = [stream for stream in streams if not stream["corked"]]
    if check == "sounding":
        for stream in sounding:
            print(stream["index"])
        return 0
    if check == "quiet":
        if sounding:
            print(f"our_streams: {len(sounding)} stream(s) not corked", file=sys.stderr)
        return 1 if sounding else 0
    named = [stream for stream in sounding if stream["properties"].get("media.name") == names[0]]
    if len(named) != 1:
        print(f"our_streams: {len(named)} sounding stream(s) named {names[0]!r}", file=sys.stderr)
        return 1
    faults = faults_of(named[0])
    for fault in faults:
        print(f"our_streams: the stream {names[0]!r}: {fault}", file=sys.stderr)
    print(named[0]["index"])
    return 1 if faults else 0


if __name__ == "__main__":
    NAMES_TAKEN = {"sounding": [0], "quiet": [0], "named": [1], "level": [0, 1]}
    if len(sys.argv) < 3 or len(sys.argv) - 3 not in NAMES_TAKEN.get(sys.argv[2], []):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
