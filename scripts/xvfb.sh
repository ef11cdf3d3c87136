# Sourced: starts a private Xvfb when there is no display and exports DISPLAY.
# Sets PEBRA_XVFB_PID; the caller's EXIT trap should kill it.
pebra_start_xvfb() {
  local geometry="${1:-1512x982x24}"
  local dir number=""
  dir="$(mktemp -d)"
  mkfifo "$dir/displayfd"
  Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp -maxclients 2048 -noreset 3>"$dir/displayfd" >/dev/null 2>&1 &
  PEBRA_XVFB_PID=$!
  # A whole test run connects many clients at once, hence -maxclients. A
  # server that resets when its last client leaves refuses the clients that
  # connect meanwhile, hence -noreset.
  # The server writes its display number once it accepts clients; the read
  # ends early if it exits without.
  read -r -t 120 number <"$dir/displayfd" || true
  rm -rf "$dir"
  if [[ -z $number ]]; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$number"
}
