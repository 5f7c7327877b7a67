# The UI element tree, images and the cursor. Needs a display (Xvfb) for the sprites.
set(ui_base_run_dir ${CMAKE_CURRENT_BINARY_DIR}/base_run)
file(MAKE_DIRECTORY ${ui_base_run_dir})

crow_gtest(ui_base_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/UIBaseTest.cpp
  LIBS crow_test_support crow_ui crow_engine crow_app
  WORKDIR ${ui_base_run_dir}
  TIMEOUT 60
  LABELS gl)
