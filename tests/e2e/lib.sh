# Shared by the end-to-end scripts: a scratch home, a real HTTP server (nginx) on
# 127.0.0.1:5000, an X server (Xvfb) and the real corvane binary driven with xdotool.
#
# Environment:
#   E2E_DISPLAY_BASE   first X display number to try (default 90)
#   E2E_DISPLAY_COUNT  how many display numbers to try from there (default 10)
#   E2E_KEEP           when set, the scratch directory is kept for inspection
#
# A script sources this file, calls e2e_init, and everything it starts is stopped on exit.

set -euo pipefail

readonly E2E_LOADER_ID="test-loader-1.0"
readonly E2E_READY_PROBE="/e2e-ready-probe"
E2E_WORK=""
E2E_XVFB_PID=""
E2E_NGINX_PID=""
E2E_CORVANE_PID=""
E2E_CORVANE_STATUS=""

e2e_log() { printf '[%s] %s\n' "$(date +%H:%M:%S)" "$*" >&2; }

e2e_fail()
{
    e2e_log "FAIL: $*"
    if [[ -n "$E2E_WORK" && -f "$E2E_WORK/corvane.log" ]]; then
        e2e_log "corvane's output:"
        sed 's/^/    /' "$E2E_WORK/corvane.log" >&2 || true
    fi
    exit 1
}

