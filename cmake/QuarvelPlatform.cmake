# quarvel_platform_sources(<target> <name>...): the half of each platform pair that this build is
# for, <name>_win32.cpp on Windows and <name>_posix.cpp elsewhere, as sources of the target.
function(quarvel_platform_sources target)
  if(WIN32)
    set(platform win32)
  else()
    set(platform posix)
  endif()
  foreach(name IN LISTS ARGN)
    target_sources(${target} PRIVATE ${name}_${platform}.cpp)
  endforeach()
endfunction()
