#!/bin/sh
# The OPC UA interop tests: node-opcua-client (pinned by the committed
# lockfile, installed with "npm ci" into the build tree) against the OPC
# server of the program, run by the interop server program. The client
# (client.mjs unless named) and npm keep everything they write (npm's
# cache, the client's certificate) in the work folder, never in the home
# folder.
#   opcua_interop_test.sh <interop server> <client source folder> <work folder> [client [argument...]]
# (the client is given the server, then the arguments after its name).
# Reports itself skipped (exit 77) without Node.js 20 or when the package
# cannot be installed (no network); to install by hand:
#   cd <work folder> && npm ci --ignore-scripts
set -eu
server=$1
source=$2
work=$3
script=${4:-client.mjs}
shift $(($# < 4 ? $# : 4))
if ! command -v node >/dev/null 2>&1; then
  echo "SKIPPED: no Node.js (scripts/deps.sh installs it)"
  exit 77
fi
major=$(node -p 'process.versions.node.split(".")[0]')
if [ "$major" -lt 20 ]; then
  echo "SKIPPED: node-opcua-client's dependencies need Node.js 20, this is $(node --version)"
  exit 77
fi
mkdir -p "$work/home" "$work/config"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" npm_config_cache="$work/npm-cache"
stamp="$work/node_modules/.installed-lockfile"
# Two tests share the work folder and may start at once: the copying and
# the install happen under one lock, so one copies and installs while the
# other waits (two cp's creating one file at once fail with "File exists").
exec 9>"$work/.install-lock"
flock 9
cp "$source/package.json" "$source/package-lock.json" "$source/$script" "$source/interop_harness.mjs" "$work/"
if ! cmp -s "$source/package-lock.json" "$stamp" 2>/dev/null; then
  if ! (cd "$work" && timeout 300 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error --fetch-retries=1 --fetch-timeout=60000); then
    echo "SKIPPED: npm ci could not install node-opcua-client (no network?); run: cd $work && npm ci --ignore-scripts"
    exit 77
  fi
  cp "$source/package-lock.json" "$stamp"
fi
flock -u 9
exec node "$work/$script" "$server" "$@"
