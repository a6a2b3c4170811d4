# shellcheck shell=bash
# CPU time of processes, for the benchmarks' CPU per request (sourced).
ticks() {  # pids... -> their user + system clock ticks
  local total=0 p
  for p in "$@"; do
    [ -r "/proc/$p/stat" ] && total=$((total + $(awk '{print $14 + $15}' "/proc/$p/stat" 2>/dev/null || echo 0)))
  done
  echo "$total"
}
# A process and its children, those that exited included (their time is added to the
# parent's once it reaps them), so PostgreSQL's short-lived workers are counted too.
tree_ticks() {  # pid
  local own
  own="$(awk '{print $14 + $15 + $16 + $17}' "/proc/$1/stat" 2>/dev/null || echo 0)"
  # shellcheck disable=SC2046
  echo $((own + $(ticks $(ps -o pid= --ppid "$1"))))
}