e2e_stop_pid()
{
    local pid=$1
    [[ -n "$pid" ]] || return 0
    kill -0 "$pid" 2>/dev/null || return 0
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

e2e_cleanup()
{
    e2e_stop_pid "$E2E_CORVANE_PID"
    e2e_stop_pid "$E2E_NGINX_PID"
    e2e_stop_pid "$E2E_XVFB_PID"
    if [[ -n "$E2E_WORK" ]]; then
        if [[ -n "${E2E_KEEP:-}" ]]; then
            e2e_log "kept $E2E_WORK"
        else
            rm -rf "$E2E_WORK"
        fi
    fi
}

# e2e_init CORVANE_BINARY LOADER_JAR
e2e_init()
{
    E2E_CORVANE=$(readlink -f "$1")
    E2E_LOADER_JAR=$(readlink -f "$2")
    [[ -x "$E2E_CORVANE" ]] || e2e_fail "no corvane binary at $1"
    [[ -f "$E2E_LOADER_JAR" ]] || e2e_fail "no loader jar at $2"
    for tool in Xvfb xdotool xdpyinfo nginx java python3; do
        command -v "$tool" >/dev/null || e2e_fail "$tool is not installed (scripts/install-deps)"
    done
    trap e2e_cleanup EXIT
    trap 'exit 130' INT TERM
    E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/corvane-e2e.XXXXXX")
    # nginx's workers may run as another user: they must reach the site.
    chmod 755 "$E2E_WORK"
    E2E_HOME="$E2E_WORK/home"
    E2E_MINECRAFT="$E2E_HOME/AppData/Roaming/.minecraft"
    E2E_PROFILE="$E2E_MINECRAFT/corvaneprofile"
    E2E_MODS="$E2E_PROFILE/mods"
    E2E_SITE="$E2E_WORK/site"
    # The program's trash follows XDG_DATA_HOME over HOME: one set outside must not lead it into
    # the real trash.
    export XDG_DATA_HOME="$E2E_HOME/.local/share"
    E2E_TRASH="$XDG_DATA_HOME/Trash"
    mkdir -p "$E2E_HOME" "$E2E_SITE/mods"
    cp "$E2E_LOADER_JAR" "$E2E_SITE/loader.jar"
}

# --- the scratch home ----------------------------------------------------------------------

# A launcher directory with a profile file as the launcher writes it: pretty-printed with " : ",
# a nested object, a data: icon and a non-ASCII name.
e2e_make_launcher()
{
    mkdir -p "$E2E_MINECRAFT"
    cat >"$E2E_MINECRAFT/launcher_profiles.json" <<'JSON'
{
  "profiles" : {
    "b1d5c6a2e0f94c1a9d7e3f2a1b0c9d8e" : {
      "created" : "2024-03-01T10:00:00.000Z",
      "icon" : "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==",
      "lastUsed" : "2024-03-02T10:00:00.000Z",
      "lastVersionId" : "1.20.4",
      "name" : "Überlebenswelt ⛏",
      "resolution" : {
        "height" : 720,
        "width" : 1280
      },
      "type" : "custom"
    },
    "latest-release" : {
      "created" : "1970-01-02T00:00:00.000Z",
      "icon" : "Grass",
      "lastUsed" : "1970-01-02T00:00:00.000Z",
      "lastVersionId" : "latest-release",
      "name" : "",
      "type" : "latest-release"
    }
  },
  "settings" : {
    "crashAssistance" : true,
    "enableAdvanced" : false
  },
  "version" : 3
}
JSON
}

# e2e_site_meta MOD...: the metadata document the server hands out. The command line is the one
# the sample loader installer understands.
e2e_site_meta()
{
    {
        printf 'LID%s\n' "$E2E_LOADER_ID"
        printf 'CMD-jar %%loader --install-dir %%minecraft --version %s\n' "$E2E_LOADER_ID"
        local mod
        for mod in "$@"; do printf '%s\n' "$mod"; done
    } >"$E2E_SITE/meta"
}

# e2e_install_profile MOD...: what an earlier run leaves behind: the profile directory with these
# mods (with the server's content where the server has the file), the installed loader version
# and the launcher's "corvane" entry.
e2e_install_profile()
{
    local mod
    mkdir -p "$E2E_MODS" "$E2E_MINECRAFT/versions/$E2E_LOADER_ID"
    printf '{"id":"%s"}\n' "$E2E_LOADER_ID" >"$E2E_MINECRAFT/versions/$E2E_LOADER_ID/$E2E_LOADER_ID.json"
    cp "$E2E_LOADER_JAR" "$E2E_PROFILE/loader.jar"
    for mod in "$@"; do
        if [[ -f "$E2E_SITE/mods/$mod" ]]; then
            cp "$E2E_SITE/mods/$mod" "$E2E_MODS/$mod"
        else
            printf 'installed %s\n' "$mod" >"$E2E_MODS/$mod"
        fi
    done
    python3 - "$E2E_MINECRAFT/launcher_profiles.json" "$E2E_PROFILE" "$E2E_LOADER_ID" <<'PY'
import json, sys
path, profile_dir, loader_id = sys.argv[1:4]
with open(path, encoding="utf-8") as f:
    document = json.load(f)
entry = {"lastUsed": "1970-01-02T00:00:00.000Z", "lastVersionId": loader_id,
         "created": "1970-01-02T00:00:00.000Z", "gameDir": profile_dir, "name": "Corvane",
         "icon": "Dirt", "type": "custom"}
document["profiles"] = {"corvane": entry, **document["profiles"]}
with open(path, "w", encoding="utf-8") as f:
    json.dump(document, f, indent=2, separators=(",", " : "), ensure_ascii=False)
PY
}

# e2e_site_mod NAME [SIZE]: a mod file on the server with content that names it.
e2e_site_mod()
{
    local name=$1 size=${2:-0}
    {
        printf 'mod file %s\n' "$name"
        if ((size > 0)); then head -c "$size" /dev/urandom; fi
    } >"$E2E_SITE/mods/$name"
}

# --- the servers ---------------------------------------------------------------------------

# Xvfb on the first free display from E2E_DISPLAY_BASE on; sets DISPLAY for this script.
e2e_start_xvfb()
{
    local base=${E2E_DISPLAY_BASE:-90} count=${E2E_DISPLAY_COUNT:-10} n
    for ((n = base; n < base + count; ++n)); do
        # A lock whose server has gone (killed without cleaning up) is no obstacle: Xvfb
        # replaces it.
        if [[ -e /tmp/.X$n-lock ]] && kill -0 "$(tr -d ' \n' </tmp/.X$n-lock 2>/dev/null)" 2>/dev/null; then
            continue
        fi
        Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >"$E2E_WORK/xvfb.log" 2>&1 &
        E2E_XVFB_PID=$!
        for _ in $(seq 100); do
            if ! kill -0 "$E2E_XVFB_PID" 2>/dev/null; then
                break
            fi
            if xdpyinfo -display ":$n" >/dev/null 2>&1; then
                export DISPLAY=":$n"
                e2e_log "Xvfb on $DISPLAY"
                return 0
            fi
            sleep 0.1
        done
        # Lost a race for this display, or Xvfb did not come up: try the next one.
        e2e_stop_pid "$E2E_XVFB_PID"
        E2E_XVFB_PID=""
    done
    e2e_fail "no free X display in :$base to :$((base + count - 1))"
}

# e2e_start_nginx [--tls CERTIFICATE KEY] [--port PORT] [--prefix /PATH/] [--server FILE]: nginx
# serving E2E_SITE on 127.0.0.1 (port 5000 unless told), with its own configuration, logs and pid
# file; with --tls over HTTPS with that certificate, with --prefix under that path instead of at the
# root. With --server, FILE is the whole server block instead (an owner's, listening on its own);
# the probe then asks a socket of its own.
e2e_start_nginx()
{
    local dir="$E2E_WORK/nginx" port=5000 scheme=http certificate="" key="" prefix="" server_file=""
    while [[ $# -gt 0 ]]; do
        case "$1" in
        --tls) scheme=https certificate=$2 key=$3; shift 3 ;;
        --port) port=$2; shift 2 ;;
        --prefix) prefix=$2; shift 2 ;;
        --server) server_file=$2; shift 2 ;;
        *) e2e_fail "e2e_start_nginx: unknown option $1" ;;
        esac
    done
    e2e_stop_pid "$E2E_NGINX_PID"
    E2E_NGINX_PID=""
    mkdir -p "$dir/tmp"
    rm -f "$dir/probe.sock"
    local user_line=""
    # Run as root, nginx would hand its workers to "nobody"; the scratch files are ours.
    [[ $(id -u) -eq 0 ]] && user_line="user root;"
    local listen="listen 127.0.0.1:$port;" tls_lines=""
    if [[ $scheme == https ]]; then
        # HTTP/2 on offer, as from a CDN or a current nginx: the program takes it through ALPN.
        listen="listen 127.0.0.1:$port ssl http2;"
        tls_lines="ssl_certificate $certificate; ssl_certificate_key $key;"
    fi
    local site_lines="root $E2E_SITE;" token="nginx-$$-$RANDOM$RANDOM"
    [[ -n "$prefix" ]] && site_lines="location $prefix { alias $E2E_SITE/; }"
    local server_block
    if [[ -n "$server_file" ]]; then
        # The owner's block stays as it is: the probe has a server of its own, on a socket that only
        # this nginx can have made.
        server_block="$(cat "$server_file")
    server {
        listen unix:$dir/probe.sock;
        location = $E2E_READY_PROBE { return 200 \"$token\"; }
    }"
    else
        server_block=$(cat <<BLOCK
    server {
        $listen
        $tls_lines
        $site_lines
        # A mod whose name starts with "slow-" trickles in, so a transfer can be watched.
        location ~ ^/mods/slow- { limit_rate 64k; }
        # A script's own locations (an error status, a slower file): E2E_WORK/nginx/site-*.conf,
        # written before nginx starts. A mask that matches nothing is no error to nginx.
        include $dir/site-*.conf;
        # Answered by this nginx alone: another server on the port fails the start-up probe.
        location = $E2E_READY_PROBE { return 200 "$token"; }
    }
BLOCK
        )
    fi
    cat >"$dir/nginx.conf" <<CONF
$user_line
worker_processes 1;
pid $dir/nginx.pid;
error_log $dir/error.log info;
events { worker_connections 64; }
http {
    access_log $dir/access.log;
    client_body_temp_path $dir/tmp/body;
    proxy_temp_path $dir/tmp/proxy;
    fastcgi_temp_path $dir/tmp/fastcgi;
    uwsgi_temp_path $dir/tmp/uwsgi;
    scgi_temp_path $dir/tmp/scgi;
    default_type application/octet-stream;
$server_block
}
CONF
    : >"$dir/access.log"
    nginx -p "$dir" -e "$dir/error.log" -c "$dir/nginx.conf" -g 'daemon off;' >"$dir/stdout.log" 2>&1 &
    E2E_NGINX_PID=$!
    for _ in $(seq 100); do
        kill -0 "$E2E_NGINX_PID" 2>/dev/null || break
        # The probe trusts any certificate: it only asks whether nginx is up.
        local probe=(curl -s -k --max-time 2 "$scheme://127.0.0.1:$port$E2E_READY_PROBE")
        [[ -n "$server_file" ]] &&
            probe=(curl -s --max-time 2 --unix-socket "$dir/probe.sock" "http://localhost$E2E_READY_PROBE")
        if [[ $("${probe[@]}" 2>/dev/null) == "$token" ]]; then
            e2e_log "nginx on $scheme://127.0.0.1:$port$prefix"
            return 0
        fi
        sleep 0.1
    done
    cat "$dir/error.log" "$dir/stdout.log" >&2 || true
    e2e_fail "nginx did not come up on 127.0.0.1:$port"
}

