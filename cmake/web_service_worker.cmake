# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the web build's service worker: cmake -DSITE=dir -DTEMPLATE=file -DOUTPUT=file
# -DFILES=a,b,... -P web_service_worker.cmake. The cache it names is the hash of all the site's
# files together, so that any change to the page or the program gives a new cache.
string(REPLACE "," ";" FILES "${FILES}")
set(all_hashes "")
set(quoted "'./'")
foreach(name IN LISTS FILES)
  file(SHA256 "${SITE}/${name}" hash)
  string(APPEND all_hashes "${name}:${hash}\n")
  string(APPEND quoted ", '${name}'")
endforeach()
string(SHA256 build_hash "${all_hashes}")
string(SUBSTRING "${build_hash}" 0 16 OCHESS_BUILD_HASH)
set(OCHESS_SITE_FILES "${quoted}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
