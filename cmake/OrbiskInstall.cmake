# What `cmake --install` puts where, by the FHS (prefix /usr/local; /usr in the Debian package):
#   bin/orbisk                                      the program
#   <libdir>/orbisk/Filters/*.ax                    the filter modules; the program finds them from
#                                                   its own folder (engine/FiltersFolder.h)
#   share/applications/org.orbisk.Orbisk.desktop    the menu entry
#   share/metainfo/org.orbisk.Orbisk.metainfo.xml   the AppStream description
#   share/icons/hicolor/*/apps/org.orbisk.Orbisk.*  the icon: scalable SVG, 48, 128 and 256 pixel PNGs
#   share/mime/packages/orbisk-media.xml            types for the formats shared-mime-info lacks
#   share/man/man1/orbisk.1                         the manual page
# libmediainfo is the system's, loaded by its soname. Nothing is written beside the program at
# run time: settings and associations go to the user's XDG folders.
set(_resources ${PROJECT_SOURCE_DIR}/resources)
set(_made ${PROJECT_BINARY_DIR}/resources)

install(TARGETS orbisk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS orbisk_splitter LAVVideo LAVAudio
        LIBRARY DESTINATION ${ORBISK_INSTALL_FILTERS_DIR}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

install(FILES ${_resources}/desktop/${ORBISK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_made}/${ORBISK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_resources}/icons/${ORBISK_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 48 128 256)
  install(FILES ${_made}/icons/${size}x${size}/${ORBISK_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${_resources}/mime/orbisk-media.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${_made}/orbisk.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# What the installation needs built (tools/package builds only this).
add_custom_target(installed_files)
add_dependencies(installed_files orbisk filter_modules desktop_icons)
