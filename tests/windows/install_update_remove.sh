#!/usr/bin/env bash
# The real corvane.exe on the windows platform, under Wine and Xvfb, in a Wine prefix of its own:
# a site made by corvane-publish.exe, a first install with the java of the launcher's Windows
# runtime folder, an update after the owner republished, then the profile removed from the
# existing-instance page. scripts/test-windows runs it inside the suite's network namespace, which
# is where this script's wineserver starts too: Winsock's sockets belong to the wineserver.
# Usage: install_update_remove.sh CORVANE_EXE PUBLISH_EXE JAVA_STAND_IN_EXE LOADER_JAR
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wine-lib.sh"
wine_run=$(readlink -f "$(dirname "${BASH_SOURCE[0]}")/wine-run")
readonly wineserver=/usr/lib/wine/wineserver
e2e_init "$1" "$4"
publish=$(readlink -f "$2")
java_stand_in=$(readlink -f "$3")
[[ -f "$publish" ]] || e2e_fail "no corvane-publish.exe at $2"
[[ -f "$java_stand_in" ]] || e2e_fail "no java stand-in at $3"
for tool in /usr/lib/wine/wine64 "$wineserver" xclip; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is not installed (scripts/install-deps)"
done
: "${CORVANE_WINDOWS_DLL_PATH:?run by scripts/test-windows, which names the folders of the DLLs}"
# One of those folders is the suite's java on PATH, which the program would take first: left out,
# so that the launcher's runtime is the only java there is.
dll_path=""
IFS=';' read -ra dll_folders <<<"$CORVANE_WINDOWS_DLL_PATH"
for dll_folder in "${dll_folders[@]}"; do
    unix_folder=${dll_folder#Z:}
    [[ -e "${unix_folder//\\//}/java.exe" ]] || dll_path+="${dll_path:+;}$dll_folder"
done
export CORVANE_WINDOWS_DLL_PATH="$dll_path"

# Wine's own side (its trash, its user folders) follows the Unix HOME: the scratch one.
export HOME="$E2E_HOME"
export WINEPREFIX="$E2E_WORK/prefix" WINEARCH=win64 WINEDEBUG=-all
unset QT_QPA_PLATFORM WINEQT_QPA_PLATFORM
# English, so the windows are found by their titles.
export LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=
# The program's log on its standard error, not the debugger's channel, which Wine drops.
export QT_FORCE_STDERR_LOGGING=1

stop_wine()
{
    e2e_stop_pid "$E2E_CORVANE_PID"
    E2E_CORVANE_PID=""
    [[ -d "$WINEPREFIX" ]] && "$wineserver" -k 2>/dev/null || true
    e2e_cleanup
}
trap stop_wine EXIT

E2E_DISPLAY_BASE=${CORVANE_WINE_DISPLAY_BASE:-150} e2e_start_xvfb

# The prefix, with its own wineserver. Made with the display set: the desktop process it starts
# serves every later window, and one started without a display cannot create them.
wine_make_prefix || e2e_fail "wineboot could not make the prefix for ${USER:-$(id -un)}"

# The folders of the Windows side: what the program sees as C:\users\USER\AppData\Roaming\.minecraft.
E2E_MINECRAFT="$windows_home/AppData/Roaming/.minecraft"
E2E_PROFILE="$E2E_MINECRAFT/corvaneprofile"
E2E_MODS="$E2E_PROFILE/mods"
profile_windows="C:\\users\\$windows_user\\AppData\\Roaming\\.minecraft\\corvaneprofile"


# --- the owner's side ----------------------------------------------------------------------

owner_mods="$E2E_WORK/owner-mods"
owner_files="$E2E_WORK/owner-files"
mkdir -p "$owner_mods" "$owner_files/config"
for mod in "Cave Sounds 2.0.jar" "100% Sheep.jar" "maps+more.jar" "Drachenhöhle.jar"; do
    printf 'mod %s\n' "$mod" >"$owner_mods/$mod"
    head -c 50000 /dev/urandom >>"$owner_mods/$mod"
done
printf 'enabled = true\n' >"$owner_files/config/a mod.toml"

# corvane-publish.exe under Wine writes the site nginx serves.
publish_site()
{
    rm -rf "$E2E_SITE"
    "$wine_run" "$publish" --mods "$(windows_path "$owner_mods")" \
        --loader "$(windows_path "$E2E_LOADER_JAR")" --loader-id "$E2E_LOADER_ID" \
        --installer-args "-jar %loader --install-dir %minecraft --version $E2E_LOADER_ID" \
        --files "$(windows_path "$owner_files")" \
        --output "Z:${E2E_SITE//\//\\}" >"$E2E_WORK/publish.log" 2>&1 ||
        { cat "$E2E_WORK/publish.log" >&2; e2e_fail "corvane-publish.exe refused the owner's folder"; }
    [[ -f "$E2E_SITE/meta" && -f "$E2E_SITE/manifest" && -f "$E2E_SITE/files" ]] ||
        e2e_fail "corvane-publish.exe wrote no complete site"
    chmod -R a+rX "$E2E_SITE"
}

# --- the program ---------------------------------------------------------------------------

# With Wine's warnings of exceptions: Wine catches one in a thread's end (in a DLL's detach), and the
# program then hangs at its exit instead of crashing.
start_corvane()
{
    E2E_CORVANE_STATUS=""
    WINEDEBUG=-all,warn+seh "$wine_run" "$E2E_CORVANE" >"$E2E_WORK/corvane.log" 2>&1 &
    E2E_CORVANE_PID=$!
}

no_access_violation()
{
    ! grep -aq "EXCEPTION_ACCESS_VIOLATION" "$E2E_WORK/corvane.log" ||
        e2e_fail "an access violation in the program (Wine's warning in its output)"
}

# e2e_drive_to_end, with the window looked up for every attempt: Finish takes it away while keys
# are still being typed.
drive_to_end()
{
    local limit=${E2E_DRIVE_LIMIT:-60} start=$SECONDS wizard
    while e2e_running; do
        no_access_violation
        [[ -z "$(e2e_find "Sync Error")" ]] || e2e_fail "the sync failed (\"Sync Error\" box)"
        ((SECONDS - start < limit)) || e2e_fail "the wizard did not finish within ${limit}s"
        wizard=$(e2e_find "Corvane" | head -n1)
        # The window goes away when Finish is pressed; that is not an error here.
        if [[ -n "$wizard" ]]; then
            { xdotool windowfocus --sync "$wizard" && xdotool key --clearmodifiers alt+n alt+f; } 2>/dev/null || true
        fi
        sleep 0.3
    done
    e2e_wait_exit 10
}

# One whole run: the first page's commit button, then Next and Finish as they come.
run_sync()
{
    local wizard
    start_corvane
    wizard=$(e2e_wizard)
    e2e_keys "$wizard" Return
    drive_to_end
    no_access_violation
    e2e_expect_exit 0
    cp "$E2E_WORK/corvane.log" "$E2E_WORK/corvane-$1.log"
}

# The text of a message box: on Windows, Qt copies a box's text on Ctrl+C, and Wine hands the
# Windows clipboard to X's.
box_text()
{
    local text="" _
    for _ in $(seq 50); do
        e2e_keys "$1" ctrl+c
        text=$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)
        [[ -n "$text" ]] && break
        sleep 0.1
    done
    printf '%s\n' "$text"
}

