#!/usr/bin/env bash
# Regenerates tests/fixtures/nrbf/ from Mono's BinaryFormatter (run by hand when the
# peer programs change; the files are committed).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$here/../fixtures/nrbf"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
mcs -nologo -out:"$work/Gravewick.exe" "$here/SaveClasses.cs" "$here/GravewickPeer.cs"
mcs -nologo -out:"$work/NrbfShapes.exe" "$here/NrbfShapes.cs"
mono "$work/Gravewick.exe" new "$out/new_account.bin" 10
mono "$work/Gravewick.exe" sample "$out/sample_account.bin"
mono "$work/Gravewick.exe" dump "$out/new_account.bin" >"$out/new_account.dump.txt"
mono "$work/Gravewick.exe" dump "$out/sample_account.bin" >"$out/sample_account.dump.txt"
mono "$work/NrbfShapes.exe" "$out/shapes.bin"
ls -l "$out"
