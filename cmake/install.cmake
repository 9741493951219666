# What `cmake --install` puts under the prefix. The player finds its modules beside its own program file, so the
# program folder, lib/quillscape, holds the player, the movie driver and modules/; bin/quillscape is a link that the
# player follows back to that folder. The headers that modules are built against and the sample course come too.
include(GNUInstallDirs)
# One folder whatever the machine's library directory, since the player and its modules are found there together.
set(program_folder lib/quillscape)

install(TARGETS quillscape RUNTIME DESTINATION ${program_folder})
install(TARGETS movie_driver LIBRARY DESTINATION ${program_folder})
install(TARGETS sound_codecs LIBRARY DESTINATION ${program_folder}/modules)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/quillscape DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The course with the movie and the transition plug-in it finds beside itself.
install(FILES ${PROJECT_BINARY_DIR}/samples/Tour.qpp ${PROJECT_BINARY_DIR}/samples/CHIMES.AVI
        DESTINATION ${CMAKE_INSTALL_DATADIR}/quillscape/samples)
install(TARGETS sample_wipe LIBRARY DESTINATION ${CMAKE_INSTALL_DATADIR}/quillscape/samples/ADDONS)

install(CODE "
    set(bin_folder \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(RELATIVE_PATH program \"\${bin_folder}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${program_folder}/quillscape\")
    file(MAKE_DIRECTORY \"\${bin_folder}\")
    message(STATUS \"Installing: \${bin_folder}/quillscape -> \${program}\")
    file(CREATE_LINK \"\${program}\" \"\${bin_folder}/quillscape\" SYMBOLIC)
")
