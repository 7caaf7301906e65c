# The installation: the program folder exactly as the build assembles it (executables, libraries
# with $ORIGIN paths, modules, the private Firebird root, messages, help, UpdateScripts.zip) under
# <prefix>/lib/kestrovan, and a desktop entry. Include it after every other part of the build: its
# last step lists what was installed for the uninstall launcher.
set(KIS_INSTALL_DIR lib/kestrovan)

# What the program and the tests write into the folder at run time is not part of it.
install(DIRECTORY ${KIS_PROGRAM_DIR}/ DESTINATION ${KIS_INSTALL_DIR} USE_SOURCE_PERMISSIONS
    REGEX "/firebird/lock$" EXCLUDE
    REGEX "/Update$" EXCLUDE
    REGEX "/LogBackups$" EXCLUDE
    REGEX "/[^/]*\\.log$" EXCLUDE
    REGEX "/KestrovanIS\\.ini$" EXCLUDE
    REGEX "/KestrovanISService\\.ini$" EXCLUDE
    REGEX "/ComPortRawData$" EXCLUDE
    REGEX "/install_manifest\\.txt$" EXCLUDE)

set(KIS_DESKTOP_TEMPLATE ${CMAKE_SOURCE_DIR}/resources/kestrovan.desktop.in)
set(KIS_DESKTOP_STAGED ${CMAKE_BINARY_DIR}/install/kestrovan.desktop)
# The time clock has a desktop entry of its own.
set(KIS_TIMECLOCK_DESKTOP_TEMPLATE ${CMAKE_SOURCE_DIR}/timeclock/TimeClock.desktop.in)
set(KIS_TIMECLOCK_DESKTOP_STAGED ${CMAKE_BINARY_DIR}/install/kestrovan-timeclock.desktop)
string(CONFIGURE [[
    set(kis_program_dir "${CMAKE_INSTALL_PREFIX}/lib/kestrovan")
    set(KIS_INSTALLED_PROGRAM_DIR "${kis_program_dir}")
    configure_file("@KIS_DESKTOP_TEMPLATE@" "@KIS_DESKTOP_STAGED@" @ONLY)
    file(INSTALL "@KIS_DESKTOP_STAGED@" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
    configure_file("@KIS_TIMECLOCK_DESKTOP_TEMPLATE@" "@KIS_TIMECLOCK_DESKTOP_STAGED@" @ONLY)
    file(INSTALL "@KIS_TIMECLOCK_DESKTOP_STAGED@" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")

    # The installed files relative to the prefix, this list included.
    set(kis_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
    set(kis_lines "")
    foreach(kis_file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
        if(NOT kis_file MATCHES "^${kis_root}/")
            set(kis_file "$ENV{DESTDIR}${kis_file}")
        endif()
        file(RELATIVE_PATH kis_relative "${kis_root}" "${kis_file}")
        string(APPEND kis_lines "${kis_relative}\n")
    endforeach()
    string(APPEND kis_lines "lib/kestrovan/install_manifest.txt\n")
    file(WRITE "${kis_root}/lib/kestrovan/install_manifest.txt" "${kis_lines}")
]] KIS_INSTALL_CODE @ONLY)
install(CODE "${KIS_INSTALL_CODE}")
