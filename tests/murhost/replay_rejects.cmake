# Scripts the replay cannot read: each must fail, name its line on stderr
# and leave no picture behind, whether the parser or the painting finds the
# fault.
#   -DMURHOST=<murhost> -DWORK=<scratch dir>
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(header "1554\nDescription\n1\n \nRandomSeed\n3\n")
set(stroke "DrawStart\n100\n100\n-1\nSmoothPlot2\n150\n120\n1\n0\n0\nDrawStop\n1\n")
# name | script | what stderr must hold
set(cases
  "unknown-token|${header}SetColor\n1\n2\n3\nSetColour\n1\n2\n3\n|:11: unknown token \"SetColour\""
  "malformed-number|${header}${stroke}Dab\n10\n2O\n1\n|:21: Dab: \"2O\" is not a number"
  "crlf-malformed|${header}Line2\r\n1\r\n2\r\n3\r\nfour\r\n|:11: Line2: \"four\" is not a number"
  "not-a-script|SelectBrush\n1\n0\n0\n|:1: not a paint script"
  "tool-out-of-range|${header}${stroke}SelectBrush\n99\n0\n0\n${stroke}|:19: SelectBrush: tool 99"
  "coordinate-too-far|${header}Line2\n0\n0\n1e300\n0\n|:7: Line2: coordinate"
)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 text)
  list(GET parts 2 expected)
  file(WRITE ${WORK}/${name}.srp "${text}")
  execute_process(COMMAND ${MURHOST} replay ${WORK}/${name}.srp ${WORK}/${name}.png
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${name}: the replay succeeded")
  endif()
  if(EXISTS ${WORK}/${name}.png)
    message(FATAL_ERROR "${name}: a picture was written")
  endif()
  string(FIND "${err}" "${name}.srp${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: stderr lacks \"${expected}\": ${err}")
  endif()
endforeach()
