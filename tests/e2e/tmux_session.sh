# Sourced by the terminal tests: the program in an 80 x 25 tmux pane on a
# server of its own. Before sourcing, set `socket` (the server's name) and
# `work` (the start directory, removed at the end).
export LANG=C.UTF-8
cleanup() { tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
# start COMMAND...: runs the program in the start directory; its exit status
# lands in $work/exit-code.
start() {
  tmux -L "$socket" -f /dev/null -u new-session -d -x 80 -y 25 -s e2e \
    "cd '$work' && $*; echo \$? > '$work/exit-code'; sleep 60"
}
pane() { tmux -L "$socket" capture-pane -p -t e2e; }
fail() { echo "FAIL: $1"; echo "--- pane ---"; pane; exit 1; }
# wait_for TEXT [SECONDS]: until the pane shows the text (10 s by default).
wait_for() {
  for _ in $(seq $((${2:-10} * 10))); do pane | grep -qF -- "$1" && return 0; sleep 0.1; done
  fail "\"$1\" did not appear"
}
keys() { tmux -L "$socket" send-keys -t e2e "$@"; }
