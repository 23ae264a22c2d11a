# tallyport_add_library(NAME [DIRECTORY DIR] SOURCES ... USES ... [PRIVATE_LIBRARIES ...] [QT_SQL])
#
# One static library per folder. Its headers are included as "<folder>/<Header>.h", and a
# target sees only the folders of the libraries it links: each library exports an include root of
# its own holding a single link to its folder, so an include that reaches a layer the library
# does not use fails to compile. USES lists the libraries (ours and Qt's) its headers need and
# passes them on; PRIVATE_LIBRARIES the ones only its sources use, which its users do not see.
#
# Qt Sql belongs to sql/ alone (QT_SQL): in every other library an include of a Qt Sql header
# stops the build, so that no layer goes around the database access.
set(TALLYPORT_NO_QT_SQL_DIR ${PROJECT_BINARY_DIR}/no-qt-sql)
# <QtSql> alone needs no stand-in: without the module's own include folder it is not found.
foreach(path QSqlDatabase QSqlDriver QSqlError QSqlField QSqlIndex QSqlQuery QSqlQueryModel
        QSqlRecord QSqlResult QSqlTableModel)
    foreach(header ${path} QtSql/${path})
        file(WRITE ${TALLYPORT_NO_QT_SQL_DIR}/${header}
            "#error \"Qt Sql is reached only through sql/ (TOraSession, TOraQuery, TOraSQL)\"\n")
    endforeach()
endforeach()
file(WRITE ${TALLYPORT_NO_QT_SQL_DIR}/QtSql/QtSql
    "#error \"Qt Sql is reached only through sql/ (TOraSession, TOraQuery, TOraSQL)\"\n")

function(tallyport_add_library name)
    cmake_parse_arguments(ARG "QT_SQL" "DIRECTORY" "SOURCES;USES;PRIVATE_LIBRARIES" ${ARGN})
    if(NOT ARG_DIRECTORY)
        set(ARG_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    get_filename_component(folder ${ARG_DIRECTORY} NAME)
    set(include_root ${PROJECT_BINARY_DIR}/include/${name})
    file(MAKE_DIRECTORY ${include_root})
    file(CREATE_LINK ${ARG_DIRECTORY} ${include_root}/${folder} SYMBOLIC)

    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${include_root})
    if(NOT ARG_QT_SQL)
        target_include_directories(${name} BEFORE PRIVATE ${TALLYPORT_NO_QT_SQL_DIR})
    endif()
    target_link_libraries(${name} PUBLIC ${ARG_USES} PRIVATE ${ARG_PRIVATE_LIBRARIES})
endfunction()
