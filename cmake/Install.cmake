# `cmake --install` lays out a desktop installation, and CPack turns the same tree into a Debian
# package:
#   bin/quillory, bin/qvrbook, bin/qvrdat        links into lib/quillory/
#   lib/quillory/                                 the programs, the list control library, the
#                                                 book and the marker of an installed copy
#   share/applications, share/metainfo, share/icons/hicolor/{scalable,16x16,...}/apps,
#   share/man/man1 (gzipped), share/doc/quillory/copyright
# The programs find their book and modules beside their real path, so the links in bin/ are
# relative and the tree works wherever it is unpacked.

include(GNUInstallDirs)

set(QVR_APP_ID org.quillory.Quillory)
# lib/ without a multiarch part: the programs' folder is the program's own, not a library path.
set(QVR_INSTALL_PROGRAM_DIR lib/quillory)

install(TARGETS quillory qvrbook qvrdat qxdrvlst
        RUNTIME DESTINATION ${QVR_INSTALL_PROGRAM_DIR}
        LIBRARY DESTINATION ${QVR_INSTALL_PROGRAM_DIR})
if(TARGET qvrbook_qt)
  install(TARGETS qvrbook_qt LIBRARY DESTINATION ${QVR_INSTALL_PROGRAM_DIR})
endif()
install(FILES ${QVR_BOOK_FILES} DESTINATION ${QVR_INSTALL_PROGRAM_DIR})

# An installed copy keeps its user data in the user's data folder even in a writable prefix.
file(WRITE ${CMAKE_BINARY_DIR}/install/quillory-installed
     "This copy of Quillory was installed: it keeps notes in $XDG_DATA_HOME/quillory/.\n")
install(FILES ${CMAKE_BINARY_DIR}/install/quillory-installed
        DESTINATION ${QVR_INSTALL_PROGRAM_DIR})

foreach(program quillory qvrbook qvrdat)
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(REMOVE \"\${link}\")
    file(CREATE_LINK \"../${QVR_INSTALL_PROGRAM_DIR}/${program}\" \"\${link}\" SYMBOLIC)
    message(STATUS \"Installing: \${link} -> ../${QVR_INSTALL_PROGRAM_DIR}/${program}\")")
endforeach()

set(QVR_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/resources/desktop)
configure_file(${QVR_DESKTOP_DIR}/${QVR_APP_ID}.metainfo.xml
               ${CMAKE_BINARY_DIR}/install/${QVR_APP_ID}.metainfo.xml @ONLY)
install(FILES ${QVR_DESKTOP_DIR}/${QVR_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/install/${QVR_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/resources/art/icon-program.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${QVR_APP_ID}.svg)
if(TARGET qvr_program_icons)
  foreach(size IN LISTS QVR_ICON_SIZES)
    install(FILES ${QVR_ICON_DIR}/${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${QVR_APP_ID}.png)
  endforeach()
endif()

# Manual pages go in gzipped, as Debian's rules ask; -n leaves out the name and time so the same
# page always gives the same bytes. Both steps run whenever CMake configures, which it does again
# by itself when a page's source changes.
find_program(QVR_GZIP gzip REQUIRED)
foreach(page quillory qvrbook qvrdat)
  set(man ${CMAKE_BINARY_DIR}/install/man/${page}.1)
  configure_file(${PROJECT_SOURCE_DIR}/resources/man/${page}.1 ${man} @ONLY)
  execute_process(COMMAND ${QVR_GZIP} -9nkf ${man} RESULT_VARIABLE zipped)
  if(NOT zipped EQUAL 0)
    message(FATAL_ERROR "gzip ${man} failed")
  endif()
  install(FILES ${man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The one place that names who answers for the package: its control file and its copyright file.
set(QVR_PACKAGE_MAINTAINER "The Quillory developers <quillory@localhost>"
    CACHE STRING "Name and address of the package's maintainer")
configure_file(${PROJECT_SOURCE_DIR}/resources/package/copyright
               ${CMAKE_BINARY_DIR}/install/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/install/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillory)

# cpack -G DEB
set(CPACK_PACKAGE_NAME quillory)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "household health reference book")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillory lists common complaints with their home treatments and says when a doctor should be seen; the reader keeps bookmarks, notes and highlights, searches the book and prints topics.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "${QVR_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QVR_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation")
# The programs go in stripped; their debug information goes into quillory-dbgsym, a package
# of its own, as Debian ships it. CPack strips the files itself as it splits them (stripping
# them earlier, with CPACK_STRIP_FILES, would leave nothing to split).
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
# Only a Release build is packaged (scripts/package makes one): cpack refuses any other.
set(QVR_PACKAGED_BUILD_TYPE "${CMAKE_BUILD_TYPE}")
configure_file(${PROJECT_SOURCE_DIR}/resources/package/CPackChecks.cmake.in
               ${CMAKE_BINARY_DIR}/install/CPackChecks.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/install/CPackChecks.cmake)
set(CPACK_GENERATOR DEB)
include(CPack)
