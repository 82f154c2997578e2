# SPDX-License-Identifier: MIT
# Writes the page with the window's opening scripts put into it in place of its marker, so the
# window opens without waiting for another file.
#   cmake -DPAGE=index.html "-DSCRIPTS=windowlayout.js;windowfit.js" -DOUT=... -P inline.cmake
file(READ "${PAGE}" page)
set(scripts "")
foreach(script_file ${SCRIPTS})
  file(READ "${script_file}" script)
  string(APPEND scripts "${script}")
endforeach()
string(REPLACE "<!-- windowfit.js -->" "<script>\n${scripts}</script>" page "${page}")
file(WRITE "${OUT}" "${page}")
