# The rules for the owner's signing key, used at configure time and, run with -P, at build time by
# generators that choose the build type only then (Visual Studio, Xcode, Ninja Multi-Config).

# A minisign public key line is the base64 of "Ed", an 8-byte key id and a 32-byte Ed25519 key:
# 42 bytes, so 56 characters and no padding. "Ed" and the key id's first two bits make it begin
# with "RW" and one of Q, R, S or T.
function(corvane_check_signing_key key)
    string(LENGTH "${key}" length)
    if(key STREQUAL "" OR (length EQUAL 56 AND key MATCHES "^RW[QRST][A-Za-z0-9+/]*$"))
        return()
    endif()
    message(FATAL_ERROR
        "The signing key '${key}' is not a minisign public key. Give the second line of the .pub "
        "file: 56 characters that begin with RW, such as "
        "RWSVkFH76965ZyQXeTJMw3cHP+oh12fVKF+s8kjRVx+tAxdCqFWqwE6U.")
endfunction()

# Optimised builds are what players get; without a key their program accepts any site.
function(corvane_require_signing_key build_type key allow_unsigned)
    string(TOUPPER "${build_type}" type)
    if(NOT key STREQUAL "" OR NOT type MATCHES "^(RELEASE|RELWITHDEBINFO|MINSIZEREL)$")
        return()
    endif()
    if(allow_unsigned)
        message(WARNING "CORVANE_ALLOW_UNSIGNED is ON: this ${build_type} build accepts any sync site, "
            "signed or not. Do not hand it to players.")
        return()
    endif()
    message(FATAL_ERROR
        "A ${build_type} build of Corvane needs your signing key. Without one the program accepts any "
        "site: whoever can change the site's files, or the traffic between it and your players, picks "
        "the mods and the loader installer that java runs on their machines.\n"
        "Make a key pair once, with corvane-publish from a build that is not Release:\n"
        "    cmake -S . -B build-tools -DBUILD_TESTING=OFF\n"
        "    cmake --build build-tools --target corvane-publish\n"
        "    build-tools/tools/publish/corvane-publish --new-key ~/.corvane/corvane.key\n"
        "or with minisign: minisign -G -p corvane.pub -s ~/.corvane/corvane.key\n"
        "Then configure this build with the second line of the .pub file:\n"
        "    -DCORVANE_SIGNING_KEY=<the second line of corvane.pub>\n"
        "To build a program that checks no signature all the same (a test build, never one for "
        "players), give -DCORVANE_ALLOW_UNSIGNED=ON.")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    corvane_require_signing_key("${BUILD_TYPE}" "" OFF)
endif()
