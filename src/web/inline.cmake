# SPDX-License-Identifier: MIT
# Writes the page with the window-fitting script put into it in place of its marker, so the
# window opens without waiting for another file.
#   cmake -DPAGE=index.html -DSCRIPT=windowfit.js -DOUT=... -P inline.cmake
file(READ "${PAGE}" page)
file(READ "${SCRIPT}" script)
string(REPLACE "<!-- windowfit.js -->" "<script>\n${script}</script>" page "${page}")
file(WRITE "${OUT}" "${page}")
