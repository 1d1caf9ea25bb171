# The Debian package, made by CPack from the install rules above: scripts/package.sh builds
# the programs and runs "cpack -G DEB", which writes kelvoran_<version>-<release>_<arch>.deb
# into the build folder.

# Packaging installs what is built; it does not build the tests and benchmarks first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvoran)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kelvoran project")
set(CPACK_PACKAGE_CONTACT "Kelvoran project <kelvoran@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draw self-similar curves by recursive segment replacement")
set(CPACK_PACKAGE_DESCRIPTION
    "Kelvoran draws self-similar curves. The user draws a generator, an open\n\
polyline of 1 to 20 segments, and gives every segment a rule: stay straight,\n\
or be replaced by a copy of the whole generator, mirrored or not, laid\n\
forwards or backwards. Sixteen depth buttons expand the curve and show it as\n\
a vector picture that can be zoomed, fitted, coloured and copied. Generators\n\
are saved as small .kvr documents.\n\
\n\
The package holds the window (kelvoran, with a Japanese interface) and its\n\
command-line twin kelvoran-render, which writes the curve as SVG, EMF, PDF\n\
or PNG.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_THREADS 1)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# The libraries the programs link come from dpkg-shlibdeps; what they load at run time is
# named here: Qt's platform plugins, its Japanese texts, and the fonts the window's
# family names are substituted with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, fonts-ipafont-gothic, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
