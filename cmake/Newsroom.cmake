# Project-wide compile settings and the helper every target uses.

if(NEWSROOM_FUZZ)
  # Coverage for libFuzzer in every library the targets link; the targets
  # themselves add the fuzzer's main (tests/fuzz/CMakeLists.txt).
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "NEWSROOM_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(NEWSROOM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# newsroom_target_defaults(<target>): warnings and the precompiled Qt headers
# nearly every file includes (each target compiles its own, because targets
# differ in visibility flags and a shared header would be refused).
function(newsroom_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  target_precompile_headers(${target} PRIVATE
    <QString> <QStringList> <QByteArray> <QVariant> <QList> <QMap> <QHash>
    <QDateTime> <QTimeZone> <QFile> <QDir> <QFileInfo> <QObject>
    <memory> <string> <vector> <functional> <optional>)
endfunction()
