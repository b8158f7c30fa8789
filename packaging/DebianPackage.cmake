# The Debian package: the plug-in where Linux hosts look for VST 2 plug-ins,
# the manual and its typeface in the package's documentation folder, and the
# manual's location as the system-wide default of the settings store.
if(NOT MORVANE_MANUAL_PDF)
  message(STATUS "Debian package not configured: the user manual is not built")
  return()
endif()

set(doc share/doc/ztk-morvane)
set(installed_manual /usr/${doc}/${MORVANE_MANUAL_NAME})

install(TARGETS ztk_morvane LIBRARY DESTINATION lib/vst
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# The LV2 bundle where Linux hosts scan for LV2 plug-ins. Its binary is a link
# to the VST2 module: one file under two paths is loaded once, and VST2 and
# LV2 instances in one host share the meter settings.
set(lv2_link "${CMAKE_CURRENT_BINARY_DIR}/lv2-link")
file(MAKE_DIRECTORY ${lv2_link})
file(CREATE_LINK "../../vst/${MORVANE_PLUGIN_NAME}.so" ${lv2_link}/ztk-morvane.so SYMBOLIC)
install(FILES ${MORVANE_LV2_BUNDLE}/manifest.ttl ${MORVANE_LV2_BUNDLE}/morvane.ttl
  ${lv2_link}/ztk-morvane.so DESTINATION lib/lv2/ztk-morvane.lv2)
install(FILES ${MORVANE_MANUAL_PDF} ${psf} ${CMAKE_CURRENT_SOURCE_DIR}/copyright DESTINATION ${doc})

# Debian wants the changelog compressed, without a time stamp in the gzip header.
configure_file(changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)
execute_process(COMMAND gzip -9nc ${CMAKE_CURRENT_BINARY_DIR}/changelog
  OUTPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz RESULT_VARIABLE gzip_failed)
if(gzip_failed)
  message(FATAL_ERROR "gzip failed on the package changelog")
endif()
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${doc})

# The store keeps a key's values as "name<TAB>type<TAB>hex bytes" lines; a
# string is UTF-16LE with its terminator (type 1). The path is ASCII.
string(HEX "${installed_manual}" utf8)
string(REGEX REPLACE "(..)" "\\100" utf16 "${utf8}")
set(store "${CMAKE_CURRENT_BINARY_DIR}/system-store")
file(WRITE ${store}/values "ManualPath\t1\t${utf16}0000\n")
# The store's folder name has a space, which a conffile's path may not have:
# the file lives under a plain name and the store's folder links to it.
install(FILES ${store}/values
  DESTINATION /etc/xdg/ztk-morvane/registry/HKEY_CURRENT_USER/SOFTWARE/Orbelune/RARORAVAZ300)
file(CREATE_LINK ztk-morvane "${store}/ZTK Morvane" SYMBOLIC)
install(FILES "${store}/ZTK Morvane" DESTINATION /etc/xdg)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ztk-morvane)
set(CPACK_PACKAGE_VENDOR Orbelune)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Orbelune <support@orbelune.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "VU, PPM and RMS meter plug-in (VST 2.4 and LV2)")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "ZTK Morvane meters a stereo signal in a digital audio workstation on one of
three needle meters: a VU meter, a quasi-peak programme meter and an RMS
meter, with true-peak reading, mid/side, peak hold, over indication, a
calibration trim and high-pass and low-pass filters. It installs as a
VST 2.4 plug-in in /usr/lib/vst and as an LV2 plug-in in /usr/lib/lv2. The
user manual is in /usr/share/doc/ztk-morvane.")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://orbelune.example/morvane")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_SOURCE_DIR}/conffiles)
include(CPack)

add_custom_target(morvane_deb
  COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  DEPENDS ztk_morvane morvane_lv2 morvane_manual morvane_font_file
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR} COMMENT "Debian package" VERBATIM)
set(deb ${CMAKE_BINARY_DIR}/package/ztk-morvane_${PROJECT_VERSION}_amd64.deb)
if(MORVANE_TESTS)
  # The package is made by the test run, not by every build: CPack takes a while.
  add_test(NAME package_deb_build COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target morvane_deb)
  set_tests_properties(package_deb_build PROPERTIES FIXTURES_SETUP deb LABELS package)
  add_test(NAME package_deb COMMAND ${PROJECT_SOURCE_DIR}/tests/package/test-deb ${deb}
    $<TARGET_FILE:morvane_paths> ${MORVANE_MANUAL_NAME})
  set_tests_properties(package_deb PROPERTIES FIXTURES_REQUIRED deb LABELS package)
endif()
