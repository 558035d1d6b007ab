#!/usr/bin/env bash
# The players' zip as they get it: made by CPack from the Windows build, it holds the program and
# everything it loads and nothing else, and unpacked into an empty folder it runs in a Wine prefix
# of its own with no WINEPATH, no PATH entry and no other help: it prints its version, and a whole
# sync installs a site that corvane-publish made. Runs in the caller's network namespace (nginx on
# 127.0.0.1:5000), where its wineserver starts too: Winsock's sockets belong to the wineserver.
#
# Usage: package.sh BUILD_DIR|ZIP PUBLISH JAVA_STAND_IN_EXE LOADER_JAR
#   BUILD_DIR          the Windows build folder: cpack -G ZIP runs there, into a scratch folder
#   ZIP                or a Corvane-<version>-windows.zip made before
#   PUBLISH            corvane-publish, the Linux one or corvane-publish.exe (run through wine-run,
#                      which needs CORVANE_WINDOWS_DLL_PATH from scripts/test-windows)
#   JAVA_STAND_IN_EXE  a Windows program that answers as Java 21 and runs the sample loader installer
#   LOADER_JAR         the sample loader installer, published as the site's loader
# Exit code 0 when every check passed, 1 otherwise.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly wine=/usr/lib/wine/wine64 wineserver=/usr/lib/wine/wineserver
readonly objdump=x86_64-w64-mingw32-objdump
# The players' languages, as the program carries them (translations/corvane_<language>.ts).
languages=()
for catalog in "$here"/../../translations/corvane_*.ts; do
    language=$(basename "$catalog" .ts)
    language=${language#corvane_}
    [[ "$language" == en ]] || languages+=("$language")
done

fail() { printf '[%s] FAIL: %s\n' "$(date +%H:%M:%S)" "$*" >&2; exit 1; }
[[ $# -eq 4 ]] || fail "usage: package.sh BUILD_DIR|ZIP PUBLISH JAVA_STAND_IN_EXE LOADER_JAR"
for tool in "$wine" "$wineserver" "$objdump" cpack unzip; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/windows-toolchain)"
done
publish=$(readlink -f "$2")
java_stand_in=$(readlink -f "$3")
[[ -f "$publish" ]] || fail "no corvane-publish at $2"
[[ -f "$java_stand_in" ]] || fail "no java stand-in at $3"

# Until lib.sh takes over the scratch folder, the package's own.
staging=$(mktemp -d "${TMPDIR:-/tmp}/corvane-package.XXXXXX")
trap 'rm -rf "$staging"' EXIT

# --- the zip -------------------------------------------------------------------------------

if [[ -d "$1" ]]; then
    (cd "$1" && timeout 120 cpack -G ZIP -B "$staging/cpack" >"$staging/cpack.log" 2>&1) ||
        { cat "$staging/cpack.log" >&2; fail "cpack -G ZIP failed in $1"; }
    zips=("$staging"/cpack/*.zip)
    [[ ${#zips[@]} -eq 1 && -f "${zips[0]}" ]] || fail "cpack made no single zip: ${zips[*]}"
    zip=${zips[0]}
else
    zip=$(readlink -f "$1")
    [[ -f "$zip" ]] || fail "no zip at $1"
fi
zip_name=$(basename "$zip")
[[ "$zip_name" =~ ^Corvane-([0-9]+\.[0-9]+\.[0-9]+)-windows\.zip$ ]] ||
    fail "the package is named $zip_name, not Corvane-<version>-windows.zip"
version=${BASH_REMATCH[1]}
top="Corvane-$version-windows"

# Everything lies in the top folder's bin/, and nothing there is a test program or the owner's tool.
entries=$(unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort)
outside=$(grep -v "^$top/bin/" <<<"$entries" || true)
[[ -z "$outside" ]] || fail "the zip holds files outside $top/bin/: $outside"
foreign=$(grep -i -E '/(tst_[^/]*|corvane-publish[^/]*|java-stand-in[^/]*|[^/]*\.(pdb|a|h|cmake))$' <<<"$entries" || true)
[[ -z "$foreign" ]] || fail "the zip holds what players must not get: $foreign"
# The versioned layout: the stub players start and bin/current beside the version's own folder,
# which holds the program and everything it loads.
app="app-$version"
expected=(corvane.exe current "$app/corvane.exe" "$app/platforms/qwindows.dll" "$app/styles/qwindowsvistastyle.dll"
    "$app/tls/qschannelbackend.dll" "$app/tls/qcertonlybackend.dll" "$app/qt.conf")
for language in "${languages[@]}"; do expected+=("$app/translations/qtbase_$language.qm"); done
for file in "${expected[@]}"; do
    grep -qxF "$top/bin/$file" <<<"$entries" || fail "the zip has no $top/bin/$file"
done
flat=$(grep -v -x -F -e "$top/bin/corvane.exe" -e "$top/bin/current" <<<"$entries" | grep -v "^$top/bin/$app/" || true)
[[ -z "$flat" ]] || fail "the zip holds files beside the version folder: $flat"

unpacked="$staging/unpacked"
mkdir -p "$unpacked"
unzip -q "$zip" -d "$unpacked"
bin="$unpacked/$top/bin"
[[ "$(tr -d '\r' <"$bin/current")" == "$app" ]] || fail "bin/current names [$(cat "$bin/current")], not $app"
# The stub loads Windows' own KERNEL32 and C runtime only: nothing of the version folder, which an
# update replaces.
while IFS= read -r name; do
    key=${name,,}
    [[ "$key" == kernel32.dll || "$key" == msvcrt.dll ]] ||
        fail "the stub bin/corvane.exe loads $name"
done < <("$objdump" -p "$bin/corvane.exe" | sed -n 's/^[[:space:]]*DLL Name: \(.*\)$/\1/p' | tr -d '\r')

# Every DLL that the program and its plugins load, and those DLLs in turn, is in its folder or is
# Windows' own, which mingw-w64 has an import library for (libkernel32.a for KERNEL32.dll). Wine
# alone cannot tell: Debian's Wine carries DLLs that Windows lacks (zlib1.dll among them).
declare -A seen=()
queue=("$bin/$app/corvane.exe")
while IFS= read -r plugin; do queue+=("$plugin"); done < <(find "$bin/$app" -mindepth 2 -name '*.dll')
while [[ ${#queue[@]} -gt 0 ]]; do
    binary=${queue[0]}
    queue=("${queue[@]:1}")
    while IFS= read -r name; do
        key=${name,,}
        [[ -z "${seen[$key]:-}" ]] || continue
        seen[$key]=1
        [[ "$key" == api-ms-* || "$key" == ext-ms-* ]] && continue
        shipped=$(find "$bin/$app" -maxdepth 1 -iname "$name" -print -quit)
        if [[ -n "$shipped" ]]; then
            queue+=("$shipped")
        elif [[ "$(x86_64-w64-mingw32-gcc-posix -print-file-name="lib${key%.dll}.a")" != /* ]]; then
            fail "$(basename "$binary") needs $name, which the zip lacks"
        fi
    done < <("$objdump" -p "$binary" | sed -n 's/^[[:space:]]*DLL Name: \(.*\)$/\1/p' | tr -d '\r')
done
printf '[%s] %s: %s files, %s bytes, every DLL it loads in it or Windows'"'"' own\n' "$(date +%H:%M:%S)" \
    "$zip_name" "$(wc -l <<<"$entries")" "$(stat -c %s "$zip")" >&2

# --- a Wine prefix of its own ----------------------------------------------------------------

source "$here/../e2e/lib.sh"
source "$here/wine-lib.sh"
# lib.sh's helpers fail inside $(...): without this the caller would go on with an empty answer.
shopt -s inherit_errexit
e2e_init "$bin/corvane.exe" "$4"
mv "$staging" "$E2E_WORK/package"
bin="$E2E_WORK/package/unpacked/$top/bin"
E2E_CORVANE="$bin/corvane.exe"

# Wine's own side (its trash, its user folders) follows the Unix HOME: the scratch one.
export HOME="$E2E_HOME"
export WINEPREFIX="$E2E_WORK/prefix" WINEARCH=win64 WINEDEBUG=-all
# Nothing leads Wine to DLLs outside the package's folder.
unset WINEPATH QT_QPA_PLATFORM WINEQT_QPA_PLATFORM QT_PLUGIN_PATH WINEQT_PLUGIN_PATH
# English, so the windows are found by their titles.
export LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=
# A Windows program under Wine gets QT_* only as WINEQT_*: the program's log on its standard error,
# not the debugger's channel, which Wine drops; and where each plugin was loaded from.
export WINEQT_FORCE_STDERR_LOGGING=1 WINEQT_DEBUG_PLUGINS=1
# Wine's crash dialog would wait for a click that never comes.
export WINEDLLOVERRIDES="winedbg.exe=d"

stop_wine()
{
    e2e_stop_pid "$E2E_CORVANE_PID"
    E2E_CORVANE_PID=""
    [[ -d "$WINEPREFIX" ]] && timeout 10 "$wineserver" -k 2>/dev/null || true
    e2e_cleanup
}
trap stop_wine EXIT

# Without a display: Xvfb starts once the prefix is ready, with a wineserver of its own.
DISPLAY= wine_make_prefix || e2e_fail "wineboot could not make the prefix for ${USER:-$(id -un)}"
# Debian's Wine has a zlib1.dll of its own, Windows has none: for corvane.exe only the package's
# may load. (For every program, as WINEDLLOVERRIDES would, it breaks Wine's own shell.)
timeout 30 "$wine" reg add 'HKCU\Software\Wine\AppDefaults\corvane.exe\DllOverrides' /v zlib1 /d native /f \
    >/dev/null 2>&1 || e2e_fail "could not keep Wine's zlib1.dll from corvane.exe"
# Windows looks for DLLs in the current folder too: an empty one.
cwd="$E2E_WORK/cwd"
mkdir -p "$cwd"
# Wine's desktop process, which every window needs, keeps the display it started with: wineboot
# started it on none. A new wineserver starts a new one, on Xvfb.
timeout 10 "$wineserver" -k 2>/dev/null || true
E2E_DISPLAY_BASE=${CORVANE_PACKAGE_DISPLAY_BASE:-170} e2e_start_xvfb
"$wineserver" -p

# --- the version, through the stub ------------------------------------------------------------

status=0
(cd "$cwd" && timeout 30 "$wine" "$E2E_CORVANE" --version) >"$E2E_WORK/version.out" 2>"$E2E_WORK/version.err" ||
    status=$?
[[ $status -eq 0 ]] || { cat "$E2E_WORK/version.err" >&2; e2e_fail "corvane.exe --version failed ($status)"; }
[[ "$(tr -d '\r' <"$E2E_WORK/version.out")" == "Corvane $version" ]] ||
    e2e_fail "corvane.exe --version printed [$(cat "$E2E_WORK/version.out")], expected [Corvane $version]"
e2e_log "corvane.exe --version: Corvane $version"

# --- a whole sync --------------------------------------------------------------------------

E2E_MINECRAFT="$windows_home/AppData/Roaming/.minecraft"
E2E_PROFILE="$E2E_MINECRAFT/corvaneprofile"
E2E_MODS="$E2E_PROFILE/mods"


owner_mods="$E2E_WORK/owner-mods"
owner_files="$E2E_WORK/owner-files"
mkdir -p "$owner_mods" "$owner_files/config"
for mod in "Cave Sounds 2.0.jar" "Drachenhöhle.jar"; do
    printf 'mod %s\n' "$mod" >"$owner_mods/$mod"
    head -c 20000 /dev/urandom >>"$owner_mods/$mod"
done
printf 'enabled = true\n' >"$owner_files/config/a mod.toml"
installer_args="-jar %loader --install-dir %minecraft --version $E2E_LOADER_ID"
rm -rf "$E2E_SITE"
if [[ "$publish" == *.exe ]]; then
    # The owner's tool is no part of the players' zip: it runs from the build, with its DLLs.
    timeout 60 "$here/wine-run" "$publish" --mods "$(windows_path "$owner_mods")" \
        --loader "$(windows_path "$E2E_LOADER_JAR")" --loader-id "$E2E_LOADER_ID" \
        --installer-args "$installer_args" --files "$(windows_path "$owner_files")" \
        --output "Z:${E2E_SITE//\//\\}" >"$E2E_WORK/publish.log" 2>&1
else
    timeout 60 "$publish" --mods "$owner_mods" --loader "$E2E_LOADER_JAR" --loader-id "$E2E_LOADER_ID" \
        --installer-args "$installer_args" --files "$owner_files" --output "$E2E_SITE" \
        >"$E2E_WORK/publish.log" 2>&1
fi || { cat "$E2E_WORK/publish.log" >&2; e2e_fail "corvane-publish refused the owner's folder"; }
[[ -f "$E2E_SITE/meta" && -f "$E2E_SITE/manifest" && -f "$E2E_SITE/files" ]] ||
    e2e_fail "corvane-publish wrote no complete site"
chmod -R a+rX "$E2E_SITE"

e2e_make_launcher
e2e_start_nginx

# The launcher's own Java runtime, the only java there is: the stand-in, with any DLL it needs that
# the package has (the package is what is checked here, not the stand-in).
runtime_bin="$E2E_MINECRAFT/runtime/java-runtime-delta/windows-x64/java-runtime-delta/bin"
mkdir -p "$runtime_bin"
cp "$java_stand_in" "$runtime_bin/java.exe"
while IFS= read -r name; do
    dll=$(find "$bin/$app" -maxdepth 1 -iname "$name" -print -quit)
    [[ -z "$dll" ]] || cp "$dll" "$runtime_bin/"
done < <("$objdump" -p "$java_stand_in" | sed -n 's/^[[:space:]]*DLL Name: \(.*\)$/\1/p' | tr -d '\r')

(cd "$cwd" && exec "$wine" "$E2E_CORVANE") >"$E2E_WORK/corvane.log" 2>&1 &
E2E_CORVANE_PID=$!
wizard=$(e2e_wizard)
e2e_keys "$wizard" Return
E2E_DRIVE_LIMIT=40 e2e_drive_to_end "$wizard" alt+n alt+f
e2e_expect_exit 0

for mod in "$owner_mods"/*; do
    e2e_same_file "$mod" "$E2E_MODS/$(basename "$mod")"
done
e2e_mods_are "Cave Sounds 2.0.jar" "Drachenhöhle.jar"
e2e_same_file "$owner_files/config/a mod.toml" "$E2E_PROFILE/config/a mod.toml"
e2e_same_file "$E2E_LOADER_JAR" "$E2E_PROFILE/loader.jar"
[[ -f "$E2E_MINECRAFT/versions/$E2E_LOADER_ID/$E2E_LOADER_ID.json" ]] ||
    e2e_fail "the loader installer did not run"
E2E_PROFILE="C:\\users\\$windows_user\\AppData\\Roaming\\.minecraft\\corvaneprofile" e2e_check_profiles 1

# The windows platform and the "windowsvista" style came from the version folder (Qt names
# them with forward slashes).
package_bin="Z:$(readlink -f "$bin/$app")"
for plugin in platforms/qwindows.dll styles/qwindowsvistastyle.dll; do
    grep -qaiF "\"$package_bin/$plugin\" loaded library" "$E2E_WORK/corvane.log" ||
        e2e_fail "the program did not load $plugin from the package"
done
e2e_log "PASS"
