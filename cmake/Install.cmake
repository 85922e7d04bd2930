# What an installation holds, and the packages made of it: a Debian package on Linux, a zip
# for Windows.
include(GNUInstallDirs)
set(pages man/cellpack.1 man/cellunpack.1 man/cellconv.1)
# What the README links to: the reference and the pictures.
set(documents docs/cellconv.md docs/listings.md docs/windows.md docs/title.png docs/screen.png
  docs/screen-cellconv.png)
list(TRANSFORM documents PREPEND ${PROJECT_SOURCE_DIR}/)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_PACKAGE_NAME cellpack)
set(CPACK_PACKAGE_VENDOR "the cellpack authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  # A flat folder: the programs, their manuals as web pages, the documents and the examples.
  install(TARGETS cellpack cellunpack cellconv RUNTIME DESTINATION .)
  find_program(MANDOC mandoc REQUIRED)
  foreach(page IN LISTS pages)
    get_filename_component(name ${page} NAME_WE)
    add_custom_command(OUTPUT ${name}.html
      COMMAND ${MANDOC} -T html -O man=%N.html ${PROJECT_SOURCE_DIR}/${page} > ${name}.html
      DEPENDS ${page} VERBATIM)
    list(APPEND manuals ${CMAKE_CURRENT_BINARY_DIR}/${name}.html)
  endforeach()
  add_custom_target(manuals ALL DEPENDS ${manuals})
  # What a Windows user opens first is the Windows README; the full one goes beside it.
  install(FILES packaging/windows/README.md DESTINATION .)
  install(FILES README.md DESTINATION . RENAME README-full.md)
  install(FILES ${manuals} LICENSE CHANGELOG.md DESTINATION .)
  install(FILES ${documents} DESTINATION docs)
  install(DIRECTORY examples DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME cellpack-${PROJECT_VERSION}-win64)
elseif(CELLPACK_DEBIAN_LAYOUT)
  # As Debian policy lays a package out: pages and changelog compressed reproducibly, the
  # copyright in machine-readable form, the examples with the documentation.
  install(TARGETS cellpack cellunpack cellconv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set(docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/cellpack)
  set(CELLPACK_MAINTAINER "cellpack authors <maintainers@cellpack.example>"
    CACHE STRING "Maintainer field of the Debian package")
  configure_file(packaging/debian/changelog.in changelog @ONLY)
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
  add_custom_command(OUTPUT changelog.gz
    COMMAND gzip -9n --force --keep changelog
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog VERBATIM)
  foreach(page IN LISTS pages)
    get_filename_component(name ${page} NAME)
    add_custom_command(OUTPUT ${name}.gz
      COMMAND gzip -9n --stdout ${PROJECT_SOURCE_DIR}/${page} > ${name}.gz
      DEPENDS ${page} VERBATIM)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    list(APPEND compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  endforeach()
  add_custom_target(compressed_documents ALL DEPENDS ${compressed})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz packaging/debian/copyright
    DESTINATION ${docdir})
  install(FILES README.md DESTINATION ${docdir})
  install(FILES ${documents} DESTINATION ${docdir}/docs)
  install(DIRECTORY examples DESTINATION ${docdir})

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # cellconv opens libansilove and libgd only when it draws a PNG, so dpkg-shlibdeps cannot see
  # them: the package names them itself, at the upstream version built against.
  foreach(library ${ANSILOVE_LIBRARY} ${GD_LIBRARY})
    get_filename_component(real ${library} REALPATH)
    execute_process(COMMAND dpkg-query -S ${real} OUTPUT_VARIABLE owner
      OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE ":.*" "" owner "${owner}")
    execute_process(COMMAND dpkg-query -W -f=\${Version} ${owner} OUTPUT_VARIABLE version
      COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE "^[0-9]+:|-[^-]*$" "" version "${version}")
    list(APPEND renderer_packages "${owner} (>= ${version})")
  endforeach()
  list(JOIN renderer_packages ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CELLPACK_MAINTAINER}")
  file(READ packaging/debian/description CPACK_PACKAGE_DESCRIPTION)
else()
  install(TARGETS cellpack cellunpack cellconv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

include(CPack)
