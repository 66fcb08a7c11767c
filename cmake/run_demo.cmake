# Runs each program on its example deck and shows the whole transcript: the
# name typed at the prompt, then everything the program prints.
# Invoked by the demo target with BIN_DIR set, from the source directory.

function(run_program program deck)
    if(NOT EXISTS ${BIN_DIR}/${program})
        return()
    endif()
    message("")
    message("\$ ${program}    (typing the deck name ${deck})")
    set(name_file ${BIN_DIR}/demo-name.txt)
    file(WRITE ${name_file} "${deck}\n")
    execute_process(COMMAND ${BIN_DIR}/${program}
                    INPUT_FILE ${name_file}
                    RESULT_VARIABLE status)
    message("(exit status ${status})")
endfunction()

run_program(propagate examples/leo.deck)
