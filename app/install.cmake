# Installing the desktop game the freedesktop way, and the .deb made of it:
#   <prefix>/bin/tinytown
#   <prefix>/share/tinytown/assets/...            the runtime asset folder
#   <prefix>/share/applications/<app id>.desktop
#   <prefix>/share/icons/hicolor/<n>x<n>/apps/<app id>.png
#   <prefix>/share/metainfo/<app id>.metainfo.xml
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
set(CPACK_PACKAGE_DESCRIPTION
  "A child builds a little town on square maps: houses, schools, roads and water, animals and cars.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tiny Studio <games@tinystudio.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk")
set(CPACK_STRIP_FILES ON)
include(CPack)
