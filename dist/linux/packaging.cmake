# The Debian package, made by `cpack -G DEB` in the build folder (see
# scripts/package): the programs, the desktop files, and what the reading
# needs at run time.
set(CPACK_PACKAGE_NAME qingli-tts)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR ${QINGLI_MAKER})
set(CPACK_PACKAGE_CONTACT ${QINGLI_MAKER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "read Chinese text aloud (${QINGLI_PRODUCT_NAME})")
set(CPACK_PACKAGE_DESCRIPTION
    "Type or paste Chinese text into one window and hear it read aloud by a
Mandarin voice of its own, built on espeak-ng. Two sliders change the
volume and the speed, also while it speaks. qingli-say speaks a text from
the command line with the same voice.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/COPYING)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from what the programs link; the voice's data and a
# font with Chinese characters are read at run time, so they are named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "espeak-ng-data, fonts-droid-fallback")
# Qt's Wayland platform, without which a session that has only Wayland (no
# XWayland) cannot show the window.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
include(CPack)
