# The fuzz targets, shared by the libFuzzer build (fuzz/CMakeLists.txt) and the replay tests of
# the normal build (tests/fuzz/CMakeLists.txt). Each entry: name|source|libraries (comma-separated).
set(QVR_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
set(QVR_FUZZ_TARGETS
  "record_file|RecordFileFuzz.cpp|qvr_content"
  "record_file_set|RecordFileSetFuzz.cpp|qvr_content"
  "chapter_tree|ChapterTreeFuzz.cpp|qvr_navigation"
  "text_view|TextViewFuzz.cpp|qvr_textengine"
  "annotations|AnnotationsFuzz.cpp|qvr_textengine"
  "outline|OutlineFuzz.cpp|qvr_bookc"
  "profile|ProfileFuzz.cpp|qvr_platform"
  "bookmarks|BookmarksFuzz.cpp|qvr_personal"
  "user_data|UserDataFuzz.cpp|qvr_personal"
  "qvrdat|QvrdatFuzz.cpp|qvr_qvrdat"
  "search|SearchFuzz.cpp|qvr_search_reference")

# Splits one entry into the caller's variables.
macro(qvr_fuzz_entry entry name source libraries)
  string(REPLACE "|" ";" _qvr_fuzz_parts "${entry}")
  list(GET _qvr_fuzz_parts 0 ${name})
  list(GET _qvr_fuzz_parts 1 ${source})
  list(GET _qvr_fuzz_parts 2 _qvr_fuzz_libraries)
  string(REPLACE "," ";" ${libraries} "${_qvr_fuzz_libraries}")
endmacro()

# The fakes the targets run on, without GoogleTest.
function(qvr_fuzz_support)
  add_library(qvr_fuzz_support STATIC
    ${QVR_FUZZ_DIR}/FuzzCheck.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/FakeSurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/FaultyFiles.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/TempFolder.cpp)
  target_include_directories(qvr_fuzz_support PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(qvr_fuzz_support PRIVATE ${QVR_WARNINGS})
  target_link_libraries(qvr_fuzz_support PUBLIC qvr_platform)
endfunction()
