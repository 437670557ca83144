#include "StoryPictures.h"

// The pictures live in this area's static library, so they are brought in
// by name before the first one is used.
static void initialiseStoryPictures()
{
    Q_INIT_RESOURCE(StoryIcons);
}

namespace desk {

QImage storyPicture(const QString &name)
{
    static const bool initialised = (initialiseStoryPictures(), true);
    Q_UNUSED(initialised);
    return QImage(QStringLiteral(":/story/") + name + QStringLiteral(".xpm"));
}

} // namespace desk
