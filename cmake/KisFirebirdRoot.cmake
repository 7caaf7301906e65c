# A private Firebird root beside the program: SuperClassic, so that several processes share one
# embedded database file, and a real copy of the character-set library (the engine finds it only
# under its root). Plugins and messages are still taken from the system folder.
find_file(KIS_FBINTL_LIBRARY libfbintl.so
    PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/firebird/3.0/intl /usr/lib/firebird/3.0/intl
    NO_DEFAULT_PATH REQUIRED)
get_filename_component(KIS_FBINTL_DIR ${KIS_FBINTL_LIBRARY} DIRECTORY)
# The system's Firebird folder (plugins, messages).
get_filename_component(KIS_FIREBIRD_SYSTEM_DIR ${KIS_FBINTL_DIR} DIRECTORY)

set(KIS_FIREBIRD_ROOT ${KIS_PROGRAM_DIR}/firebird)
configure_file(${CMAKE_SOURCE_DIR}/resources/firebird.conf ${KIS_FIREBIRD_ROOT}/firebird.conf COPYONLY)
configure_file(${KIS_FBINTL_LIBRARY} ${KIS_FIREBIRD_ROOT}/intl/libfbintl.so COPYONLY)
if(EXISTS ${KIS_FBINTL_DIR}/fbintl.conf)
    configure_file(${KIS_FBINTL_DIR}/fbintl.conf ${KIS_FIREBIRD_ROOT}/intl/fbintl.conf COPYONLY)
endif()
