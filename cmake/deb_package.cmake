# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack once the package's files are staged, before it packs them. The .deb differs from a
# plain `cmake --install` only here, where Debian asks for it:
# - the programs go from /usr/bin to /usr/games (a games package keeps its programs there);
# - the Debian changelog, signed by the package's maintainer, so that
#   `cpack -D CPACK_DEBIAN_PACKAGE_MAINTAINER=...` names the same person in both places: changelog.gz,
#   since the packaging is the project's own (a native package, version without a Debian revision),
#   or changelog.Debian.gz when a revision is given (-D CPACK_DEBIAN_PACKAGE_RELEASE=N);
# - lintian's overrides for the package.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT IS_DIRECTORY "${usr}/bin")
  message(FATAL_ERROR "no programs staged in ${usr}/bin")
endif()
if(EXISTS "${usr}/games")
  message(FATAL_ERROR "${usr}/games is staged already")
endif()
file(RENAME "${usr}/bin" "${usr}/games")

set(docdir "${usr}/share/doc/${CPACK_PACKAGE_NAME}")
if(CPACK_DEBIAN_PACKAGE_VERSION)
  set(OCHESS_DEB_VERSION "${CPACK_DEBIAN_PACKAGE_VERSION}")
else()
  set(OCHESS_DEB_VERSION "${CPACK_PACKAGE_VERSION}")
endif()
set(changelog changelog.gz)
if(CPACK_DEBIAN_PACKAGE_RELEASE)
  string(APPEND OCHESS_DEB_VERSION "-${CPACK_DEBIAN_PACKAGE_RELEASE}")
  set(changelog changelog.Debian.gz)
endif()
set(OCHESS_DEB_MAINTAINER "${CPACK_DEBIAN_PACKAGE_MAINTAINER}")
configure_file("${CPACK_OCHESS_PACKAGING_DIR}/changelog.Debian.in" "${CPACK_TOPLEVEL_DIRECTORY}/changelog.Debian"
  @ONLY)
# -n leaves the name and time out of the gzip header, so that the same sources make the same package.
file(MAKE_DIRECTORY "${docdir}")
execute_process(COMMAND gzip -9n -c "${CPACK_TOPLEVEL_DIRECTORY}/changelog.Debian"
  OUTPUT_FILE "${docdir}/${changelog}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip of the changelog failed: ${status}")
endif()

set(overrides "${usr}/share/lintian/overrides")
file(MAKE_DIRECTORY "${overrides}")
file(COPY_FILE "${CPACK_OCHESS_PACKAGING_DIR}/lintian-overrides" "${overrides}/${CPACK_PACKAGE_NAME}")

# The files and folders made here take the usual modes whatever the umask of the one packaging.
file(CHMOD "${docdir}/${changelog}" "${overrides}/${CPACK_PACKAGE_NAME}"
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(CHMOD "${docdir}" "${usr}/share/lintian" "${overrides}"
  PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
