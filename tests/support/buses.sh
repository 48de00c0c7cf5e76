#!/usr/bin/env bash
# Source this file to get D-Bus buses of our own: StartBuses starts a private
# session bus and a private system bus (dbus-daemon, nothing activatable on
# either, so no desktop service starts by itself), exports their addresses,
# and puts python3-dbusmock's logind on the system bus; StopBuses stops those
# processes, and only them, by their pids, and removes the folder.
#   ListSleepBlocks      prints logind's inhibitors of sleep, one a line:
#                        who, why, mode
#   StartPortalMock [DELAY]
#                        puts a desktop portal's Inhibit on the session bus, which
#                        grants every block with one request, DELAY seconds after
#                        the call (0 by default) as a portal still starting does,
#                        and logs the calls to it and to the request's Close in
#                        $buses_dir/portal.log
#   StartNotificationDaemon
#                        puts python3-dbusmock's notification daemon on the
#                        session bus, logging the calls to it in
#                        $buses_dir/notifications.log; its pid is in
#                        notification_daemon_pid
#   NotifyCalls          prints the Notify calls logged, one a line
#   InvokeNotificationAction KEY
#                        the user chooses the action KEY on the notification
#                        shown last (ActionInvoked from the daemon)
#   MuteSystemBus        points DBUS_SYSTEM_BUS_ADDRESS at a socket that takes
#                        connections and never answers, as a hung bus does
#   HangSessionBus       stops the session bus (SIGSTOP): it takes connections
#                        and answers nothing until StopBuses
#   WaitUntilPrints TEXT COMMAND...
#                        waits up to 10 s until COMMAND prints TEXT
#   WaitForSleepBlocks TEXT
#                        waits until ListSleepBlocks prints TEXT ("" for none)

buses_dir=""
buses_pids=()
session_bus_pid=""

# Writes the configuration of a bus of type $1 listening in $2.
WriteBusConfig() {
  cat <<CONFIG
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>$1</type>
  <listen>unix:path=$2</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
  </policy>
</busconfig>
CONFIG
}

# Starts a bus of type $1 and sets the variable named $2 to its address once
# it answers.
StartOneBus() {
  local type=$1 socket="$buses_dir/$1.socket"
  WriteBusConfig "$type" "$socket" >"$buses_dir/$type.conf"
  dbus-daemon --nofork --nopidfile --config-file="$buses_dir/$type.conf" \
    >"$buses_dir/$type.log" 2>&1 &
  buses_pids+=($!)
  local tries
  for tries in $(seq 1 100); do
    if dbus-send --bus="unix:path=$socket" --dest=org.freedesktop.DBus --type=method_call \
      --print-reply /org/freedesktop/DBus org.freedesktop.DBus.GetId >/dev/null 2>&1; then
      printf -v "$2" '%s' "unix:path=$socket"
      return 0
    fi
    sleep 0.1
  done
  echo "buses.sh: the $type bus did not start; its log:" >&2
  cat "$buses_dir/$type.log" >&2
  return 1
}

# Waits up to 10 s until name $2 has an owner on bus $1 (--session or --system).
WaitForBusName() {
  local tries
  for tries in $(seq 1 100); do
    dbus-send "$1" --dest=org.freedesktop.DBus --type=method_call --print-reply \
      /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner "string:$2" 2>/dev/null |
      grep -q 'boolean true' && return 0
    sleep 0.1
  done
  echo "buses.sh: nobody owns $2" >&2
  return 1
}

StartBuses() {
  buses_dir=$(mktemp -d "${TMPDIR:-/tmp}/lullbrook-buses.XXXXXX")
  StartOneBus session DBUS_SESSION_BUS_ADDRESS || return 1
  session_bus_pid=${buses_pids[-1]}
  StartOneBus system DBUS_SYSTEM_BUS_ADDRESS || return 1
  export DBUS_SESSION_BUS_ADDRESS DBUS_SYSTEM_BUS_ADDRESS
  # Debian's python3, where python3-dbusmock is installed.
  /usr/bin/python3 -m dbusmock --template logind --system >"$buses_dir/logind.log" 2>&1 &
  buses_pids+=($!)
  WaitForBusName --system org.freedesktop.login1
}

