# The Windows setup program, made by makensis from the 64-bit build (this
# one), the 32-bit build's plug-in and the manual built on Linux. Only the
# 64-bit build makes it: it needs both plug-ins.
if(NOT CMAKE_SIZEOF_VOID_P EQUAL 8)
  return()
endif()
set(MORVANE_WIN32_PLUGIN "${PROJECT_SOURCE_DIR}/build/win32/plugin/ZTK Morvane.dll" CACHE FILEPATH
  "The 32-bit plug-in for the setup program")
set(MORVANE_MANUAL_DIR "${PROJECT_SOURCE_DIR}/build/linux/manual" CACHE PATH
  "Where the Linux build left the user manual")
find_program(MORVANE_MAKENSIS makensis)
if(NOT MORVANE_MAKENSIS)
  message(STATUS "Setup program not configured: makensis missing (script/install-deps)")
  return()
endif()
set(setup ${CMAKE_BINARY_DIR}/package/ZTK-Morvane-Setup.exe)
add_custom_target(morvane_installer
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/package
  COMMAND ${MORVANE_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION}
          "-DDLL64=$<TARGET_FILE:ztk_morvane>" "-DDLL32=${MORVANE_WIN32_PLUGIN}"
          "-DMANUAL=${MORVANE_MANUAL_DIR}/${MORVANE_MANUAL_NAME}" "-DMANUAL_NAME=${MORVANE_MANUAL_NAME}"
          "-DPSF=${psf}" "-DOUTFILE=${setup}" ${CMAKE_CURRENT_SOURCE_DIR}/installer.nsi
  DEPENDS ztk_morvane morvane_font_file ${CMAKE_CURRENT_SOURCE_DIR}/installer.nsi
  COMMENT "Windows setup program" VERBATIM)
if(MORVANE_TESTS AND MORVANE_TOOLS)
  add_test(NAME package_installer COMMAND ${PROJECT_SOURCE_DIR}/tests/package/test-installer
    ${CMAKE_BINARY_DIR} ${setup} $<TARGET_FILE:morvane_paths> $<TARGET_FILE:vsthost_cli>
    ${PROJECT_SOURCE_DIR}/build/win32/bin/vsthost.exe ${MORVANE_MANUAL_NAME}
    ${MORVANE_WIN32_PLUGIN} ${MORVANE_MANUAL_DIR}/${MORVANE_MANUAL_NAME})
  # Skipped where the 32-bit build or the manual is missing (only script/test makes all three).
  set_tests_properties(package_installer PROPERTIES LABELS package TIMEOUT 600 SKIP_RETURN_CODE 77)
endif()
