# One place for every compiler flag: each target links vremix_flags.
add_library(vremix_flags INTERFACE)
target_compile_features(vremix_flags INTERFACE cxx_std_20)
target_compile_options(vremix_flags INTERFACE -Wall -Wextra)
target_compile_definitions(vremix_flags INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_USE_QSTRINGBUILDER)

set(VREMIX_WERROR OFF)
if("$ENV{CI}" STREQUAL "true")
  set(VREMIX_WERROR ON)
endif()
if(VREMIX_WERROR)
  target_compile_options(vremix_flags INTERFACE -Werror)
endif()

# Address and undefined-behaviour checks; undefined behaviour ends the program
# rather than only printing, so a test or fuzz run fails on it. -O1 and line
# tables only keep the whole program's build and test run short while the
# reports still name file and line.
if(VREMIX_SANITIZE)
  target_compile_options(vremix_flags INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
    -O1 -gline-tables-only)
  target_link_options(vremix_flags INTERFACE -fsanitize=address,undefined)
endif()
# Coverage for libFuzzer in everything the fuzz targets link; the fuzz targets
# alone link libFuzzer itself (fuzz/CMakeLists.txt).
if(VREMIX_BUILD_FUZZ)
  target_compile_options(vremix_flags INTERFACE -fsanitize=fuzzer-no-link)
endif()

# Includes are written from the repository root ("common/IniFile.h").
target_include_directories(vremix_flags INTERFACE ${PROJECT_SOURCE_DIR})
