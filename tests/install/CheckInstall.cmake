cmake_policy(VERSION 3.25)

# Runs "cmake --install" into WORK_DIR and checks what lands there. DESTDIR points into
# WORK_DIR as well, so even an install rule with an absolute destination cannot write
# anywhere else; only cmake's own install_manifest.txt goes to the build folder.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
set(stage ${WORK_DIR}/stage)
set(root ${stage}${prefix})
set(ENV{DESTDIR} ${stage})

set(failures "")
function(fail text)
    list(APPEND failures "${text}")
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
endif()

# Everything installed lies below the prefix.
file(GLOB_RECURSE installed LIST_DIRECTORIES false ${stage}/*)
foreach(file ${installed})
    string(FIND "${file}" "${root}/" at)
    if(NOT at EQUAL 0)
        fail("installed outside the prefix: ${file}")
    endif()
endforeach()

macro(expect_file relative)
    if(NOT EXISTS ${root}/${relative} OR IS_DIRECTORY ${root}/${relative})
        fail("missing ${relative}")
    endif()
endmacro()

macro(expect_program relative)
    expect_file(${relative})
    execute_process(COMMAND test -x ${root}/${relative} RESULT_VARIABLE not_executable)
    if(NOT not_executable EQUAL 0)
        fail("${relative} is not executable")
    endif()
endmacro()

# Programs.
if(WITH_RENDERER)
    expect_program(bin/kelvoran-render)
endif()
if(WITH_WINDOW)
    expect_program(bin/kelvoran)
endif()

# Manual pages and the package's documentation files.
expect_file(share/man/man1/kelvoran.1.gz)
expect_file(share/man/man1/kelvoran-render.1.gz)
expect_file(share/doc/kelvoran/copyright)

# Desktop entry.
set(desktop ${root}/share/applications/kelvoran.desktop)
expect_file(share/applications/kelvoran.desktop)
if(EXISTS ${desktop})
    file(READ ${desktop} entry)
    string(REPLACE "\r" "" entry "\n${entry}\n")
    foreach(line "Name=Kelvoran" "GenericName[ja]=自己相似曲線エディタ" "Exec=kelvoran %f"
                 "Icon=kelvoran" "Terminal=false" "MimeType=application/x-kelvoran;")
        string(FIND "${entry}" "\n${line}\n" at)
        if(at EQUAL -1)
            fail("kelvoran.desktop lacks the line ${line}")
        endif()
    endforeach()
    find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
    if(DESKTOP_FILE_VALIDATE)
        execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${desktop}
            RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
        if(NOT result EQUAL 0 OR output MATCHES "error|warning")
            fail("desktop-file-validate: ${output}")
        endif()
    else()
        message(STATUS "desktop-file-validate not found; entry checked by its lines only")
    endif()
endif()

# Icons: a 32x32 PNG and a scalable picture in the hicolor theme.
set(png ${root}/share/icons/hicolor/32x32/apps/kelvoran.png)
expect_file(share/icons/hicolor/32x32/apps/kelvoran.png)
if(EXISTS ${png})
    file(READ ${png} head LIMIT 24 HEX)
    # Signature, IHDR length and type, then width and height as 32-bit big-endian numbers.
    if(NOT head STREQUAL "89504e470d0a1a0a0000000d494844520000002000000020")
        fail("kelvoran.png is not a 32x32 PNG: ${head}")
    endif()
endif()
set(svg ${root}/share/icons/hicolor/scalable/apps/kelvoran.svg)
expect_file(share/icons/hicolor/scalable/apps/kelvoran.svg)

# With GLib's gio at hand, asks the staged database what a document is: by its name, and by
# its header alone for a file without the extension, with either line end.
function(check_content_type)
    find_program(GIO gio)
    if(NOT GIO)
        return()
    endif()
    file(WRITE ${WORK_DIR}/crlf-document "Kelvoran\r\nFirstPoint , LastPoint\r\n")
    file(WRITE ${WORK_DIR}/lf-document "Kelvoran\nFirstPoint , LastPoint\n")
    file(GLOB some_example ${root}/share/kelvoran/examples/*.kvr)
    list(GET some_example 0 some_example)
    foreach(file ${WORK_DIR}/crlf-document ${WORK_DIR}/lf-document ${some_example})
        execute_process(COMMAND ${CMAKE_COMMAND} -E env GIO_USE_VFS=local
            XDG_DATA_DIRS=${root}/share XDG_DATA_HOME=${WORK_DIR}/none
            XDG_CACHE_HOME=${WORK_DIR}/cache
            ${GIO} info -a standard::content-type ${file}
            OUTPUT_VARIABLE output ERROR_VARIABLE output)
        if(NOT output MATCHES "content-type: application/x-kelvoran")
            list(APPEND failures "${file} is not seen as a document: ${output}")
        endif()
    endforeach()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

# Document type.
set(mime ${root}/share/mime/packages/kelvoran-mime.xml)
expect_file(share/mime/packages/kelvoran-mime.xml)
if(EXISTS ${mime})
    file(READ ${mime} text)
    foreach(piece [[type="application/x-kelvoran"]] [[pattern="*.kvr"]]
                  [[value="Kelvoran\r\n"]] [[value="Kelvoran\n"]])
        string(FIND "${text}" "${piece}" at)
        if(at EQUAL -1)
            fail("kelvoran-mime.xml lacks ${piece}")
        endif()
    endforeach()
    find_program(UPDATE_MIME_DATABASE update-mime-database)
    if(UPDATE_MIME_DATABASE)
        # Builds the database inside the staged share/mime only; it rejects a malformed
        # package file.
        execute_process(COMMAND ${UPDATE_MIME_DATABASE} ${root}/share/mime
            RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
        if(NOT result EQUAL 0 OR output MATCHES "rror|arning|nknown")
            fail("update-mime-database: ${output}")
        elseif(NOT EXISTS ${root}/share/mime/application/x-kelvoran.xml)
            fail("update-mime-database made no entry for application/x-kelvoran")
        else()
            check_content_type()
        endif()
    endif()
endif()
find_program(XMLLINT xmllint)
foreach(xml ${mime} ${svg})
    if(XMLLINT AND EXISTS ${xml})
        execute_process(COMMAND ${XMLLINT} --noout ${xml}
            RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
        if(NOT result EQUAL 0)
            fail("xmllint ${xml}: ${output}")
        endif()
    endif()
endforeach()

# Example documents, each starting with the header line.
file(GLOB examples ${root}/share/kelvoran/examples/*.kvr)
list(LENGTH examples count)
if(count LESS 8)
    fail("only ${count} example documents installed")
endif()
foreach(example ${examples})
    file(READ ${example} head LIMIT 10 HEX)
    if(NOT head STREQUAL "4b656c766f72616e0d0a") # "Kelvoran" CR LF
        fail("${example} does not start with the header line")
    endif()
endforeach()

if(failures)
    list(JOIN failures "\n  " report)
    message(FATAL_ERROR "install layout:\n  ${report}")
endif()
message(STATUS "install layout as expected in ${root}")
