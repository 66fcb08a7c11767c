# Runs each program on its example deck and shows the whole transcript: the
# name typed at the prompt, then everything the program prints. The elements
# that rv2elem prints are then carried into an elem2rv deck, as a user
# would, to show the hand-over from one program to the next.
# Invoked by the demo target with BIN_DIR set, from the source directory.
# Everything goes to standard output, so that
# cmake --workflow --preset demo > demo.txt keeps the whole transcript.

# Writes text and a line end on standard output (message() would write on
# standard error).
function(show text)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${text}\n")
endfunction()

# Runs program with deck's name typed at its prompt; what it writes on
# standard output and standard error is shown in the order it wrote it, as
# a terminal shows it, and also left in the variable named by
# output_variable.
function(run_program program deck output_variable)
    show("")
    if(deck)
        show("\$ ${program}    (typing the deck name ${deck})")
    else()
        show("\$ ${program}")
    endif()
    set(name_file ${BIN_DIR}/demo-name.txt)
    file(WRITE ${name_file} "${deck}\n")
    execute_process(COMMAND ${BIN_DIR}/${program}
                    INPUT_FILE ${name_file}
                    OUTPUT_VARIABLE output
                    ERROR_VARIABLE output
                    RESULT_VARIABLE status)
    show("${output}(exit status ${status})")
    set(${output_variable} "${output}" PARENT_SCOPE)
endfunction()

run_program(propagate examples/leo.deck ignored)

run_program(rv2elem examples/rv2elem-general.deck elements_run)
# The two element lines and mu, carried into an elem2rv deck.
string(REGEX MATCH "Output elements \\(a,e,i,lan,w,m\\):\n([^\n]*\n[^\n]*\n)" ignored "${elements_run}")
set(element_lines "${CMAKE_MATCH_1}")
string(REGEX MATCH "Input mu: ([^\n]*)\n" ignored "${elements_run}")
set(mu_line "${CMAKE_MATCH_1}")
file(RELATIVE_PATH handover_deck ${CMAKE_SOURCE_DIR} ${BIN_DIR}/demo-handover.deck)
file(WRITE ${BIN_DIR}/demo-handover.deck "${element_lines}${mu_line}\n")
show("")
show("The element lines and mu above, written into ${handover_deck}:")
file(READ ${BIN_DIR}/demo-handover.deck handover_text)
string(REGEX REPLACE "\n$" "" handover_text "${handover_text}")
show("${handover_text}")
run_program(elem2rv ${handover_deck} ignored)

run_program(anomaly "" ignored)
