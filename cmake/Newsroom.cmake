# Project-wide compile settings and the helper every target uses.

if(NEWSROOM_SANITIZE)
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
