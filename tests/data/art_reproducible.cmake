# art_reproducible.cmake -- draws the pictures a second time and requires the very same bytes as the build's.
#
#   cmake -DDRAWART=... -DASSETS=... -DFONT=... -DBUILT=<build/art> -DAGAIN=<scratch dir> -P art_reproducible.cmake
file(REMOVE_RECURSE ${AGAIN})
file(MAKE_DIRECTORY ${AGAIN})
execute_process(COMMAND ${DRAWART} ${ASSETS} ${AGAIN} ${AGAIN}/tolvane.png ${FONT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "drawart failed: ${status}")
endif()
file(GLOB pictures RELATIVE ${BUILT} ${BUILT}/*.png)
list(REMOVE_ITEM pictures contact_sheet.png)
list(LENGTH pictures count)
# One picture for each line of the library's manifest (the golfers end at 59; more follow them).
file(STRINGS ${BUILT}/golf.manifest listed)
list(LENGTH listed expected)
if(expected LESS 59 OR NOT count EQUAL expected)
  message(FATAL_ERROR "expected ${expected} pictures in ${BUILT} (at least 59), found ${count}")
endif()
foreach(picture ${pictures})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${BUILT}/${picture} ${AGAIN}/${picture} RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "${picture} differs when drawn again")
  endif()
endforeach()
