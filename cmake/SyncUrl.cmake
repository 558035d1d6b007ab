# The sync site's base URL, fixed when the program is built: CORVANE_SYNC_URL when the owner gives
# one, else plain HTTP on port 5000 of CORVANE_SYNC_HOST. Sets corvane_sync_url for
# corvane_add_config. tests/cmake/sync_url.sh tries it in a project of its own.

# corvane_check_sync_host(<host> <what>): stops the configure step unless <host> is a DNS name
# (ASCII letters, digits, hyphens, dots), an IPv4 address or an IPv6 address in brackets. <what>
# names the setting in the message.
function(corvane_check_sync_host host what)
    set(instead "for a full address (scheme, port, path) give "
        "-DCORVANE_SYNC_URL=https://mc.example.org/pack/ instead")
    if(NOT what STREQUAL "CORVANE_SYNC_HOST")
        set(instead "or correct the URL")
    endif()
    if(host MATCHES "^\\[[0-9A-Fa-f:.]+\\]$")
        # Two colons at least; QUrl checks the groups when the program parses the URL.
        if(host MATCHES ":.*:")
            return()
        endif()
    elseif(host MATCHES "^[0-9.]+$")
        # All digits and dots is an IPv4 address or nothing: no DNS name ends in a number. A
        # leading zero reads as octal to some resolvers.
        set(octet "(0|1[0-9]?[0-9]?|2([0-4][0-9]?|5[0-5]?|[6-9])?|[3-9][0-9]?)")
        if(host MATCHES "^${octet}\\.${octet}\\.${octet}\\.${octet}$")
            return()
        endif()
    elseif(host MATCHES "^[A-Za-z0-9.-]+$")
        string(LENGTH "${host}" length)
        string(REPLACE "." ";" labels "${host}")
        set(good TRUE)
        if(length GREATER 253 OR host MATCHES "^\\.|\\.\\.|\\.$")
            set(good FALSE)
        endif()
        foreach(label IN LISTS labels)
            string(LENGTH "${label}" label_length)
            if(label_length GREATER 63 OR NOT label MATCHES "^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?$")
                set(good FALSE)
            endif()
        endforeach()
        if(good)
            return()
        endif()
    endif()
    if(host STREQUAL "")
        set(given "is empty")
    else()
        set(given "is '${host}'")
    endif()
    if(what STREQUAL "CORVANE_SYNC_HOST" AND host MATCHES "://|^[^:]*:[0-9]*$|^\\[.*\\]:|/")
        message(FATAL_ERROR "${what} ${given}. CORVANE_SYNC_HOST is a host name, such as "
            "mc.example.org; " ${instead})
    elseif(host MATCHES ":" AND host MATCHES "^[0-9A-Fa-f:.]+$")
        message(FATAL_ERROR "${what} ${given}. An IPv6 address goes in brackets, such as [${host}].")
    elseif(host MATCHES "[^ -~]")
        message(FATAL_ERROR "${what} ${given}. Give a name with letters other than a-z in its "
            "ASCII form (xn--...), as your DNS provider shows it.")
    else()
        message(FATAL_ERROR "${what} ${given}, which is not a host name. Give a DNS name of letters, "
            "digits, hyphens and dots (mc.example.org), an IPv4 address (203.0.113.7) or an IPv6 "
            "address in brackets ([2001:db8::7]); " ${instead})
    endif()
endfunction()

set(CORVANE_SYNC_HOST "localhost" CACHE STRING
    "Host name of the sync server the program talks to (plain HTTP, port 5000)")
# Empty in the cache unless the owner gives one, so that a new CORVANE_SYNC_HOST on a later
# configure of the same folder still reaches the program.
set(CORVANE_SYNC_URL "" CACHE STRING
    "Base URL of the sync site (http:// or https://, host, port, path); empty: http://<CORVANE_SYNC_HOST>:5000/")

if(CORVANE_SYNC_URL STREQUAL "")
    corvane_check_sync_host("${CORVANE_SYNC_HOST}" "CORVANE_SYNC_HOST")
    string(TOLOWER "${CORVANE_SYNC_HOST}" sync_host)
    set(corvane_sync_url "http://${sync_host}:5000/")
else()
    if(NOT CORVANE_SYNC_URL MATCHES "^https?://(\\[[^]/]*\\]|[^]/:[]*)(:([0-9]+))?(/[^?# \t]*)?$")
        message(FATAL_ERROR "CORVANE_SYNC_URL is '${CORVANE_SYNC_URL}', which is not a base URL. "
            "Give http:// or https://, a host, an optional port and an optional path, such as "
            "https://mc.example.org/pack/ (no query, no fragment, no spaces).")
    endif()
    set(sync_port "${CMAKE_MATCH_3}")
    corvane_check_sync_host("${CMAKE_MATCH_1}" "The host in CORVANE_SYNC_URL '${CORVANE_SYNC_URL}'")
    if(NOT sync_port STREQUAL "" AND (sync_port MATCHES "^0" OR sync_port GREATER 65535))
        message(FATAL_ERROR "CORVANE_SYNC_URL is '${CORVANE_SYNC_URL}': the port ${sync_port} is "
            "not one from 1 to 65535.")
    endif()
    set(corvane_sync_url "${CORVANE_SYNC_URL}")
endif()
message(STATUS "Sync site: ${corvane_sync_url}")
