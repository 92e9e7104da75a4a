# The Debian package (cpack -G DEB; ./dev package configures a build for it).
# The libraries the files link come from dpkg-shlibdeps; what they load or
# start at run time, which it cannot see, is listed here.
set(VREMIX_PACKAGE_MAINTAINER "Vremix developers <vremix-devel@lists.sourceforge.net>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vremix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vremix developers")
set(CPACK_PACKAGE_CONTACT ${VREMIX_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "talking desktop clock with alarms (Говорящие часы)")
set(CPACK_PACKAGE_DESCRIPTION
    "Vremix is a Russian-language desktop clock: a strip on the desktop shows the\n"
    "time and the date and speaks the time aloud, on the hour or on request.\n"
    "It brings alarms and reminders with spoken texts, a stopwatch, timers,\n"
    "time synchronisation, notes, an organizer, small tools and skins.\n"
    "The programs razezez (the notes) and sovmest come with it.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://vremix.sourceforge.io/)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VREMIX_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
find_program(VREMIX_DPKG dpkg)
if(VREMIX_DPKG)
  execute_process(COMMAND ${VREMIX_DPKG} --print-architecture
                  OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Run time, unseen by dpkg-shlibdeps: Qt's Russian catalogues (the buttons of
# the standard boxes) and the fonts the windows name (Arial, Times New Roman
# and Courier New, which fontconfig maps to Liberation). The web view's helper
# process and the TLS library Qt loads come with the libraries' own shlibs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-liberation")
# Sound needs an audio server, the password store a Secret Service, opening
# links and starting the screen saver xdg-utils; everything else works
# without them. gsettings sets the wallpaper on the GNOME family.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pulseaudio | pipewire-pulse, gnome-keyring | keepassxc, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libglib2.0-bin, xscreensaver")

# Debian's copyright, changelog and lintian overrides, written into the
# staging tree so that a plain `cmake --install` does not carry them.
configure_file(${PROJECT_SOURCE_DIR}/data/debian/changelog ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
set(VREMIX_DEBIAN_DOCS_COPYRIGHT ${PROJECT_SOURCE_DIR}/data/debian/copyright)
set(VREMIX_DEBIAN_DOCS_CHANGELOG ${CMAKE_BINARY_DIR}/debian/changelog)
set(VREMIX_DEBIAN_LINTIAN_OVERRIDES ${PROJECT_SOURCE_DIR}/data/debian/lintian-overrides)
find_program(VREMIX_STRIP NAMES ${CMAKE_STRIP} strip)
configure_file(${CMAKE_CURRENT_LIST_DIR}/DebianStaging.cmake.in ${CMAKE_BINARY_DIR}/debian/staging.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_BINARY_DIR}/debian/staging.cmake)

include(CPack)
