# Run by `cmake --install`: writes the menu entry and the service's systemd unit with the full
# paths of the installed programs and installs them (so they are listed in install_manifest.txt).
foreach(dir crow_bin_dir crow_doc_dir crow_applications_dir)
  cmake_path(ABSOLUTE_PATH ${dir} BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)
endforeach()

set(CROW_LAUNCHER "${crow_bin_dir}/crow-of-tarnvik")
configure_file("${crow_source_dir}/crow-of-tarnvik.desktop.in"
  "${crow_staging_dir}/crow-of-tarnvik.desktop" @ONLY)
file(INSTALL "${crow_staging_dir}/crow-of-tarnvik.desktop"
  DESTINATION "${crow_applications_dir}")

file(READ "${crow_unit_source}" unit)
string(REPLACE "/usr/local/bin/crow-highscore-server" "${crow_bin_dir}/crow-highscore-server"
  unit "${unit}")
string(REPLACE "/usr/local/share/doc/crow-of-tarnvik" "${crow_doc_dir}" unit "${unit}")
file(WRITE "${crow_staging_dir}/crow-highscore.service" "${unit}")
file(INSTALL "${crow_staging_dir}/crow-highscore.service"
  DESTINATION "${CMAKE_INSTALL_PREFIX}/lib/systemd/system")
