# web_site.cmake -- run by the browser build after linking (cmake -P): the page's icons and manifest beside it, files.js (the build's version and the files' sizes), sw.js, and gzip and brotli copies.
#   -DSITE=the build folder -DSOURCE=src/web -DICONS=the native build's web-icons folder
#   -DGZIP=gzip -DBROTLI=brotli (empty: no brotli copies)
foreach(icon icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
  file(COPY_FILE ${ICONS}/${icon} ${SITE}/${icon} ONLY_IF_DIFFERENT)
endforeach()
file(COPY_FILE ${SOURCE}/manifest.webmanifest ${SITE}/manifest.webmanifest ONLY_IF_DIFFERENT)

# The files the service worker keeps; the page itself first.
set(built index.html index.js index.wasm index-nosimd.wasm index.data manifest.webmanifest
    icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
set(hashes "")
set(sizes "")
foreach(name ${built})
  file(SHA256 ${SITE}/${name} hash)
  file(SIZE ${SITE}/${name} size)
  string(APPEND hashes "${hash}")
  string(APPEND sizes "    \"${name}\": ${size},\n")
endforeach()
# The build's version: its files' contents, so that an unchanged build keeps its cache.
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 TOLVANE_WEB_VERSION)
file(WRITE ${SITE}/files.js.new
  "// files.js -- made by the build (cmake/web_site.cmake): its version and its files' sizes in bytes.\n"
  "var tolvaneBuild = {\n  version: \"${TOLVANE_WEB_VERSION}\",\n  sizes: {\n${sizes}  },\n};\n")
file(COPY_FILE ${SITE}/files.js.new ${SITE}/files.js ONLY_IF_DIFFERENT)
file(REMOVE ${SITE}/files.js.new)

list(APPEND built files.js)
list(TRANSFORM built PREPEND "\"" OUTPUT_VARIABLE quoted)
list(TRANSFORM quoted APPEND "\"")
string(JOIN ", " TOLVANE_WEB_CACHED ${quoted})
configure_file(${SOURCE}/service_worker.js ${SITE}/sw.js @ONLY)

# Compressed copies of what compresses (the PNGs are compressed already).
# gzip and brotli give a copy its file's time: a copy with another time is
# of another build, and made again.
foreach(name index.html index.js index.wasm index-nosimd.wasm index.data manifest.webmanifest files.js sw.js)
  set(file ${SITE}/${name})
  file(TIMESTAMP ${file} made "%s" UTC)
  foreach(kind gz br)
    set(copy ${file}.${kind})
    set(copied "")
    if(EXISTS ${copy})
      file(TIMESTAMP ${copy} copied "%s" UTC)
    endif()
    if(copied STREQUAL made)
      continue()
    endif()
    if(kind STREQUAL gz)
      execute_process(COMMAND ${GZIP} -9 -n -k -f ${file} RESULT_VARIABLE failed)
    elseif(BROTLI)
      execute_process(COMMAND ${BROTLI} -q 11 -k -f ${file} RESULT_VARIABLE failed)
    else()
      continue()
    endif()
    if(failed)
      message(FATAL_ERROR "${kind} copy of ${file} could not be made")
    endif()
  endforeach()
endforeach()
# For the build: everything above is made.
file(TOUCH ${SITE}/web-site.stamp)
