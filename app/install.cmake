# Installing the desktop game the freedesktop way, and the .deb made of it:
#   <prefix>/bin/tinytown
#   <prefix>/share/tinytown/assets/...            the runtime asset folder
#   <prefix>/share/applications/<app id>.desktop
#   <prefix>/share/icons/hicolor/<n>x<n>/apps/<app id>.png
#   <prefix>/share/metainfo/<app id>.metainfo.xml
#   <prefix>/share/man/man6/tinytown.6.gz
#   <prefix>/share/doc/tinytown/{copyright,changelog.gz}
# In the .deb the binary is /usr/games/tinytown, where Debian keeps games.
# The binary finds its assets from its own place, so any prefix works
# (TOWN_INSTALLED_ASSETS is the asset folder relative to the binary's).
include(GNUInstallDirs)

set(town_installed_assets "${CMAKE_INSTALL_DATADIR}/tinytown/assets")
file(RELATIVE_PATH town_assets_from_binary
  "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}" "${CMAKE_INSTALL_PREFIX}/${town_installed_assets}")
target_compile_definitions(app_automation PRIVATE
  TOWN_INSTALLED_ASSETS="${town_assets_from_binary}" TOWN_VERSION="${PROJECT_VERSION}")

install(TARGETS tinytown RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# The generator's cache, contact sheets and map preview are for the artists.
install(DIRECTORY "${TOWN_ASSET_DIR}/" DESTINATION "${town_installed_assets}"
  PATTERN ".cache" EXCLUDE
  PATTERN "contact_sheet_*.png" EXCLUDE
  PATTERN "map_preview.png" EXCLUDE
  PATTERN "App" EXCLUDE)

configure_file(desktop/tinytown.desktop.in "${CMAKE_CURRENT_BINARY_DIR}/${TOWN_APP_ID}.desktop" @ONLY)
configure_file(desktop/tinytown.metainfo.xml.in
  "${CMAKE_CURRENT_BINARY_DIR}/${TOWN_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/${TOWN_APP_ID}.desktop"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/${TOWN_APP_ID}.metainfo.xml"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
# The manual page and the Debian changelog, compressed as Debian wants them
# (gzip -n: no name or time stamp, so that the bytes depend on the text only).
configure_file(package/tinytown.6 "${CMAKE_CURRENT_BINARY_DIR}/package/tinytown.6" @ONLY)
configure_file(package/changelog "${CMAKE_CURRENT_BINARY_DIR}/package/changelog" @ONLY)
set(town_compressed_docs
  "${CMAKE_CURRENT_BINARY_DIR}/package/tinytown.6.gz" "${CMAKE_CURRENT_BINARY_DIR}/package/changelog.gz")
add_custom_command(OUTPUT ${town_compressed_docs}
  COMMAND gzip -9nkf tinytown.6 changelog
  WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/package"
  DEPENDS "${CMAKE_CURRENT_BINARY_DIR}/package/tinytown.6" "${CMAKE_CURRENT_BINARY_DIR}/package/changelog"
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(tinytown_docs ALL DEPENDS ${town_compressed_docs})
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/package/tinytown.6.gz"
  DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES package/copyright "${CMAKE_CURRENT_BINARY_DIR}/package/changelog.gz"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/tinytown")

# The icon is drawn by assetgen at each size (App/icon_<n> in assets/ui.json).
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES "${TOWN_ASSET_DIR}/App/icon_${size}.png"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
    RENAME "${TOWN_APP_ID}.png")
endforeach()

# cpack -G DEB in a release build tree: the libraries' packages come from
# dpkg-shlibdeps, the font the text is drawn with is named here.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "tinytown")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Tiny Studio")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Town-building sandbox for young children")
# The long description's lines as the control file shows them (at most 80 wide).
set(CPACK_PACKAGE_DESCRIPTION "A child builds a little town on square maps: houses, schools, roads
and water, animals and cars. Four equal buildings fuse into a big one, the
weather changes, up to six towns are kept, and a photo of a whole town can
be saved into the pictures folder.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tiny Studio <games@tinystudio.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk")
set(CPACK_STRIP_FILES ON)
# Run once the files are staged: the binary moves from usr/bin to usr/games.
# (cmake --install keeps <prefix>/bin, which a home prefix has on its PATH;
# the assets are found from either, both being one level below the prefix.)
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_SOURCE_DIR}/package/deb_games_dir.cmake")
include(CPack)
