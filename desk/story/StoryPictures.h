#pragma once
// The pictures of the story and audio item windows (toolbar buttons, lock
// pictures, cart buttons), from this area's resources.

#include <QImage>
#include <QString>

namespace desk {

// The picture of that name, or a null picture when there is none.
QImage storyPicture(const QString &name);

} // namespace desk