StartPortalMock() {
  local portal=org.freedesktop.portal.Desktop object=/org/freedesktop/portal/desktop
  local request=$object/request/1_1/lullbrook delay=${1:-0}
  /usr/bin/python3 -m dbusmock --session -l "$buses_dir/portal.log" \
    "$portal" "$object" org.freedesktop.portal.Inhibit >"$buses_dir/portal.out" 2>&1 &
  buses_pids+=($!)
  WaitForBusName --session "$portal" || return 1
  gdbus call --session --dest "$portal" --object-path "$object" \
    --method org.freedesktop.DBus.Mock.AddMethod org.freedesktop.portal.Inhibit Inhibit \
    'sua{sv}' o "import time; time.sleep($delay); ret = dbus.ObjectPath('$request')" >/dev/null
  gdbus call --session --dest "$portal" --object-path "$object" \
    --method org.freedesktop.DBus.Mock.AddObject "$request" org.freedesktop.portal.Request \
    '{}' '[("Close", "", "", "")]' >/dev/null
}

StartNotificationDaemon() {
  local daemon=org.freedesktop.Notifications object=/org/freedesktop/Notifications
  /usr/bin/python3 -m dbusmock --session --template notification_daemon \
    -l "$buses_dir/notifications.log" >"$buses_dir/notifications.out" 2>&1 &
  notification_daemon_pid=$!
  buses_pids+=($notification_daemon_pid)
  WaitForBusName --session "$daemon" || return 1
  # The id the daemon gave last, which the test needs to answer it.
  gdbus call --session --dest "$daemon" --object-path "$object" \
    --method org.freedesktop.DBus.Mock.AddMethod "$daemon" LastId '' u \
    'ret = self.next_id - 1' >/dev/null
}

NotifyCalls() { grep ' Notify ' "$buses_dir/notifications.log" || true; }

InvokeNotificationAction() {
  local daemon=org.freedesktop.Notifications object=/org/freedesktop/Notifications id
  id=$(gdbus call --session --dest "$daemon" --object-path "$object" --method "$daemon.LastId" |
    sed -E 's/.*uint32 ([0-9]+).*/\1/')
  gdbus call --session --dest "$daemon" --object-path "$object" \
    --method org.freedesktop.DBus.Mock.EmitSignal "$daemon" ActionInvoked us \
    "[<uint32 $id>, <'$1'>]" >/dev/null
}

MuteSystemBus() {
  /usr/bin/python3 -c '
import socket, sys
listener = socket.socket(socket.AF_UNIX)
listener.bind(sys.argv[1])
listener.listen(16)
held = []
while True:
    held.append(listener.accept()[0])
' "$buses_dir/mute.socket" &
  buses_pids+=($!)
  local tries
  for tries in $(seq 1 50); do
    [[ -S $buses_dir/mute.socket ]] && break
    sleep 0.1
  done
  export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$buses_dir/mute.socket"
}

HangSessionBus() { kill -STOP "$session_bus_pid"; }

ListSleepBlocks() {
  gdbus call --system --dest org.freedesktop.login1 --object-path /org/freedesktop/login1 \
    --method org.freedesktop.login1.Manager.ListInhibitors |
    { grep -o "('[^']*', '[^']*', '[^']*', '[^']*'" || true; } | { grep "^('[^']*sleep" || true; } |
    sed -E "s/^\('[^']*', '([^']*)', '([^']*)', '([^']*)'/\1, \2, \3/"
}

# Waits up to 10 s until COMMAND... prints TEXT, and says what it printed
# when it does not: WaitUntilPrints TEXT COMMAND...
WaitUntilPrints() {
  local expected=$1 tries printed
  shift
  for tries in $(seq 1 100); do
    printed=$("$@")
    [[ $printed == "$expected" ]] && return 0
    sleep 0.1
  done
  echo "buses.sh: $* prints \"$printed\", not \"$expected\"" >&2
  return 1
}

WaitForSleepBlocks() { WaitUntilPrints "$1" ListSleepBlocks; }

StopBuses() {
  local pid
  for pid in "${buses_pids[@]}"; do
    kill -CONT "$pid" 2>/dev/null || true  # a stopped bus ends only once it runs again
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  buses_pids=()
  if [[ -n $buses_dir ]]; then
    rm -rf "$buses_dir"
    buses_dir=""
  fi
}
