# Writes one source that registers every res/TYPE-ID.png of a library as its compiled-in
# resource of that type and id, and adds it to the library. The module is the target's
# name unless MODULE names another. A static library's lone initialiser would be dropped
# by the linker: with REGISTER_FUNCTION the source defines that function instead, which
# registers the pictures at its first call.
function(tavora_gui_resources target folder)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "MODULE;REGISTER_FUNCTION" "")
    set(module "${target}")
    if(arg_MODULE)
        set(module "${arg_MODULE}")
    endif()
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
        string(APPEND body "    KSBlob::RegisterResource(QStringLiteral(\"${module}\"), "
                           "QStringLiteral(\"${type}\"), ${id}, kPicture${index}, "
                           "uint32_t(sizeof kPicture${index}));\n")
        math(EXPR index "${index} + 1")
    endforeach()
    if(arg_REGISTER_FUNCTION)
        set(registration "void ${arg_REGISTER_FUNCTION}() {
    static const bool registered = [] {
${body}        return true;
    }();
    (void)registered;
}")
        set(namespace_end "} // namespace\n\n${registration}\n")
        set(registration "")
    else()
        set(registration "[[maybe_unused]] const bool g_registered = [] {
${body}    return true;
}();
")
        set(namespace_end "} // namespace\n")
    endif()
    set(source "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT
"// Generated from the pictures of ${folder}.
#include \"KSBlob.h\"

namespace {

${arrays}
${registration}
${namespace_end}" @ONLY)
    target_sources(${target} PRIVATE "${source}")
endfunction()
