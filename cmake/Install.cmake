# `cmake --install` lays out a desktop installation, and CPack turns the same tree into a Debian
# package:
#   bin/quillory, bin/qvrbook, bin/qvrdat        links into lib/quillory/
#   lib/quillory/                                 the programs, the list control library, the
#                                                 book and the marker of an installed copy
#   share/applications, share/metainfo, share/icons/hicolor/scalable/apps, share/man/man1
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
foreach(page quillory qvrbook qvrdat)
  configure_file(${PROJECT_SOURCE_DIR}/resources/man/${page}.1
                 ${CMAKE_BINARY_DIR}/install/man/${page}.1 @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/install/man/${page}.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# cpack -G DEB
set(CPACK_PACKAGE_NAME quillory)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "household health reference book")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillory lists common complaints with their home treatments and says when a doctor should be seen; the reader keeps bookmarks, notes and highlights, searches the book and prints topics.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Quillory developers <quillory@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation")
set(CPACK_GENERATOR DEB)
include(CPack)