# The requests that reached nginx, one log line each; the start-up probe is left out. (nginx
# writes a line after answering, so the probe's line may come after the probe has returned.)
e2e_access_log() { grep -vF " $E2E_READY_PROBE " "$E2E_WORK/nginx/access.log" || true; }

# --- the program ---------------------------------------------------------------------------

# e2e_start_corvane [PATH_FOR_CORVANE]: runs the program with the scratch home.
e2e_start_corvane()
{
    local path=${1:-$PATH}
    E2E_CORVANE_STATUS=""
    # English unless asked for (E2E_LANGUAGE=de E2E_LC_ALL=de_DE.UTF-8): the scripts find windows
    # by their titles.
    HOME="$E2E_HOME" PATH="$path" QT_QPA_PLATFORM=xcb \
        LANGUAGE="${E2E_LANGUAGE:-}" LC_ALL="${E2E_LC_ALL:-C.UTF-8}" \
        "$E2E_CORVANE" >"$E2E_WORK/corvane.log" 2>&1 &
    E2E_CORVANE_PID=$!
}

# e2e_wait_exit [SECONDS]: waits for the program to end; sets E2E_CORVANE_STATUS.
e2e_wait_exit()
{
    local limit=${1:-30} i
    for ((i = 0; i < limit * 10; ++i)); do
        if ! kill -0 "$E2E_CORVANE_PID" 2>/dev/null; then
            local status=0
            wait "$E2E_CORVANE_PID" || status=$?
            E2E_CORVANE_STATUS=$status
            E2E_CORVANE_PID=""
            return 0
        fi
        sleep 0.1
    done
    e2e_fail "corvane did not end within ${limit}s"
}

