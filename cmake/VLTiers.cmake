# The tiers of the library targets: the one table of them.
#
# A library target may link a target of a lower tier, or one of its own tier
# within its own folder tree (src/<top>/...). Tiers count up from the platform
# layer; a folder named "ui" is the ui tier wherever it sits (src/settings/ui),
# a subfolder with a row of its own takes that tier (src/output/dialogs), any
# other subfolder its nearest parent's (src/tools/<family>, src/app/document). Folders marked "apart" hold programs of their own: their
# targets link only their own folder tree, and nothing outside it links them.
#
#   folder         tier
set(VL_TIER_TABLE
    platform       0
    geometry       1
    settings       1
    model          2
    sizes          3
    output         3
    output/dialogs 5
    exchange       3
    digitize       3
    template       3
    legacy         3
    legacy/convert 4
    widgets        4
    tooldialogs    5
    tools          6
    ui             7
    app            8
    plotqueue      apart
    automarker     apart)

# vl_tier_of_folder(<out> <folder>): the tier of a folder given relative to src/,
# or "" when the table has no row for it.
function(vl_tier_of_folder out folder)
  set(tier "")
  if(folder MATCHES "(^|/)ui$")
    set(keys ui)
  else()
    # The folder's own row first, then its parents' rows outwards.
    set(keys "")
    set(key "${folder}")
    while(NOT key STREQUAL "")
      list(APPEND keys "${key}")
      if(key MATCHES "/")
        string(REGEX REPLACE "/[^/]*$" "" key "${key}")
      else()
        set(key "")
      endif()
    endwhile()
  endif()
  foreach(key IN LISTS keys)
    list(FIND VL_TIER_TABLE "${key}" at)
    if(at GREATER_EQUAL 0)
      math(EXPR at "${at} + 1")
      list(GET VL_TIER_TABLE ${at} tier)
      break()
    endif()
  endforeach()
  set(${out} "${tier}" PARENT_SCOPE)
endfunction()
