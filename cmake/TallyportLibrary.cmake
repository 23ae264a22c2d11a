# tallyport_add_library(NAME [DIRECTORY DIR] SOURCES ... USES ... [PRIVATE_LIBRARIES ...])
#
# One static library per folder. Its headers are included as "<folder>/<Header>.h", and a
# target sees only the folders of the libraries it links: each library exports an include root of
# its own holding a single link to its folder, so an include that reaches a layer the library
# does not use fails to compile. USES lists the libraries (ours and Qt's) its headers need and
# passes them on; PRIVATE_LIBRARIES the ones only its sources use, which its users do not see.

function(tallyport_add_library name)
    cmake_parse_arguments(ARG "" "DIRECTORY" "SOURCES;USES;PRIVATE_LIBRARIES" ${ARGN})
    if(NOT ARG_DIRECTORY)
        set(ARG_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    get_filename_component(folder ${ARG_DIRECTORY} NAME)
    set(include_root ${PROJECT_BINARY_DIR}/include/${name})
    file(MAKE_DIRECTORY ${include_root})
    file(CREATE_LINK ${ARG_DIRECTORY} ${include_root}/${folder} SYMBOLIC)

    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${include_root})
    target_link_libraries(${name} PUBLIC ${ARG_USES} PRIVATE ${ARG_PRIVATE_LIBRARIES})
endfunction()
