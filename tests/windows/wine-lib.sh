# What every Wine prefix of the Windows suite needs, sourced by scripts/test-windows and the
# Windows end-to-end scenarios. WINEPREFIX names the prefix.

# Makes a new prefix at $WINEPREFIX with a wineserver of its own that stays up until
# `wineserver -k`: one that ends between two programs can leave the next waiting for ever, and,
# started here, it is in the caller's network namespace, where Winsock's sockets then are. The
# desktop process wineboot starts keeps the display of that moment (DISPLAY= for none). Sets
# windows_user and windows_home (the Unix folder of C:\users\<user>).
wine_make_prefix()
{
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    /usr/lib/wine/wineserver -p
    # Wine's first start would otherwise offer to install Mono and Gecko in a window.
    WINEDLLOVERRIDES="mscoree,mshtml=" timeout 60 /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 ||
        return 1
    # A new prefix links the user's Desktop, Documents and the rest to the real home: nothing run
    # in it may reach that, so each becomes an empty folder of the prefix's own.
    local user_folder
    for user_folder in "$WINEPREFIX"/drive_c/users/*/*; do
        if [[ -L "$user_folder" ]]; then
            rm -f "$user_folder"
            mkdir -p "$user_folder"
        fi
    done
    windows_user=${USER:-$(id -un)}
    windows_home="$WINEPREFIX/drive_c/users/$windows_user"
    [[ -d "$windows_home" ]]
}

# A Unix path as the Windows programs reach it: Z: is the Unix root.
windows_path() { local path; path=$(readlink -f "$1"); printf 'Z:%s' "${path//\//\\}"; }
