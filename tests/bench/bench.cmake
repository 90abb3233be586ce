# The benchmark's own test, in the bench preset's tree (included by
# bench/CMakeLists.txt): its yardstick writes quillora's bytes.
add_test(NAME bench_reference
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/bench/bench_reference.sh ${PROJECT_SOURCE_DIR}
                 $<TARGET_FILE:quillora> $<TARGET_FILE:reference> $<TARGET_FILE:reference_static>)
