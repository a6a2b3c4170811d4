# Every library comes from a Debian package that scripts/setup installs.
find_package(Threads REQUIRED)
find_package(pugixml REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(tomlplusplus REQUIRED)
find_package(CLI11 REQUIRED)
find_package(spdlog REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(Bullet REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)  # the game's clips are Ogg Vorbis

add_library(gw_core_deps INTERFACE)
target_include_directories(gw_core_deps SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(gw_core_deps INTERFACE
  pugixml::pugixml nlohmann_json::nlohmann_json tomlplusplus::tomlplusplus
  spdlog::spdlog fmt::fmt glm::glm ${BULLET_LIBRARIES} CURL::libcurl PkgConfig::VORBISFILE Threads::Threads)
