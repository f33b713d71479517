# TolvaneInstall.cmake -- installs the game as a Linux program: binary, data files, menu entry, icon, metainfo and man page.
#
# The layout is fixed because the program finds its data by it:
# <prefix>/bin/tolvane reads <prefix>/share/tolvane/ when no data files lie
# beside it.

install(TARGETS tolvane RUNTIME DESTINATION bin)
install(FILES ${CMAKE_SOURCE_DIR}/assets/desktop/tolvane.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/assets/desktop/tolvane.metainfo.xml DESTINATION share/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/tolvane.6 DESTINATION share/man/man6)

# The data files are whatever TOLVANE_DATA_FILES holds once the whole
# build has been read (tools/CMakeLists.txt hands the list up): so this
# runs deferred, at the end of the top directory.
function(tolvane_install_data)
  install(FILES ${TOLVANE_DATA_FILES} DESTINATION share/tolvane)
  # The game's icon is one of the data files; the desktop finds it in the
  # hicolor theme, in the folder of its pixel size (read from the PNG when
  # installing, so a redrawn icon of another size still lands right).
  foreach(file ${TOLVANE_DATA_FILES})
    get_filename_component(name ${file} NAME)
    if(name STREQUAL "tolvane.png")
      install(CODE "set(TOLVANE_ICON \"${file}\")\ninclude(\"${CMAKE_SOURCE_DIR}/cmake/install_icon.cmake\")")
    endif()
  endforeach()
  if(BUILD_TESTING)
    add_test(NAME Install.IntoATemporaryPrefixAndRunFromThere
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_BINARY_DIR}
                     ${CMAKE_SOURCE_DIR} ${TOLVANE_DATA_FILES})
    # The Makefile's own targets on this tree: a quiet build with nothing to
    # do, install and uninstall. Both tests write CMake's install_manifest.txt.
    add_test(NAME Install.TheMakefileBuildsQuietlyAndUninstallLeavesNothing
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/make_targets_test.sh ${CMAKE_BINARY_DIR}
                     ${CMAKE_SOURCE_DIR})
    set_tests_properties(Install.IntoATemporaryPrefixAndRunFromThere Install.TheMakefileBuildsQuietlyAndUninstallLeavesNothing
                         PROPERTIES TIMEOUT 120 RESOURCE_LOCK install_manifest)
  endif()
endfunction()
cmake_language(DEFER CALL tolvane_install_data)
