# After each build: the service worker, whose cache is named after a hash of the game's
# files, and the gzip and brotli copies that the server sends to browsers that take them.
#   cmake -DDIR=build-web -DFILES="index.html;game.js;..." -DCOMPRESS="index.html;..."
#         -DTEMPLATE=service_worker.js.in -DGZIP=... -DBROTLI=... -P offline_files.cmake
set(TARVEL_FILES "'./'")
set(hashes "")
foreach(file ${FILES})
  file(SHA256 ${DIR}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
  string(APPEND TARVEL_FILES ", '${file}'")
endforeach()
string(SHA256 build_hash "${hashes}")
string(SUBSTRING ${build_hash} 0 16 build_hash)
set(TARVEL_CACHE "tarvel2-${build_hash}")
configure_file(${TEMPLATE} ${DIR}/service_worker.js @ONLY)

foreach(file ${COMPRESS} service_worker.js)
  execute_process(COMMAND ${GZIP} -9 -n -k -f ${DIR}/${file} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${BROTLI} -q 11 -k -f ${DIR}/${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# The list the server serves from.
list(JOIN FILES "\n" listing)
file(WRITE ${DIR}/offline_files.txt "${listing}\n")
