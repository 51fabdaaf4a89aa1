# Run by CPack after it has made the packages. CPack (3.25) writes the
# -dbgsym package's md5sums with the paths of its staging folder, gives its
# symbol files the modes of programs and leaves it without a doc folder.
# Debian's own -dbgsym packages list paths relative to the root, ship the
# symbols 0644 and point /usr/share/doc/<name>-dbgsym at the main package's
# folder, where the copyright file and changelog are. The package is made
# again from its own contents in that form.
foreach(pacote IN LISTS CPACK_PACKAGE_FILES)
  if(NOT pacote MATCHES "/([^/_]+)-dbgsym_[^/]*\\.ddeb$")
    continue()
  endif()
  set(principal ${CMAKE_MATCH_1})
  set(raiz ${pacote}.raiz)
  file(REMOVE_RECURSE ${raiz})
  execute_process(COMMAND dpkg-deb --raw-extract ${pacote} ${raiz} COMMAND_ERROR_IS_FATAL ANY)

  file(GLOB_RECURSE simbolos RELATIVE ${raiz} ${raiz}/usr/*)
  list(SORT simbolos)
  set(somas "")
  foreach(arquivo IN LISTS simbolos)
    file(CHMOD ${raiz}/${arquivo} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    file(MD5 ${raiz}/${arquivo} soma)
    string(APPEND somas "${soma}  ${arquivo}\n")
  endforeach()
  file(WRITE ${raiz}/DEBIAN/md5sums "${somas}")

  file(MAKE_DIRECTORY ${raiz}/usr/share/doc)
  file(CREATE_LINK ${principal} ${raiz}/usr/share/doc/${principal}-dbgsym SYMBOLIC)

  execute_process(COMMAND dpkg-deb --root-owner-group --build ${raiz} ${pacote}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${raiz})
endforeach()
