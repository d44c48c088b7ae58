# The Debian packages brisa (component client) and brisa-service (component service), made by
# CPack from an installation into /usr. Library dependencies come from dpkg-shlibdeps; the
# client also needs the QML modules and the font it loads at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brisa)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The brisa developers")
set(CPACK_PACKAGE_CONTACT "${BRISA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL client service)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE brisa)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BRISA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(CPACK_DEBIAN_CLIENT_PACKAGE_NAME brisa)
set(CPACK_DEBIAN_CLIENT_PACKAGE_SECTION net)
set(CPACK_DEBIAN_CLIENT_PACKAGE_DEPENDS "qml6-module-qtqml, qml6-module-qtqml-models, \
qml6-module-qtqml-workerscript, qml6-module-qtquick, qml6-module-qtquick-controls, \
qml6-module-qtquick-layouts, qml6-module-qtquick-templates, qml6-module-qtquick-window, fonts-wqy-microhei")
set(CPACK_DEBIAN_CLIENT_PACKAGE_RECOMMENDS "gnome-keyring, qt6-wayland, xdg-utils")
set(CPACK_DEBIAN_CLIENT_DESCRIPTION "client of the carrier's sales-agent platform (荐宝通)
The phone client of a carrier's sales-agent platform, for its registered
direct-sales agents. An agent browses the carrier's catalogue of businesses,
keeps favourites, looks at the hot list, searches by Chinese name or pinyin
initials, and recommends a business to a customer by typing the customer's
number. Logged in, an agent sees personal and bank details and monthly
recommendation statistics.")

set(CPACK_DEBIAN_SERVICE_PACKAGE_NAME brisa-service)
set(CPACK_DEBIAN_SERVICE_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVICE_DESCRIPTION "development instance of the sales-agent platform's service
brisa-service serves the platform's SOAP phone interface, so that the brisa
client can be used and tested end to end. It keeps agents, the catalogue,
published versions and recommendations in one SQLite file, and comes with a
systemd unit that runs it as a sandboxed dynamic user.")

include(CPack)
