# Builds one language's help file from its HTML pages (cmake -P, run by the
# build). Variables:
#   SOURCE    resources/help            LANGUAGE  ENU, DEU ...
#   LANGUAGE_ID  "0x409 English (United States)"   TITLE  the help file's title
#   STAGE     a scratch folder          CHM       the help file to write
#   PAGES     the folder that receives the HTML pages and contexts.txt
#   CHMCMD, CHMLS  the compiler and lister of fp-utils
#   CONTEXT_TARGETS  zel_chm_context_targets (see ChmContextTargets.cpp)
cmake_minimum_required(VERSION 3.25)

set(pages_source ${SOURCE}/${LANGUAGE})
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})

# The pages in the order of the table of contents: the contents page, then
# one page per help context.
set(toc_pages index.html)
set(map_lines)
set(alias_lines)
file(STRINGS ${SOURCE}/contexts.txt context_lines REGEX "^[0-9]+\t")
foreach(line IN LISTS context_lines)
  string(REGEX MATCH "^([0-9]+)\t+(.+)$" _ "${line}")
  set(context ${CMAKE_MATCH_1})
  set(page ${CMAKE_MATCH_2})
  if(NOT EXISTS ${pages_source}/${page})
    message(FATAL_ERROR "help context ${context}: ${LANGUAGE}/${page} does not exist")
  endif()
  list(APPEND toc_pages ${page})
  string(APPEND alias_lines "IDH_${context}=${page}\n")
  string(APPEND map_lines "#define IDH_${context} ${context}\n")
endforeach()

file(GLOB html RELATIVE ${pages_source} ${pages_source}/*.html)
list(SORT html)
foreach(page IN LISTS html)
  file(COPY ${pages_source}/${page} DESTINATION ${STAGE})
endforeach()
file(COPY ${SOURCE}/help.css DESTINATION ${STAGE})

# The table of contents names each page by its <title>. The pages write
# letters beyond ASCII as entities; the table gets them as letters in the
# help file's code page, which every viewer reads.
set(toc_items)
foreach(page IN LISTS toc_pages)
  file(READ ${pages_source}/${page} text)
  if(NOT text MATCHES "<title>([^<]*)</title>")
    message(FATAL_ERROR "${LANGUAGE}/${page} has no <title>")
  endif()
  set(title "${CMAKE_MATCH_1}")
  foreach(entity auml:ä ouml:ö uuml:ü Auml:Ä Ouml:Ö Uuml:Ü szlig:ß amp:&)
    string(REPLACE ":" ";" entity "${entity}")
    list(GET entity 0 name)
    list(GET entity 1 letter)
    string(REPLACE "&${name};" "${letter}" title "${title}")
  endforeach()
  string(APPEND toc_items
    "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"${title}\"><param name=\"Local\" value=\"${page}\"></OBJECT>\n")
endforeach()
file(WRITE ${STAGE}/toc-utf8.hhc
  "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n<HTML><HEAD></HEAD><BODY>\n"
  "<OBJECT type=\"text/site properties\"></OBJECT>\n<UL>\n${toc_items}</UL>\n</BODY></HTML>\n")
execute_process(COMMAND iconv -f UTF-8 -t WINDOWS-1252 ${STAGE}/toc-utf8.hhc
  OUTPUT_FILE ${STAGE}/toc.hhc RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the table of contents of ${LANGUAGE} cannot be written in Windows-1252")
endif()

string(REPLACE ";" "\n" file_lines "${html};help.css")
file(WRITE ${STAGE}/manual.hhp
  "[OPTIONS]\n"
  "Compatibility=1.1 or later\n"
  "Compiled file=manual.chm\n"
  "Contents file=toc.hhc\n"
  "Default topic=index.html\n"
  "Display compile progress=No\n"
  "Full-text search=Yes\n"
  "Binary TOC=Yes\n"
  "Language=${LANGUAGE_ID}\n"
  "Title=${TITLE}\n"
  "\n[FILES]\n${file_lines}\n"
  "\n[ALIAS]\n${alias_lines}"
  "\n[MAP]\n${map_lines}")

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${STAGE}
    RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(failed)
    message(FATAL_ERROR "${ARGN} failed:\n${out}")
  endif()
endfunction()

run(${CHMCMD} --no-html-scan ${STAGE}/manual.hhp)
run(${CHMLS} extract ${STAGE}/manual.chm "/#IVB" ${STAGE}/ivb.bin)
run(${CHMLS} extract ${STAGE}/manual.chm "/#STRINGS" ${STAGE}/strings.bin)
run(${CONTEXT_TARGETS} ${STAGE}/manual.chm ${STAGE}/ivb.bin ${STAGE}/strings.bin ${STAGE}/ ${CHM})

# The same pages beside the help file, for a browser when no help viewer is
# installed, with the context list that finds a context's page.
file(REMOVE_RECURSE ${PAGES})
file(MAKE_DIRECTORY ${PAGES})
foreach(page IN LISTS html)
  file(COPY ${pages_source}/${page} DESTINATION ${PAGES})
endforeach()
file(COPY ${SOURCE}/help.css ${SOURCE}/contexts.txt DESTINATION ${PAGES})
