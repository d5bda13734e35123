# Shared by the fault scripts: a private X display, a private sound server
# that only records, the real program on them, and a way to ask whether its
# window still answers.
#
# Source it, then call start_display faults SIZE, optionally
# start_sound_server faults, then start_program. Everything started is
# ended when the script exits (scripts/lib/harness.sh).
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/harness.sh"
harness_begin

# Records the sink for $1 seconds and prints the RMS amplitude (0 to 1).
recorded_rms() {
  record "$1" "$work/recording.raw"
  rms "$work/recording.raw"
}

# Starts the program ($@, with any leading VAR=value settings) and waits for
# its window; sets app and window.
start_program() {
  env "$@" >"$work/program.log" 2>&1 &
  app=$!
  pids+=("$app")
  window=$(find_program_window)
  [ -n "$window" ] || fail "the window did not appear"
  xdotool windowfocus --sync "$window"
}

click_edit_box() { click_control 编辑框1; }
# The first two characters of the text the edit box opens with.
sample_start="欢迎"
click_read_aloud() { click_control 按钮_朗读; }
click_pause_resume() { click_control 按钮_暂停; }

# Whether the window answers: a click in the edit box gives it the focus
# (a button keeps it after a click), then it selects the first two
# characters (Ctrl+Home, Shift+Right twice), which makes it the owner of the
# primary selection, and serves that selection to xclip. All of that needs
# the program's event loop, so an answer within $2 seconds (default 5) shows
# the window handled everything sent before. $1 is the text expected.
answers() {
  local expected=$1 limit=${2:-5}
  xdotool windowfocus --sync "$window"
  click_edit_box
  xdotool key ctrl+Home shift+Right shift+Right
  local got
  got=$(timeout "$limit" xclip -o -selection primary 2>/dev/null | tr -d '\0')
  [ "$got" = "$expected" ]
}

# Waits up to $1 seconds for answers "$2"; prints the milliseconds it took.
wait_until_answers() {
  local limit=$1 expected=$2
  local start deadline
  start=$(date +%s%N)
  deadline=$((start + limit * 1000000000))
  until answers "$expected" 5; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.2
  done
  echo $((($(date +%s%N) - start) / 1000000))
}

# The program's top-level windows that are mapped: the main window only,
# unless a message box or dialog opened.
visible_windows() {
  xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l
}

# Esc ends the program with exit code 0 within $1 seconds (default 5).
ends_on_esc() {
  local limit=${1:-5}
  xdotool windowfocus --sync "$window" key Escape
  local _
  for _ in $(seq $((limit * 20))); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$app" 2>/dev/null && fail "still running $limit s after Esc"
  wait "$app"
  local status=$?
  [ "$status" = 0 ] || fail "exit code $status after Esc"
  ! grep -qE "Aborted|core dumped|Sanitizer" "$work/program.log" ||
    fail "the program's output reports a crash"
}

# One pass over every control: text typed into the edit box, 朗读, 暂停 and
# 恢复; the window must answer after each.
every_control_answers() {
  click_edit_box
  xdotool key ctrl+a
  xdotool type --delay 20 "ping"
  answers "pi" || fail "the edit box did not take typed text"
  click_read_aloud
  answers "pi" || fail "no answer after 朗读"
  click_pause_resume
  answers "pi" || fail "no answer after 暂停"
  click_pause_resume
  answers "pi" || fail "no answer after 恢复"
  # Sliders: a click on the groove moves them a page.
  click_control 滑块条_音量
  click_control 滑块条_速度
  answers "pi" || fail "no answer after the sliders were clicked"
}
