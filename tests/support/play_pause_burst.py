#!/usr/bin/env python3
"""A burst of PlayPause calls to the player "lullbrook" on the session bus.

play_pause_burst.py send N   sends N calls at once and returns
play_pause_burst.py stall N  sends N calls at once, then asks the player for
                             its PlaybackStatus every 10 ms until it has not
                             changed for a second, and prints the slowest
                             answer in milliseconds: the player answers on the
                             program's own thread, so that is the longest the
                             window stood still.

The calls ask for no answer, so that the bus keeps no count of answers owed,
which past its limit would refuse calls itself. Before it returns, the script
asks the bus itself a question: the bus handles a connection's messages in
order, so once it answers, every call has gone on to the player. On a busy
machine, a script that left at once lost some of the calls it had sent: the
bus had not read them yet when their connection closed.
"""
import sys
import time

import dbus
import dbus.lowlevel

PLAYER = "org.mpris.MediaPlayer2.lullbrook"
OBJECT = "/org/mpris/MediaPlayer2"
CONTROL = "org.mpris.MediaPlayer2.Player"
BUS = "org.freedesktop.DBus"
BUS_OBJECT = "/org/freedesktop/DBus"


def Send(bus, count):
    for _ in range(count):
        call = dbus.lowlevel.MethodCallMessage(PLAYER, OBJECT, CONTROL, "PlayPause")
        call.set_no_reply(True)
        bus.send_message(call)
    bus.flush()
    bus.get_object(BUS, BUS_OBJECT, introspect=False).GetId(dbus_interface=BUS)


def LongestStall(bus):
    properties = dbus.Interface(bus.get_object(PLAYER, OBJECT, introspect=False),
                                "org.freedesktop.DBus.Properties")
    longest, status, settled = 0.0, None, time.monotonic()
    while time.monotonic() - settled < 1.0:
        asked = time.monotonic()
        now = properties.Get(CONTROL, "PlaybackStatus", timeout=60)
        longest = max(longest, time.monotonic() - asked)
        if now != status:
            status, settled = now, time.monotonic()
        time.sleep(0.01)
    return longest


def main():
    what, count = sys.argv[1], int(sys.argv[2])
    bus = dbus.SessionBus()
    Send(bus, count)
    if what == "stall":
        print(round(LongestStall(bus) * 1000))


if __name__ == "__main__":
    main()
