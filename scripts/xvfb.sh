# Sourced: starts a private Xvfb when there is no display and exports DISPLAY.
# Sets PEBRA_XVFB_PID; the caller's EXIT trap should kill it.
pebra_start_xvfb() {
  local geometry="${1:-1512x982x24}"
  local fdfile
  fdfile="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
  PEBRA_XVFB_PID=$!
  for _ in $(seq 1 100); do
    if [[ -s "$fdfile" ]]; then break; fi
    sleep 0.05
  done
  export DISPLAY=":$(head -n1 "$fdfile")"
  rm -f "$fdfile"
}