e2e_running() { [[ -n "$E2E_CORVANE_PID" ]] && kill -0 "$E2E_CORVANE_PID" 2>/dev/null; }

# e2e_find TITLE: prints the ids of the program's visible windows with exactly this title.
# (xdotool's own name search ignores case, and "Corvane" and "corvane" are different windows:
# the wizard, and a box without a title, which X shows under the program's name.)
e2e_find()
{
    local title=$1 id
    [[ -n "$E2E_CORVANE_PID" ]] || return 0
    for id in $(xdotool search --onlyvisible --pid "$E2E_CORVANE_PID" --name '' 2>/dev/null || true); do
        [[ "$(xdotool getwindowname "$id" 2>/dev/null || true)" == "$title" ]] && printf '%s\n' "$id"
    done
    return 0
}

# e2e_window TITLE [SECONDS]: prints the id of the program's visible window with this title,
# waiting for it to appear.
e2e_window()
{
    local title=$1 limit=${2:-20} i id
    for ((i = 0; i < limit * 10; ++i)); do
        id=$(e2e_find "$title" | head -n1)
        if [[ -n "$id" ]]; then
            printf '%s\n' "$id"
            return 0
        fi
        e2e_running || e2e_fail "corvane ended while waiting for the window \"$title\""
        sleep 0.1
    done
    e2e_fail "no window \"$title\" within ${limit}s"
}

