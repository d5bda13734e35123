#!/bin/bash
# The real program as a screen reader finds it over AT-SPI, on a private
# session bus: a frame named by its title, every control named, the labels
# tied to their sliders, the speed slider running -10..10, and the pause
# button's name following its caption.
#
#   accessibility_e2e.sh <qingli-tts>
#
# Exits 77 (skipped) when a tool it needs is missing.
set -u
program=$1
here=$(dirname "$0")
source "$here/../../scripts/lib/harness.sh"

require_tools dbus-run-session
# The system's Python, which the Debian package extends.
/usr/bin/python3 -c "import pyatspi" 2>/dev/null ||
  skip_missing "pyatspi for /usr/bin/python3" python3-pyatspi
[ -x /usr/libexec/at-spi-bus-launcher ] || skip_missing "the accessibility bus" at-spi2-core
# Runs again on a session bus of its own, without the bus daemons' chatter.
if [ -z "${QINGLI_ON_PRIVATE_BUS:-}" ]; then
  QINGLI_ON_PRIVATE_BUS=1 dbus-run-session -- "$0" "$@" \
    2> >(grep -v "fd limit\|Activating service\|Successfully activated\|daemon is running" >&2)
  exit
fi

harness_begin
require_tools Xvfb xdotool
start_display a11y 1024x768

# Qt speaks AT-SPI once a screen reader is there; this stands in for one.
start_program QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program"
name=$(basename "$program")
/usr/bin/python3 "$here/atspi_probe.py" "$name" 暂停 || fail "over AT-SPI"
click_pause_resume
sleep 0.3
/usr/bin/python3 "$here/atspi_probe.py" "$name" 恢复 >/dev/null || fail "after a click on 暂停"
echo "ok: after a click the pause button is named 恢复"
