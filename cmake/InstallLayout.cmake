# Where `cmake --install` puts things. A system-style install (the default,
# for /usr or /usr/local) follows GNUInstallDirs: programs in bin, the
# modules in lib/vremix, delivered data in share/vremix. VREMIX_PORTABLE=ON
# puts everything into the prefix itself, as the build's own bin folder is.
include(GNUInstallDirs)
option(VREMIX_PORTABLE "Install everything into one folder, the prefix" OFF)

set(VREMIX_MODULE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/vremix)
set(VREMIX_SHARE_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/vremix)

# The programs find the other two folders from their own one, so the paths
# are kept relative to bin; a prefix given only at install time still works.
function(vremix_relative_to_bin out dir)
  set(bin "${CMAKE_INSTALL_BINDIR}")
  if(IS_ABSOLUTE "${bin}")
    set(bin_full "${bin}")
  else()
    set(bin_full "/prefix/${bin}")
  endif()
  if(IS_ABSOLUTE "${dir}")
    set(dir_full "${dir}")
  else()
    set(dir_full "/prefix/${dir}")
  endif()
  file(RELATIVE_PATH rel "${bin_full}" "${dir_full}")
  set(${out} "${rel}" PARENT_SCOPE)
endfunction()
vremix_relative_to_bin(VREMIX_SHARE_FROM_BIN ${VREMIX_SHARE_INSTALL_DIR})
vremix_relative_to_bin(VREMIX_MODULES_FROM_BIN ${VREMIX_MODULE_INSTALL_DIR})
