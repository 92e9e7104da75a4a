# cmake -DSRC=... -DOUT=... [-DCRLF=1] -P to-cp1251.cmake
# Converts a UTF-8 source file to code page 1251, optionally with CR LF ends.
file(READ "${SRC}" text)
if(CRLF)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
endif()
file(WRITE "${OUT}.utf8" "${text}")
execute_process(COMMAND iconv -f UTF-8 -t CP1251 "${OUT}.utf8" -o "${OUT}" RESULT_VARIABLE rc)
file(REMOVE "${OUT}.utf8")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${SRC} holds characters code page 1251 cannot hold")
endif()
