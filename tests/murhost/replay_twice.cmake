# Replays each script twice into separate files and requires the same bytes:
# a replay depends on nothing but its script.
#   -DMURHOST=<murhost> -DWORK=<scratch dir> "-DSCRIPTS=a.srp;b.srp"
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(script IN LISTS SCRIPTS)
  get_filename_component(name ${script} NAME_WE)
  foreach(run 1 2)
    execute_process(COMMAND ${MURHOST} replay ${script} ${WORK}/${name}-${run}.png
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "replay of ${script} failed (${rc}): ${err}")
    endif()
  endforeach()
  file(SIZE ${WORK}/${name}-1.png size)
  file(READ ${WORK}/${name}-1.png signature LIMIT 8 HEX)
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR size LESS 1000)
    message(FATAL_ERROR "${name}-1.png is not a picture (${size} bytes, starts ${signature})")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${name}-1.png ${WORK}/${name}-2.png
                  RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "two replays of ${script} gave different pictures")
  endif()
  message(STATUS "${name}: two replays, ${size} identical bytes")
endforeach()
