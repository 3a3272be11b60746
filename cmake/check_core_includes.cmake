# Fails when a file of the core library includes a widget or GUI header, or a header of the UI layer.
# Called with -DSOURCES="a;b;c".
set(bad "")
foreach(src IN LISTS SOURCES)
  file(STRINGS "${src}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "<Qt(Widgets|Gui)/" OR line MATCHES "<Q(Widget|Dialog|Application|GuiApplication|Color|Font|Icon|Pixmap|Image|Painter|Screen|Action|DesktopServices)>"
       OR line MATCHES "\"app/main_window\\.h\"")
      list(APPEND bad "${src}: ${line}")
    endif()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n" text)
  message(FATAL_ERROR "The core library must not reach up into the widgets:\n${text}")
endif()
message(STATUS "core includes: OK")