# e2e_wizard: the wizard's id once its first page can go on. The window opens before the site's
# documents have arrived, and its commit button does nothing until the sync is ready.
e2e_wizard()
{
    local id i
    id=$(e2e_window "Corvane")
    for ((i = 0; i < 300; ++i)); do
        if grep -q "The sync is ready to start." "$E2E_WORK/corvane.log" 2>/dev/null; then
            printf '%s\n' "$id"
            return 0
        fi
        e2e_running || e2e_fail "corvane ended before the sync was ready"
        sleep 0.1
    done
    e2e_fail "the sync was not ready within 30s"
}

# e2e_no_window TITLE: fails when the program shows a window with this title.
e2e_no_window()
{
    [[ -z "$(e2e_find "$1")" ]] || e2e_fail "unexpected window \"$1\""
}

# e2e_wait_gone WINDOW_ID [SECONDS]: waits until the window is no longer shown.
e2e_wait_gone()
{
    local id=$1 limit=${2:-10} i
    for ((i = 0; i < limit * 10; ++i)); do
        e2e_running || return 0
        xdotool search --onlyvisible --pid "$E2E_CORVANE_PID" --name '' 2>/dev/null | grep -qx "$id" || return 0
        sleep 0.1
    done
    e2e_fail "window $id still shown after ${limit}s"
}

# e2e_keys WINDOW_ID KEY...: gives the window the keyboard focus and types the keys there.
# Without a window manager, focus is set directly; Qt then makes the window active.
e2e_keys()
{
    local id=$1
    shift
    xdotool windowfocus --sync "$id"
    xdotool key --clearmodifiers --delay 50 "$@"
}

# e2e_box_text WINDOW_ID: prints a message box's text. X cannot read text out of a window, and
# Qt copies a box's text on Ctrl+C only on Windows; but the box's label lets the mouse select its
# text, and a selection is X's primary selection. So this drags from the label's first character
# to the box's far corner, stepping right from the icon until a press lands on the label.
e2e_box_text()
{
    command -v xclip >/dev/null || e2e_fail "xclip is not installed (scripts/install-deps)"
    local X Y WIDTH HEIGHT WINDOW SCREEN x text=""
    eval "$(xdotool getwindowgeometry --shell "$1")"
    for ((x = 30; x < WIDTH / 2; x += 2)); do
        xdotool mousemove "$((X + x))" "$((Y + 14))" mousedown 1 \
            mousemove "$((X + WIDTH - 2))" "$((Y + HEIGHT - 2))" mouseup 1
        text=$(timeout 5 xclip -o -selection primary 2>/dev/null || true)
        [[ -n "$text" ]] && break
    done
    printf '%s\n' "$text"
}

e2e_expect_exit()
{
    local expected=$1
    [[ "$E2E_CORVANE_STATUS" == "$expected" ]] ||
        e2e_fail "exit code $E2E_CORVANE_STATUS, expected $expected"
    e2e_log "corvane exited with $expected"
}

