# Manual pages, written in roff by hand (no tool needed to build them) and
# installed compressed as Debian has them (gzip -9n: the same page gives the
# same bytes). Included from resources/CMakeLists.txt.
include(GNUInstallDirs)
find_program(GZIP gzip REQUIRED)

set(cirrodex_man_pages cirrodex cirrodex-inspect cirrodex-service cirrodex-taskbar)
set(cirrodex_man_outputs "")
foreach(page IN LISTS cirrodex_man_pages)
  set(src "${CMAKE_CURRENT_LIST_DIR}/${page}.1")
  set(out "${CMAKE_BINARY_DIR}/man/man1/${page}.1.gz")
  add_custom_command(OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/man/man1"
    COMMAND ${GZIP} -9n -c "${src}" > "${out}"
    DEPENDS "${src}"
    COMMENT "Compressing the manual page ${page}(1)")
  list(APPEND cirrodex_man_outputs "${out}")
endforeach()
add_custom_target(cirrodex_man_pages ALL DEPENDS ${cirrodex_man_outputs})
install(FILES ${cirrodex_man_outputs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
