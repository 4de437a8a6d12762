# Fails if an object compiled for AVX or AVX2 defines a function the rest of
# the engine could link to other than its own entry points: an inline
# function shared with other files and emitted there would carry the wider
# instructions into them, and the linker may keep that copy for everyone.
#   blend_batch_avx:       only the 8-lane instantiations (mangled with Dv8_)
#   dab_normal_rows_avx2:  only the four-pixel row kernel
function(check_object pattern allowed)
  set(object "")
  foreach(o ${OBJECTS})
    if(o MATCHES "${pattern}")
      set(object ${o})
    endif()
  endforeach()
  if(NOT object)
    message(FATAL_ERROR "no object ${pattern} among ${OBJECTS}")
  endif()
  execute_process(COMMAND nm --defined-only ${object} OUTPUT_VARIABLE nm_out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm failed on ${object}")
  endif()
  string(REGEX MATCHALL "[^\n]* [TWV] [^\n]*" linkable "${nm_out}")
  set(n 0)
  foreach(line ${linkable})
    math(EXPR n "${n} + 1")
    if(NOT line MATCHES "${allowed}")
      message(SEND_ERROR "shared symbol in ${pattern}: ${line}")
    endif()
  endforeach()
  message(STATUS "${pattern}: ${n} linkable symbols, all its own")
endfunction()

check_object("blend_batch_avx" "Dv8_")
check_object("dab_normal_rows_avx2" "paintNormalRowAvx2")
