#!/usr/bin/env bash
# A first install on a machine whose only java is the one the launcher downloaded into its own
# "runtime" folder: the program's PATH holds no java at all. It skips the launcher's runtime that
# does not run, installs the loader with the one that does, and names that java in its run log.
# Usage: launcher_java.sh CORVANE_BINARY LOADER_JAR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
if [[ $(uname -m) != x86_64 ]]; then
    echo "the launcher's \"linux\" runtimes are for x86_64 only; skipped" >&2
    exit 77
fi
e2e_init "$1" "$2"
e2e_start_xvfb
e2e_make_launcher
mods=("fabric-api.jar" "sodium+extra.jar")
e2e_site_meta "${mods[@]}"
for mod in "${mods[@]}"; do e2e_site_mod "$mod" 1000; done
e2e_start_nginx

# The program needs no tool of its own from PATH: an empty folder is its whole PATH.
scratch_bin="$E2E_WORK/bin"
mkdir -p "$scratch_bin"
if env PATH="$scratch_bin" /bin/sh -c 'command -v java' >/dev/null; then
    e2e_fail "java is still on the program's PATH"
fi

# The launcher's layout: runtime/<component>/<platform>/<component>/bin/java. The working one is a
# link to this machine's real java; the newer component's java is broken, as after a failed
# download.
real_java=$(readlink -f "$(command -v java)")
runtime="$E2E_MINECRAFT/runtime"
working="$runtime/java-runtime-gamma/linux/java-runtime-gamma/bin/java"
broken="$runtime/java-runtime-delta/linux/java-runtime-delta/bin/java"
mkdir -p "$(dirname "$working")" "$(dirname "$broken")"
ln -s "$real_java" "$working"
printf '#!/bin/sh\necho "Error: could not find libjvm.so" >&2\nexit 1\n' >"$broken"
chmod +x "$broken"
version=$("$real_java" -version 2>&1 | sed -n 's/^[^ ]* version "\([^"]*\)".*/\1/p' | head -n1)
[[ -n "$version" ]] || e2e_fail "could not read the version of $real_java"

e2e_start_corvane "$scratch_bin"
wizard=$(e2e_wizard)
e2e_no_window "No Java"
e2e_keys "$wizard" Return
e2e_drive_to_end "$wizard" alt+n alt+f
e2e_expect_exit 0

e2e_mods_are "${mods[@]}"
version_file="$E2E_MINECRAFT/versions/$E2E_LOADER_ID/$E2E_LOADER_ID.json"
[[ -f "$version_file" ]] || e2e_fail "the loader installer did not run: no $version_file"
grep -q "Successfully installed loader $E2E_LOADER_ID" "$E2E_WORK/corvane.log" ||
    e2e_fail "the loader installer's output did not reach the program's output"
e2e_check_profiles 1

run_log="$E2E_PROFILE/corvane.log"
[[ -f "$run_log" ]] || e2e_fail "no run log at $run_log"
grep -qF "Skipped java $broken: it exited with code 1." "$run_log" ||
    e2e_fail "the run log does not name the java that did not run"
grep -qF "Using java $working ($version)." "$run_log" || e2e_fail "the run log does not name the java used"
grep -qF "Running the loader installer: $working " "$run_log" ||
    e2e_fail "the loader installer did not run with the launcher's java"
e2e_log "PASS"
