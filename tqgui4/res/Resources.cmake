# Writes one source that registers every res/TYPE-ID.png of a library as its compiled-in
# resource of that type and id, and adds it to the library.
function(tavora_gui_resources target folder)
    file(GLOB pictures CONFIGURE_DEPENDS "${folder}/*.png")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${pictures})
    set(body "")
    set(arrays "")
    set(index 0)
    foreach(picture IN LISTS pictures)
        get_filename_component(stem "${picture}" NAME_WE)
        string(REPLACE "-" ";" parts "${stem}")
        list(GET parts 0 type)
        list(GET parts 1 id)
        file(READ "${picture}" hex HEX)
        string(REGEX REPLACE "(..)" "0x\\1," bytes "${hex}")
        string(APPEND arrays "const unsigned char kPicture${index}[] = {${bytes}};\n")
        string(APPEND body "    KSBlob::RegisterResource(QStringLiteral(\"${target}\"), "
                           "QStringLiteral(\"${type}\"), ${id}, kPicture${index}, "
                           "uint32_t(sizeof kPicture${index}));\n")
        math(EXPR index "${index} + 1")
    endforeach()
    set(source "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT
"// Generated from the pictures of ${folder}.
#include \"KSBlob.h\"

namespace {

${arrays}
[[maybe_unused]] const bool g_registered = [] {
${body}    return true;
}();

} // namespace
" @ONLY)
    target_sources(${target} PRIVATE "${source}")
endfunction()
