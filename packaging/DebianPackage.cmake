# The Debian package of the installed tree. Its dependencies are what dpkg-shlibdeps finds
# for the linked libraries, plus what the program loads by name at run time (FFmpeg's
# libraries, through the plug-in) and the font of its Chinese texts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cadenza2)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_CONTACT "Cadenza2 Developer <dev@cadenza2.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "skinnable music player for small touch screens")
set(CPACK_PACKAGE_DESCRIPTION "Cadenza2 plays the music of a folder in a window drawn entirely by a skin: a
folder tree, a file list, transport buttons, the elapsed time, the progress,
the title and tags, and a live spectrum. Five play modes decide what follows a
track. It plays mp3, wma, ogg, tta, flac, ape, m4a (AAC and ALAC), aac, opus,
wav, aiff, wv, mka, ac3, mpc and DSD (dsf, dff) files through FFmpeg, and ships
skins for 320x240, 480x272 and 800x480 screens.")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

# The package of each FFmpeg library the plug-in opens by soname.
set(run_time_depends fonts-wqy-zenhei)
find_program(DPKG_QUERY dpkg-query)
if(DPKG_QUERY)
  foreach(lib avformat avcodec avutil swresample)
    string(REGEX MATCH "^[0-9]+" major "${AVPLUG_FFMPEG_lib${lib}_VERSION}")
    execute_process(COMMAND ${DPKG_QUERY} -S "*/lib${lib}.so.${major}"
                    OUTPUT_VARIABLE owners ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REGEX MATCH "^[^:,]+" package "${owners}")
    if(package)
      list(APPEND run_time_depends ${package})
    endif()
  endforeach()
endif()
list(JOIN run_time_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)

include(CPack)
