# The libraries each fuzz target links, shared by the fuzzing build (fuzz/) and the
# corpus replay of the ordinary build (fuzz/replay/). A target not listed here fails
# the configuration, so a new fuzz_*.cpp gets its entry. Targets that include
# fuzz_exercise.h also link expat, which checks that the MathML the engine writes is
# well-formed.
set(QB_FUZZ_LIBS_fuzz_algebra_parser qb_notation_parser)
set(QB_FUZZ_LIBS_fuzz_content_mathml qb_mathml)
set(QB_FUZZ_LIBS_fuzz_presentation_mathml qb_mathml)
set(QB_FUZZ_LIBS_fuzz_expression_builder qb_codegen EXPAT::EXPAT)
set(QB_FUZZ_LIBS_fuzz_expression_reader qb_codegen EXPAT::EXPAT)
set(QB_FUZZ_LIBS_fuzz_text_readers qb_codegen EXPAT::EXPAT)
set(QB_FUZZ_LIBS_fuzz_document_reader qb_doc_file)
set(QB_FUZZ_LIBS_fuzz_document_read_only qb_doc_file)
set(QB_FUZZ_LIBS_fuzz_clipboard_paste qb_doc_file)
set(QB_FUZZ_LIBS_fuzz_gallery_answer qb_repository_model)
set(QB_FUZZ_LIBS_fuzz_workbook_reader qb_doc_file)

# The libraries of the fuzz target named stem, into out.
function(qb_fuzz_target_libraries stem out)
  if(NOT DEFINED QB_FUZZ_LIBS_${stem})
    message(FATAL_ERROR "fuzz/fuzz_targets.cmake names no libraries for ${stem}")
  endif()
  set(${out} ${QB_FUZZ_LIBS_${stem}} PARENT_SCOPE)
endfunction()
