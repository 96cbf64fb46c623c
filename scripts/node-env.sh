# Sourced by the scripts: puts the project's own Node first on PATH when
# set-up brought one (Debian 12's nodejs is older than the interface's tools need).
_tavrun_node="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/.tools/node/bin"
if [[ -x $_tavrun_node/node && :$PATH: != *:$_tavrun_node:* ]]; then
  export PATH="$_tavrun_node:$PATH"
fi
unset _tavrun_node