# e2e_drive_to_end WINDOW KEY... [SECONDS via E2E_DRIVE_LIMIT]: types the keys into the wizard
# again and again until the program has ended. Meant for the wizard's Alt shortcuts: "alt+n" is
# Next and "alt+f" Finish, and each does nothing while its button is hidden or disabled, so this
# waits for the sync to complete without knowing how long it takes. A "Sync Error" box fails.
e2e_drive_to_end()
{
    local window=$1 limit=${E2E_DRIVE_LIMIT:-60} start=$SECONDS
    shift
    while e2e_running; do
        [[ -z "$(e2e_find "Sync Error")" ]] || e2e_fail "the sync failed (\"Sync Error\" box)"
        ((SECONDS - start < limit)) || e2e_fail "the wizard did not finish within ${limit}s"
        # The window goes away when Finish is pressed; that is not an error here.
        e2e_keys "$window" "$@" 2>/dev/null || true
        sleep 0.3
    done
    e2e_wait_exit 10
}

# e2e_run_sync: one whole run as a player makes it: the first page's commit button ("Create >" or
# "Update >", the default button even while "Remove" has the focus), then Next and Finish as they
# come, until the program ends with 0. E2E_FIRST_KEYS, when set, are the keys for the pages before
# the sync instead of that one Return (a site with optional mods has a page of them first).
e2e_run_sync()
{
    local wizard
    e2e_start_corvane
    wizard=$(e2e_wizard)
    # shellcheck disable=SC2086 # one key per word
    e2e_keys "$wizard" ${E2E_FIRST_KEYS:-Return}
    e2e_drive_to_end "$wizard" alt+n alt+f
    e2e_expect_exit 0
}

# --- a program that updates itself ---------------------------------------------------------

# e2e_expect_version PROGRAM VERSION: PROGRAM --version names that version.
e2e_expect_version()
{
    local said
    said=$(env -u DISPLAY QT_QPA_PLATFORM= "$1" --version) || e2e_fail "$1 --version failed"
    [[ "$said" == "Corvane $2" ]] || e2e_fail "$1 --version says [$said], expected [Corvane $2]"
}

