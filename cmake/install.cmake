# What `cmake --install` puts in place, where Linux desktops look for it: the program, its entry
# in the application menu with its icon and the type of its program files, the help pages and
# the default patch names.
# Help > "Uninstall..." (docs/help/uninstall.md) lists the same paths: keep the two together.
include(GNUInstallDirs)

install(TARGETS elqworks RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/elqworks.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The type of .elq files, which the entry above opens; update-mime-database reads it from here.
install(FILES ${CMAKE_SOURCE_DIR}/data/elqworks-mime.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME elqworks.xml)
install(FILES ${CMAKE_SOURCE_DIR}/data/elqworks.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The program shows the pages from its own resources; these copies are for reading elsewhere.
install(FILES ${CMAKE_SOURCE_DIR}/docs/language.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/help/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/help
    FILES_MATCHING PATTERN "*.md")
if(EXISTS ${CMAKE_SOURCE_DIR}/data/patches.ini)
    install(FILES ${CMAKE_SOURCE_DIR}/data/patches.ini
        DESTINATION ${CMAKE_INSTALL_DATADIR}/elqworks)
endif()
