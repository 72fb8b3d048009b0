# Run with cmake -DCORVANE_SOURCE_ROOT=... -P: the configure-time check of the launcher's
# service host address, over a table of addresses. Fails naming every address judged wrongly.
include(${CORVANE_SOURCE_ROOT}/cmake/BaseUrl.cmake)

# address | plain http allowed | accepted
set(cases
  "http://127.0.0.1:8765/|OFF|1"
  "http://127.8.9.10/|OFF|1"
  "HTTP://LocalHost:80/|OFF|1"
  "http://[::1]:8765/|OFF|1"
  "https://corvane.school.example/|OFF|1"
  "https://10.0.0.5:8443/|OFF|1"
  "http://corvane.school.example/|OFF|0"
  "http://10.0.0.5:8765/|OFF|0"
  "http://127.0.0.1.evil.example/|OFF|0"
  "http://localhost.evil.example/|OFF|0"
  "http://127.0.0.1@evil.example/|OFF|0"
  "http://[::2]/|OFF|0"
  "http://corvane.school.example/|ON|1")

set(wrong "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 url)
  list(GET fields 1 allow)
  list(GET fields 2 accepted)
  corvane_base_url_problem("${url}" "${allow}" problem)
  if(accepted AND problem)
    string(APPEND wrong "\n  refused, should be accepted: ${url} (allow ${allow}): ${problem}")
  elseif(NOT accepted AND NOT problem)
    string(APPEND wrong "\n  accepted, should be refused: ${url} (allow ${allow})")
  endif()
endforeach()
if(wrong)
  message(FATAL_ERROR "base URL check:${wrong}")
endif()
