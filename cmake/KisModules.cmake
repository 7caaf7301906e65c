# kis_add_module(<name> SOURCES <files...> [LIBS <targets...>])
# An agenda module: the plugin library "<name>.so" in the program's module folder, which the
# application centre loads when one of its form classes is first asked for. Shared (not MODULE)
# so that modules may link against one another.
function(kis_add_module name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE appframe ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES
        PREFIX ""
        LIBRARY_OUTPUT_DIRECTORY ${KIS_PROGRAM_DIR}/modules
        # The framework libraries lie in the program folder, other modules beside this one.
        BUILD_RPATH "$ORIGIN/..;$ORIGIN")
endfunction()
