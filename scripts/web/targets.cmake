# The libraries of the browser build, under the target names the native build gets from its
# packages: Bullet, SDL2, FreeType and zlib as built by scripts/web/deps.sh, the header-only libraries from their
# Debian packages (through a folder of links to them alone, so the host's C library headers stay out),
# and the GL loader's place taken by the browser's OpenGL ES 3.0.
set(SCENTSTACK_WEB_DEPS "${CMAKE_BINARY_DIR}/../deps/prefix" CACHE PATH "Where scripts/web/deps.sh installed Bullet and SDL2")
get_filename_component(web_deps "${SCENTSTACK_WEB_DEPS}" ABSOLUTE)
foreach(lib BulletCollision LinearMath SDL2 freetype z)
  if(NOT EXISTS "${web_deps}/lib/lib${lib}.a")
    message(FATAL_ERROR "${web_deps}/lib/lib${lib}.a is missing: run scripts/web/deps.sh (make web does)")
  endif()
endforeach()

set(web_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${web_headers}")
foreach(dir nlohmann glm CLI)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: install the packages of scripts/packages.txt and scripts/packages-dev.txt (make deps-dev)")
  endif()
  if(NOT EXISTS "${web_headers}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${web_headers}/${dir}" SYMBOLIC)
  endif()
endforeach()

foreach(name nlohmann_json::nlohmann_json glm::glm CLI11::CLI11)
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_headers}")
endforeach()

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
set_target_properties(PkgConfig::BULLET PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${web_deps}/include/bullet"
  INTERFACE_LINK_LIBRARIES "${web_deps}/lib/libBulletCollision.a;${web_deps}/lib/libLinearMath.a")

add_library(SDL2::SDL2 INTERFACE IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${web_deps}/include/SDL2;${web_deps}/include"
  INTERFACE_LINK_LIBRARIES "${web_deps}/lib/libSDL2.a")

# The browser has OpenGL ES 3.0 built in: the GL loader has nothing to link.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)

add_library(PkgConfig::FREETYPE INTERFACE IMPORTED)
set_target_properties(PkgConfig::FREETYPE PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${web_deps}/include/freetype2"
  INTERFACE_LINK_LIBRARIES "${web_deps}/lib/libfreetype.a")
add_library(ZLIB::ZLIB INTERFACE IMPORTED)
set_target_properties(ZLIB::ZLIB PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${web_deps}/include"
  INTERFACE_LINK_LIBRARIES "${web_deps}/lib/libz.a")
