# Tests of the controls (buttons, scroll bar, texts, counters, bars, text box, list viewer,
# loading window) and the screenshot of a screen built from them.
#
# They run in a work folder of their own: its Source/ links the generated Graphics and Sounds of
# the run folder and takes the fixture files the tests write, and it receives the ErrorLog.txt.
set(toolkit_work ${CMAKE_CURRENT_BINARY_DIR}/toolkit-work)
file(MAKE_DIRECTORY ${toolkit_work}/Source)
foreach(folder Graphics Sounds)
  file(CREATE_LINK ${CROW_RUN_DIR}/Source/${folder} ${toolkit_work}/Source/${folder} SYMBOLIC)
endforeach()

set(toolkit_env CROW_NO_MESSAGE_BOX=1 ALSOFT_DRIVERS=null)

# crow_test_support first: SDL2 must come before DevIL in the link line.
crow_gtest(ui_toolkit_tests
  SOURCES ToolkitFixture.cpp ButtonTest.cpp ScrollBarTest.cpp TextTest.cpp NumbersTest.cpp
          StatusBarTest.cpp TextboxTest.cpp ListViewerTest.cpp LoadingWindowTest.cpp
          QuickClickTest.cpp
  LIBS crow_test_support crow_ui crow_engine crow_app
  WORKDIR ${toolkit_work}
  ENV ${toolkit_env})

# Builds a screen of controls, drives it with window messages, renders it and writes
# ui-toolkit-screenshot.png into the build folder.
crow_gtest(ui_toolkit_screenshot
  SOURCES ToolkitFixture.cpp ToolkitScreenshotTest.cpp
  LIBS crow_test_support crow_ui crow_engine crow_app
  WORKDIR ${toolkit_work}
  ENV ${toolkit_env} CROW_SCREENSHOT=${CMAKE_BINARY_DIR}/ui-toolkit-screenshot.png)

if(TARGET assets)
  add_dependencies(ui_toolkit_tests assets)
  add_dependencies(ui_toolkit_screenshot assets)
endif()
