# install_icon.cmake -- at install time, puts the PNG TOLVANE_ICON into the hicolor icon theme as tolvane.png, in the folder of its size.
#
# Run by `cmake --install` (CMAKE_INSTALL_PREFIX set, DESTDIR honoured by
# file(INSTALL)), or alone: cmake -DTOLVANE_ICON=x.png -DCMAKE_INSTALL_PREFIX=p -P install_icon.cmake

cmake_policy(PUSH)
cmake_policy(VERSION 3.25)

# The sizes the hicolor theme looks in; an icon of another size would never be found.
set(hicolor_sizes 16 22 24 32 36 48 64 72 96 128 192 256 512)

file(READ "${TOLVANE_ICON}" header LIMIT 24 HEX)
# A PNG opens with its 8-byte signature and the IHDR chunk: length (4),
# type (4), then the width and the height, 4 bytes each, most significant first.
string(LENGTH "${header}" header_length)
if(header_length LESS 48)
  message(FATAL_ERROR "${TOLVANE_ICON} is too short to be a PNG")
endif()
string(SUBSTRING "${header}" 0 16 signature)
string(SUBSTRING "${header}" 24 8 chunk)
if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT chunk STREQUAL "49484452")
  message(FATAL_ERROR "${TOLVANE_ICON} is not a PNG")
endif()
string(SUBSTRING "${header}" 32 8 width_hex)
string(SUBSTRING "${header}" 40 8 height_hex)
math(EXPR width "0x${width_hex}")
math(EXPR height "0x${height_hex}")
if(NOT width EQUAL height OR NOT width IN_LIST hicolor_sizes)
  message(WARNING "the icon is ${width}x${height}; the hicolor theme looks for square icons of ${hicolor_sizes} pixels")
endif()
file(INSTALL "${TOLVANE_ICON}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/icons/hicolor/${width}x${height}/apps"
     RENAME tolvane.png)

cmake_policy(POP)