check_mods()
{
    local mod names=()
    for mod in "$owner_mods"/*; do
        names+=("$(basename "$mod")")
        e2e_same_file "$mod" "$E2E_MODS/$(basename "$mod")"
    done
    e2e_mods_are "${names[@]}" "$@"
    e2e_same_file "$owner_files/config/a mod.toml" "$E2E_PROFILE/config/a mod.toml"
}

# The launcher's entry names the profile folder as Windows writes it.
check_profiles() { E2E_PROFILE="$profile_windows" e2e_check_profiles "$1"; }

e2e_make_launcher
publish_site
e2e_start_nginx

# --- a first install, with the launcher's own java ----------------------------------------

runtime_bin="$E2E_MINECRAFT/runtime/java-runtime-delta/windows-x64/java-runtime-delta/bin"
mkdir -p "$runtime_bin"
cp "$java_stand_in" "$runtime_bin/java.exe"
run_sync first
log="$E2E_WORK/corvane-first.log"
check_mods
e2e_same_file "$E2E_LOADER_JAR" "$E2E_PROFILE/loader.jar"
grep -qF "Using java C:\\users\\$windows_user\\AppData\\Roaming\\.minecraft\\runtime\\java-runtime-delta\\windows-x64\\java-runtime-delta\\bin\\java.exe" "$log" ||
    e2e_fail "the program did not use the launcher's java runtime"
version_file="$E2E_MINECRAFT/versions/$E2E_LOADER_ID/$E2E_LOADER_ID.json"
[[ -f "$version_file" ]] || e2e_fail "the loader installer did not run: no $version_file"
grep -q "Successfully installed loader $E2E_LOADER_ID" "$log" ||
    e2e_fail "the loader installer's output did not reach the program's output"
check_profiles 1
e2e_log "first install: PASS"

# --- an update -----------------------------------------------------------------------------

printf 'my own\n' >"$E2E_MODS/!mine.jar"
cp "$E2E_MINECRAFT/launcher_profiles.json" "$E2E_WORK/profiles-before.json"
rm "$owner_mods/maps+more.jar"
printf 'a new mod\n' >"$owner_mods/New Mod 1.0.jar"
printf 'mod Cave Sounds 2.1\n' >"$owner_mods/Cave Sounds 2.0.jar"
printf 'enabled = false\n' >"$owner_files/config/a mod.toml"
publish_site
: >"$E2E_WORK/nginx/access.log"
run_sync update
check_mods "!mine.jar"
[[ "$(cat "$E2E_MODS/!mine.jar")" == "my own" ]] || e2e_fail "the player's own mod changed"
e2e_same_file "$E2E_WORK/profiles-before.json" "$E2E_MINECRAFT/launcher_profiles.json"
check_profiles 1
requests=$(e2e_access_log | awk '{print $7}' | grep -v '^/\(meta\|manifest\|files\|pack\)$' | LC_ALL=C sort)
expected=$(printf '%s\n' "/mods/Cave%20Sounds%202.0.jar" "/mods/New%20Mod%201.0.jar" "/profile-files/config/a%20mod.toml" |
    LC_ALL=C sort)
[[ "$requests" == "$expected" ]] || e2e_fail "the update fetched [$requests], expected [$expected]"
e2e_log "update: PASS"

# --- removal -------------------------------------------------------------------------------

# The profile's files and their contents, but the run log, which every run adds to.
profile_tree()
{
    (cd "$1" && find . -path ./corvane.log -prune -o -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
}
before=$(profile_tree "$E2E_PROFILE")
# The style's plugin is loaded only when the program asks for it by name. (Qt 6.4 logs
# '"PATH" loaded library'.)
export QT_DEBUG_PLUGINS=1
start_corvane
wizard=$(e2e_wizard)
grep -aq 'qwindowsvistastyle\.dll" loaded library' "$E2E_WORK/corvane.log" ||
    e2e_fail "the program did not load the windowsvista style"
# The page puts the focus on "Remove"; in the confirmation Cancel is the default and has the focus.
e2e_keys "$wizard" space
box=$(e2e_window "Remove Corvane Profile")
e2e_keys "$box" Return
e2e_wait_gone "$box"
[[ "$(profile_tree "$E2E_PROFILE")" == "$before" ]] || e2e_fail "Return in the confirmation changed the profile"
check_profiles 1
e2e_keys "$wizard" space
box=$(e2e_window "Remove Corvane Profile")
e2e_keys "$box" Tab space
done_box=$(e2e_window "Removed Profile")
told=$(box_text "$done_box")
e2e_keys "$done_box" Return
e2e_wait_exit 20
no_access_violation
e2e_expect_exit 0

[[ ! -e "$E2E_PROFILE" ]] || e2e_fail "the profile folder is still there"
# Where the system has no trash for the folder the program deletes it, and says which it did (the
# box shows the folder in quotes).
# (Wine 8's IFileOperation is a stub: there, no Recycle Bin takes it.)
if grep -qF "Moved the profile folder $profile_windows to the trash" "$E2E_WORK/corvane.log"; then
    [[ "$told" == *"The profile folder \"$profile_windows\" was moved to the trash"* ]] ||
        e2e_fail "the player was not told the folder went to the trash: [$told]"
    [[ "$(profile_tree "$E2E_TRASH/files/corvaneprofile")" == "$before" ]] ||
        e2e_fail "the trash does not hold the profile as it was"
else
    grep -qF "Deleted the profile folder $profile_windows: there is no trash for it." "$E2E_WORK/corvane.log" ||
        e2e_fail "the folder was neither moved to the trash nor deleted as the fallback"
    [[ "$told" == *"The profile folder \"$profile_windows\" was deleted: the system has no trash for it."* ]] ||
        e2e_fail "the player was not told the folder was deleted: [$told]"
fi
[[ "$told" == *"Finished removing profile."* && "$told" == *'The "Corvane" installation was removed from the Minecraft Launcher.'* ]] ||
    e2e_fail "the player was not told the removal finished: [$told]"
[[ -f "$version_file" ]] || e2e_fail "the loader version went too"
check_profiles 0
e2e_log "removal: PASS"
e2e_log "PASS"