# e2e_run_self_updating_sync PROGRAM_PATH: a run of E2E_CORVANE in which the program replaces
# itself: the old version's window opens at once and closes when it hands over, and the wizard to
# drive is that of the new version it started at PROGRAM_PATH (the player's path). Then the run goes
# on as e2e_run_sync's; every process, the old one and the new one, exits 0.
e2e_run_self_updating_sync()
{
    local program_path=$1
    # Both processes are reaped here with their exit codes.
    cat >"$E2E_WORK/reaper.py" <<'PY'
import ctypes, os, subprocess, sys
ctypes.CDLL(None, use_errno=True).prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER
first = subprocess.Popen(sys.argv[2:])
with open(sys.argv[1] + ".first-pid", "w") as f:
    f.write(f"{first.pid}\n")
codes = []
while True:
    try:
        pid, status = os.wait()
    except ChildProcessError:
        break
    codes.append(os.waitstatus_to_exitcode(status))
with open(sys.argv[1], "w") as f:
    f.write(" ".join(map(str, codes)) + "\n")
PY
    rm -f "$E2E_WORK/exit-codes" "$E2E_WORK/exit-codes.first-pid"
    E2E_CORVANE_STATUS=""
    HOME="$E2E_HOME" QT_QPA_PLATFORM=xcb python3 "$E2E_WORK/reaper.py" "$E2E_WORK/exit-codes" \
        "$E2E_CORVANE" >"$E2E_WORK/corvane.log" 2>&1 &
    E2E_CORVANE_PID=$!
    local old_pid="" wizard="" candidate candidate_pid new_pid codes code
    for _ in $(seq 100); do
        old_pid=$(cat "$E2E_WORK/exit-codes.first-pid" 2>/dev/null || true)
        [[ -n "$old_pid" ]] && break
        sleep 0.1
    done
    [[ -n "$old_pid" ]] || e2e_fail "the old version did not start"
    for _ in $(seq 900); do
        for candidate in $(xdotool search --onlyvisible --name '^Corvane$' 2>/dev/null || true); do
            candidate_pid=$(xdotool getwindowpid "$candidate" 2>/dev/null || true)
            if [[ -n "$candidate_pid" && "$candidate_pid" != "$old_pid" ]]; then
                wizard=$candidate
                break
            fi
        done
        [[ -n "$wizard" ]] && break
        e2e_running || e2e_fail "corvane ended before the new version's wizard opened"
        sleep 0.1
    done
    [[ -n "$wizard" ]] || e2e_fail "no wizard within 90 s"
    new_pid=$(xdotool getwindowpid "$wizard")
    [[ "$(readlink -f "/proc/$new_pid/exe")" == "$(readlink -f "$program_path")" ]] ||
        e2e_fail "the wizard is not the program at the player's path"
    # The old version hands over before its wizard gets an action; the ready line is the new one's.
    for _ in $(seq 300); do
        grep -q "The sync is ready to start." "$E2E_WORK/corvane.log" 2>/dev/null && break
        sleep 0.1
    done
    # shellcheck disable=SC2086 # one key per word
    e2e_keys "$wizard" ${E2E_FIRST_KEYS:-Return}
    E2E_DRIVE_LIMIT=90 e2e_drive_to_end "$wizard" alt+n alt+f
    e2e_expect_exit 0
    read -r -a codes <"$E2E_WORK/exit-codes"
    [[ ${#codes[@]} -ge 2 ]] || e2e_fail "expected the old and the new process, got exit codes [${codes[*]}]"
    for code in "${codes[@]}"; do
        [[ "$code" == 0 ]] || e2e_fail "a process exited with $code (all: ${codes[*]})"
    done
}

# --- checks --------------------------------------------------------------------------------

e2e_same_file()
{
    cmp -s "$1" "$2" || e2e_fail "$2 differs from $1"
}

# e2e_check_profiles N: the launcher's profile file is valid JSON with exactly N "corvane" entries
# (for the loader's version and pointing at the profile directory), and the player's other
# profiles and settings are intact.
e2e_check_profiles()
{
    python3 - "$E2E_MINECRAFT/launcher_profiles.json" "$1" "$E2E_PROFILE" "$E2E_LOADER_ID" >&2 <<'PY' ||
import json, sys
path, expected, profile_dir, loader_id = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
with open(path, encoding="utf-8") as f:
    text = f.read()
document = json.loads(text)
# json.loads keeps only the last of duplicate keys, so count the keys on the raw pairs.
raw_profiles = dict(json.loads(text, object_pairs_hook=lambda pairs: pairs))["profiles"]
entries = [key for key, _ in raw_profiles].count("corvane")
if entries != expected:
    sys.exit(f"{entries} corvane entries, expected {expected}")
profiles = document["profiles"]
own = profiles["b1d5c6a2e0f94c1a9d7e3f2a1b0c9d8e"]
if own["name"] != "Überlebenswelt ⛏" or own["resolution"] != {"height": 720, "width": 1280}:
    sys.exit("the player's own profile was changed")
if "latest-release" not in profiles or document["settings"]["crashAssistance"] is not True:
    sys.exit("other content of the profile file was lost")
if expected:
    entry = profiles["corvane"]
    wanted = {"gameDir": profile_dir, "lastVersionId": loader_id, "type": "custom", "name": "Corvane"}
    if any(entry.get(key) != value for key, value in wanted.items()):
        sys.exit(f"unexpected corvane entry {entry}")
PY
        e2e_fail "launcher_profiles.json is not as expected"
}

# e2e_mods_are NAME...: the mods directory holds exactly these files.
e2e_mods_are()
{
    local expected actual
    expected=$(printf '%s\n' "$@" | LC_ALL=C sort)
    actual=$(cd "$E2E_MODS" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort)
    [[ "$expected" == "$actual" ]] || e2e_fail "mods directory holds [$actual], expected [$expected]"
}
