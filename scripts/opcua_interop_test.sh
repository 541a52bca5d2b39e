#!/bin/sh
# The OPC UA interop test: node-opcua-client (pinned by the committed
# lockfile, installed with "npm ci" into the build tree) against the OPC
# server of the program, run by the interop server program.
#   opcua_interop_test.sh <interop server> <client source folder> <work folder>
# Reports itself skipped (exit 77) without Node.js 20 or when the package
# cannot be installed (no network); to install by hand:
#   cd <work folder> && npm ci --ignore-scripts
set -eu
server=$1
source=$2
work=$3
if ! command -v node >/dev/null 2>&1; then
  echo "SKIPPED: no Node.js (scripts/deps.sh installs it)"
  exit 77
fi
major=$(node -p 'process.versions.node.split(".")[0]')
if [ "$major" -lt 20 ]; then
  echo "SKIPPED: node-opcua-client's dependencies need Node.js 20, this is $(node --version)"
  exit 77
fi
mkdir -p "$work"
cp "$source/package.json" "$source/package-lock.json" "$source/client.mjs" "$work/"
stamp="$work/node_modules/.installed-lockfile"
if ! cmp -s "$source/package-lock.json" "$stamp" 2>/dev/null; then
  if ! (cd "$work" && timeout 300 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error --fetch-retries=1 --fetch-timeout=60000); then
    echo "SKIPPED: npm ci could not install node-opcua-client (no network?); run: cd $work && npm ci --ignore-scripts"
    exit 77
  fi
  cp "$source/package-lock.json" "$stamp"
fi
exec node "$work/client.mjs" "$server"
