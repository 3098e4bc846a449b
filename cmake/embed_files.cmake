# Files built into the programs: each file's bytes become an array of a generated .cpp, and a
# function of the given name returns them as a std::string_view, so that nothing is read at run
# time. The functions are declared in a header of the source tree that the .cpp includes.
#
# vdx_embed_files(TARGET HEADER NAMESPACE [FILE FUNCTION]...): adds the .cpp to TARGET.
# Run as a script (cmake -P), it writes the .cpp: -DOUTPUT, -DHEADER, -DNAMESPACE and -DPAIRS
# ("file|function|file|function...").
if(CMAKE_SCRIPT_MODE_FILE)
  set(text "// Made by cmake/embed_files.cmake from the files named below: do not edit.\n")
  string(APPEND text "#include \"${HEADER}\"\n\nnamespace ${NAMESPACE} {\n")
  string(REPLACE "|" ";" pairs "${PAIRS}")
  while(pairs)
    list(POP_FRONT pairs file function)
    file(READ ${file} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){32})" "\\1\n  " bytes "${bytes}")
    # A last 0 that the view leaves out: no array is empty.
    string(APPEND text "\n// ${file}\nstd::string_view ${function}() {\n"
      "  static constexpr unsigned char kBytes[] = {\n  ${bytes}0};\n"
      "  return {reinterpret_cast<const char*>(kBytes), sizeof kBytes - 1};\n}\n")
  endwhile()
  string(APPEND text "\n}  // namespace ${NAMESPACE}\n")
  file(WRITE ${OUTPUT}.tmp "${text}")
  configure_file(${OUTPUT}.tmp ${OUTPUT} COPYONLY)  # touched only when it changes
  file(REMOVE ${OUTPUT}.tmp)
  return()
endif()

set(VDX_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(vdx_embed_files target header namespace)
  set(pairs "")
  set(separator "")
  set(files)
  set(args ${ARGN})
  while(args)
    list(POP_FRONT args file function)
    get_filename_component(file ${file} ABSOLUTE)
    string(APPEND pairs "${separator}${file}|${function}")
    set(separator "|")
    list(APPEND files ${file})
  endwhile()
  string(MAKE_C_IDENTIFIER ${header} stem)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${stem}.embedded.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DHEADER=${header} -DNAMESPACE=${namespace}
      "-DPAIRS=${pairs}" -P ${VDX_EMBED_SCRIPT}
    DEPENDS ${files} ${VDX_EMBED_SCRIPT}
    COMMENT "Embedding ${header}'s files" VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
