# Install rules; the layout is chosen in InstallLayout.cmake.
if(VREMIX_PORTABLE)
  set(vremix_bin .)
  set(vremix_modules .)
  set(vremix_share .)
else()
  set(vremix_bin ${CMAKE_INSTALL_BINDIR})
  set(vremix_modules ${VREMIX_MODULE_INSTALL_DIR})
  set(vremix_share ${VREMIX_SHARE_INSTALL_DIR})
endif()

install(TARGETS clock razezez sovmest vremix-informer RUNTIME DESTINATION ${vremix_bin})
install(TARGETS vremix_sound vremix_keys_module vremix_crypt_module
        LIBRARY DESTINATION ${vremix_modules})
# The delivered data as the build made it (code page 1251, CR LF, sounds).
install(DIRECTORY ${VREMIX_PROGRAM_DIR}/help ${VREMIX_PROGRAM_DIR}/sounds
        ${VREMIX_PROGRAM_DIR}/skins DESTINATION ${vremix_share})
install(FILES ${VREMIX_PROGRAM_DIR}/Edenici.ini ${VREMIX_PROGRAM_DIR}/keybord.ini
        ${VREMIX_PROGRAM_DIR}/shluz.ini ${VREMIX_PROGRAM_DIR}/translit.ini
        DESTINATION ${vremix_share})
if(NOT VREMIX_PORTABLE)
  install(FILES ${PROJECT_SOURCE_DIR}/data/man/clock.1 ${PROJECT_SOURCE_DIR}/data/man/razezez.1
          ${PROJECT_SOURCE_DIR}/data/man/sovmest.1 ${PROJECT_SOURCE_DIR}/data/man/vremix-informer.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
