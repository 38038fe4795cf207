# One library per folder; the sources are whatever .cpp files the folder holds, so adding a file
# needs no edit here. A folder without sources yet is an interface library.
function(exam_module name)
  cmake_parse_arguments(M "" "DIR" "DEPS" ${ARGN})
  if(NOT M_DIR)
    set(M_DIR ${name})
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${M_DIR}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${M_DIR}/*.h)
  if(srcs)
    add_library(${name} STATIC ${srcs} ${hdrs})
    target_link_libraries(${name} PUBLIC ${M_DEPS})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_options(${name} PRIVATE -Wall -Wextra)
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${M_DEPS})
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
  endif()
endfunction()

# One test program per folder of tests/, linked with the shared harness.
function(exam_tests folder)
  cmake_parse_arguments(T "" "SUPPORT" "DEPS" ${ARGN})
  if(NOT T_SUPPORT)
    set(T_SUPPORT test_support)  # the whole harness: windows, dialogs, installation folders
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  string(REPLACE "/" "_" tname "test_${folder}")
  add_executable(${tname} ${srcs})
  target_link_libraries(${tname} PRIVATE ${T_SUPPORT} ${T_DEPS})
  target_compile_options(${tname} PRIVATE -Wall -Wextra)
  gtest_discover_tests(${tname}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120
    DISCOVERY_TIMEOUT 60)
endfunction()
