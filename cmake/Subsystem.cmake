# One call makes a subsystem of the clock:
#   clock/<name>/logic/*.cpp  -> clock_<name>_logic  (QtCore only, so no widget can creep in)
#   clock/<name>/ui/*.cpp     -> clock_<name>_ui     (its windows, on the logic)
#   tests/clock/<name>/logic/*_test.cpp and tests/clock/<name>/ui/*_test.cpp
#                             -> one test program each (registered by tests/CMakeLists.txt)
#
#   vremix_subsystem(calc [LOGIC_LIBS lib...] [UI_LIBS lib...])
#
# With VREMIX_LOGIC_ONLY only the logic and its tests are made.
function(vremix_subsystem name)
  cmake_parse_arguments(S "" "" "LOGIC_LIBS;UI_LIBS" ${ARGN})
  set(dir ${PROJECT_SOURCE_DIR}/clock/${name})

  file(GLOB logic_sources CONFIGURE_DEPENDS ${dir}/logic/*.cpp ${dir}/logic/*.h)
  add_library(clock_${name}_logic STATIC ${logic_sources})
  target_link_libraries(clock_${name}_logic PUBLIC vremix_common Qt6::Core vremix_flags ${S_LOGIC_LIBS})

  if(NOT VREMIX_LOGIC_ONLY)
    file(GLOB ui_sources CONFIGURE_DEPENDS ${dir}/ui/*.cpp ${dir}/ui/*.h)
    add_library(clock_${name}_ui STATIC ${ui_sources})
    target_link_libraries(clock_${name}_ui PUBLIC clock_${name}_logic vremix_common_ui vremix_skins
                          Qt6::Widgets vremix_flags ${S_UI_LIBS})
  endif()

  set_property(GLOBAL APPEND PROPERTY VREMIX_SUBSYSTEMS ${name})
endfunction()
