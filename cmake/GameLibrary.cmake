# game_library(name [deps...]): the code of every .cpp under the folder of that name.
# Normally a static library per folder, linking only `deps` (the folder below it), so a call into a
# higher folder does not link. With GAME_SHARED the folders are views of one shared
# library, `gamecode`, made by game_libraries_done(): every program then links the code once
# instead of carrying its own copy, which keeps the sanitizer build small on disk.
# Every library is built after scripts/check-layers passes: an #include that reaches a higher
# folder fails the build there, with its file and line.
function(game_library name)
  if(NOT TARGET check-layers)
    add_custom_target(check-layers COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-layers
                      COMMENT "Checking that no include reaches a higher layer" VERBATIM)
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${name}/*.cpp)
  # GAME_EXCLUDE_<name>: a pattern of sources built apart (a module loaded at run time).
  if(GAME_EXCLUDE_${name})
    list(FILTER srcs EXCLUDE REGEX "${GAME_EXCLUDE_${name}}")
  endif()
  if(GAME_SHARED)
    set_property(GLOBAL APPEND PROPERTY GAME_CODE_SOURCES ${srcs})
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE gamecode)
  elseif(srcs)
    add_library(${name} STATIC ${srcs})
    add_dependencies(${name} check-layers)
    set_property(TARGET ${name} PROPERTY GAME_LAYER ON)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# game_library_uses(name libs...): outside libraries and definitions a folder's code needs.
function(game_library_uses name)
  if(GAME_SHARED)
    set_property(GLOBAL APPEND PROPERTY GAME_CODE_USES ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

function(game_library_definitions name)
  if(GAME_SHARED)
    set_property(GLOBAL APPEND PROPERTY GAME_CODE_DEFINITIONS ${ARGN})
  else()
    target_compile_definitions(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# game_libraries_done(): with GAME_SHARED, makes `gamecode`; otherwise links each static library whole
# into a program of its own (link-check-<name>) beside only the libraries below it, so any of its
# objects that calls into a higher layer fails the build, used or not.
function(game_libraries_done)
  if(NOT GAME_SHARED)
    get_property(targets DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      get_target_property(layer ${target} GAME_LAYER)
      if(type STREQUAL "STATIC_LIBRARY" AND layer)
        add_executable(link-check-${target} ${PROJECT_SOURCE_DIR}/cmake/link_check.cpp)
        target_link_libraries(link-check-${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
      endif()
    endforeach()
  endif()
  if(GAME_SHARED)
    get_property(srcs GLOBAL PROPERTY GAME_CODE_SOURCES)
    get_property(uses GLOBAL PROPERTY GAME_CODE_USES)
    get_property(defs GLOBAL PROPERTY GAME_CODE_DEFINITIONS)
    add_library(gamecode SHARED ${srcs})
    add_dependencies(gamecode check-layers)
    target_include_directories(gamecode PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(gamecode PUBLIC ${uses})
    target_compile_definitions(gamecode PUBLIC ${defs})
  endif()
endfunction()

# game_tests(folder libs...): one GoogleTest program per test folder, linking the library of its layer
# (and so only those below it); each test case is its own CTest entry. Each finds the content, the
# packed data and the game by the paths compiled in here (or the environment), also when run by hand.
function(game_tests folder)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(srcs)
    add_executable(test_${folder} ${srcs} ${CMAKE_CURRENT_SOURCE_DIR}/common/test_main.cpp)
    target_link_libraries(test_${folder} PRIVATE ${ARGN} GTest::gtest GTest::gmock)
    target_include_directories(test_${folder} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_definitions(test_${folder} PRIVATE GAME_TEST_CONTENT="${PROJECT_SOURCE_DIR}/content"
                               GAME_TEST_DATA="${CMAKE_BINARY_DIR}/app/data" GAME_TEST_BINARY="$<TARGET_FILE:game>")
    add_dependencies(test_${folder} game)
    # The cases are listed by running the program once after it is linked; a sanitizer build starts slowly.
    # Parameterised cases are named by their index: some parameters print as long JSON or as bytes.
    gtest_discover_tests(test_${folder} EXTRA_ARGS --gtest_brief=1 TEST_PREFIX "${folder}/" NO_PRETTY_VALUES
                         DISCOVERY_TIMEOUT 120)
  endif()
endfunction()
