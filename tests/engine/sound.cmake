# Sound and fonts. The sound tests open a real OpenAL Soft device whose output they write to a
# WAV file of their own (no sound card needed); the font tests need a display (Xvfb).

# The tests link the whole core: the application shell's start-up objects refer to every
# subsystem, and a test's link may pull them in for a shared library symbol.
# The fixtures are encoded with libvorbisenc, which needs the codec libraries themselves.
pkg_check_modules(CROW_VORBIS_CODEC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)

crow_gtest(engine_sound_tests
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/SoundManagerTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/SoundFixtures.cpp
  LIBS crow_test_support crow_core PkgConfig::CROW_VORBIS_CODEC
  TIMEOUT 120)

# A process of its own: OpenAL Soft reads its configuration once per process.
crow_gtest(engine_sound_nodevice_tests
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/SoundNoDeviceTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/SoundFixtures.cpp
  LIBS crow_test_support crow_core PkgConfig::CROW_VORBIS_CODEC
  TIMEOUT 60)

set(font_run_dir ${CMAKE_CURRENT_BINARY_DIR}/font_run)
file(MAKE_DIRECTORY ${font_run_dir})
crow_gtest(engine_font_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/FontManagerTest.cpp
  LIBS crow_test_support crow_core
  WORKDIR ${font_run_dir}
  ENV CROW_NO_MESSAGE_BOX=1
  TIMEOUT 60
  LABELS gl)

# The generated data folder: every sound decodes, the font's metrics fit its texture.
if(TARGET assets)
  crow_gtest(engine_sound_font_data_tests
    SOURCES
      ${CMAKE_CURRENT_SOURCE_DIR}/SoundGameDataTest.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/FontGameDataTest.cpp
    LIBS crow_test_support crow_core
    WORKDIR ${CROW_RUN_DIR}
    ENV CROW_NO_MESSAGE_BOX=1 ALSOFT_DRIVERS=null
    TIMEOUT 60
    LABELS gl)
  add_dependencies(engine_sound_font_data_tests assets)
  target_compile_definitions(engine_sound_font_data_tests PRIVATE
    CROW_TEST_LOG="${CMAKE_CURRENT_BINARY_DIR}/sound_font_data_log.txt")
endif()
