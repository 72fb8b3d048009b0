# The check of the launcher's service host address. The library files a launcher downloads
# are not signed (only the manifest is), so off this machine nothing but HTTPS protects them
# from being changed on the way: a plain http:// address is accepted only for a loopback
# host, or when the builder says with CORVANE_ALLOW_PLAIN_HTTP that it is wanted.

# Sets `out_var` to the empty text when `url` is acceptable, else to the reason it is not.
function(corvane_base_url_problem url allow_plain_http out_var)
  string(TOLOWER "${url}" lowered)
  set(problem "")
  if(lowered MATCHES "^http://([^/?#]*)")
    set(authority "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "^.*@" "" authority "${authority}")  # user information
    if(authority MATCHES "^(\\[[^]]*\\])")
      set(host "${CMAKE_MATCH_1}")
    else()
      string(REGEX REPLACE ":[0-9]*$" "" host "${authority}")
    endif()
    set(loopback FALSE)
    if(host STREQUAL "localhost" OR host STREQUAL "[::1]" OR
       host MATCHES "^127\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
      set(loopback TRUE)
    endif()
    if(NOT loopback AND NOT allow_plain_http)
      string(CONCAT problem "CORVANE_BASE_URL ${url} is plain http:// to another machine: the "
             "library files are not signed, so only HTTPS protects them on the network. Use an "
             "https:// address (see host/deploy/nginx.conf), or configure with "
             "-DCORVANE_ALLOW_PLAIN_HTTP=ON if this is really wanted.")
    endif()
  endif()
  set(${out_var} "${problem}" PARENT_SCOPE)
endfunction()
